#include "regression/model.h"

#include <gtest/gtest.h>

namespace pavlex {
namespace {

// Each model hands the leading (k+1) x (k+1) block of the normal equations
// to its solver and writes b0 ... bk only. The cells outside the block hold
// values that would change the solution if they were read.
TEST(Model, SolverTakesTheLeadingBlockAndWritesOnlyItsCoefficients) {
  for (const int k : {2, 3, 4}) {
    const Model& model = modelFor(k);
    EXPECT_EQ(model.k, k);
    LinearSystem equations;
    equations.order = k + 1;
    for (int i = 1; i <= kMaxOrder; ++i) {
      for (int j = 1; j <= kMaxOrder; ++j) equations.a.at(i, j) = 7;
      equations.r[i - 1] = 99;
    }
    for (int i = 1; i <= k + 1; ++i) {
      for (int j = 1; j <= k + 1; ++j) {
        equations.a.at(i, j) = i == j ? 2.0f : 0.0f;
      }
      equations.r[i - 1] = static_cast<float>(2 * i);
    }
    float b[kMaxOrder] = {-1, -1, -1, -1, -1};
    model.solve(equations, b);
    for (int i = 0; i < kMaxOrder; ++i) {
      EXPECT_EQ(b[i], i <= k ? static_cast<float>(i + 1) : -1.0f)
          << "k=" << k << " b" << i;
    }
  }
}

}  // namespace
}  // namespace pavlex
