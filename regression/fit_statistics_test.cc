#include "regression/fit_statistics.h"

#include <gtest/gtest.h>

namespace pavlex {
namespace {

// Not clipped: k = 4, n = 6 (one residual degree of freedom) and a ratio
// of 0.5 give 1 - 0.5 * 5 / 1.
TEST(AdjustedRSquared, CanBeNegative) {
  const std::int32_t n = 6;
  const std::int32_t residualDf = n - modelFor(4).residualDfOffset;
  EXPECT_EQ(residualDf, 1);
  EXPECT_EQ(adjustedRSquaredOf(1.0f, 2.0f, n, residualDf), -1.5f);
  EXPECT_EQ(adjustedRSquaredOf(3.0f, 3.0f, n, residualDf), 1.0f);
}

}  // namespace
}  // namespace pavlex
