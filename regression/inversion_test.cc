#include "regression/inversion.h"

#include <gtest/gtest.h>

#include "tests/support/regression_helpers.h"

namespace pavlex {
namespace {

using testing_support::matrixOf;
using testing_support::stopOf;

TEST(InvertMatrix, TwoByTwoTakesTheLargerPivotFirst) {
  SquareMatrix a = matrixOf({{1, 2}, {-3, 4}});
  SquareMatrix inverse;
  Extended det = 0;
  EXPECT_FALSE(invertMatrix(a, inverse, 2, det));
  // Pivots -3 (row 2) then 10/3: the exchange does not change the sign.
  EXPECT_LT(det, 0);
  EXPECT_NEAR(roundedToDouble(det), -10.0, 1e-5);
  EXPECT_NEAR(inverse.at(1, 1), 0.4f, 1e-6f);
  EXPECT_NEAR(inverse.at(1, 2), -0.2f, 1e-6f);
  EXPECT_NEAR(inverse.at(2, 1), 0.3f, 1e-6f);
  EXPECT_NEAR(inverse.at(2, 2), 0.1f, 1e-6f);
}

TEST(InvertMatrix, EqualMagnitudeKeepsThePivotRow) {
  // With the exchange the pivots would be 2 and 2; without it -2 and 2.
  SquareMatrix a = matrixOf({{-2, 1}, {2, 1}});
  SquareMatrix inverse;
  Extended det = 0;
  EXPECT_FALSE(invertMatrix(a, inverse, 2, det));
  EXPECT_EQ(det, -4);
  EXPECT_EQ(inverse.at(1, 1), -0.25f);
  EXPECT_EQ(inverse.at(1, 2), 0.25f);
  EXPECT_EQ(inverse.at(2, 1), 0.5f);
  EXPECT_EQ(inverse.at(2, 2), 0.5f);
}

TEST(InvertMatrix, IdentityGivesIdentityAndUnitDeterminant) {
  for (const std::int32_t n : {4, 5}) {
    SquareMatrix a = {};
    SquareMatrix inverse;
    for (std::int32_t i = 1; i <= n; ++i) a.at(i, i) = 1;
    Extended det = 0;
    EXPECT_FALSE(invertMatrix(a, inverse, n, det));
    EXPECT_EQ(det, 1);
    for (std::int32_t i = 1; i <= n; ++i) {
      for (std::int32_t j = 1; j <= n; ++j) {
        EXPECT_EQ(inverse.at(i, j), i == j ? 1.0f : 0.0f) << i << "," << j;
      }
    }
  }
}

// The product of the pivots is kept unrounded: five pivots of 1e10 make
// 1e50, far beyond single range, and the inversion completes.
TEST(InvertMatrix, ProductOfPivotsBeyondSingleRangeDoesNotStop) {
  SquareMatrix a = {};
  SquareMatrix inverse;
  for (std::int32_t i = 1; i <= 5; ++i) a.at(i, i) = 1e10f;
  Extended det = 0;
  EXPECT_FALSE(invertMatrix(a, inverse, 5, det));
  EXPECT_GT(det, Extended(1e49));
  EXPECT_EQ(inverse.at(3, 3), storeSingle(divide(1, 1e10f)));
}

// A tiny product of pivots is no zero determinant: the message comes only
// for a pivot that is itself zero. (Five pivots of 1e-20 make 1e-100,
// which single precision would have turned into 0 from the third on.)
TEST(InvertMatrix, TinyProductOfPivotsWritesNoMessage) {
  SquareMatrix a = {};
  SquareMatrix inverse;
  for (std::int32_t i = 1; i <= 5; ++i) a.at(i, i) = 1e-20f;
  Extended det = 0;
  EXPECT_FALSE(invertMatrix(a, inverse, 5, det));
  EXPECT_GT(det, 0);
}

// A zero pivot ends the inversion with the stop of Ainv(p,1) / 0 left to
// the caller, Ainv(p,1) as the steps before have left it: at the first step
// of the first matrix it is 1 (divide by zero), at the second step of
// ((1, 0), (0, 0)) 0 (0/0), and at the second step of ((1, 1), (2, 2)),
// after the exchange and the elimination of step 1, 1 again.
TEST(InvertMatrix, ZeroPivotEndsWithTheStopOfItsDivision) {
  const struct {
    SquareMatrix a;
    std::int32_t n;
    int code;
  } cases[] = {
      {matrixOf({{0, 1, 2}, {0, 3, 4}, {0, 5, 7}}), 3, kDivideByZero},
      {matrixOf({{1, 0}, {0, 0}}), 2, kInvalidOperation},
      {matrixOf({{1, 1}, {2, 2}}), 2, kDivideByZero},
  };
  for (const auto& c : cases) {
    SquareMatrix a = c.a;
    SquareMatrix inverse;
    Extended det = 1;
    const auto stop = invertMatrix(a, inverse, c.n, det);
    ASSERT_TRUE(stop.has_value());
    EXPECT_EQ(det, 0);
    const auto raised = stopOf([&] { stop->raise(); });
    ASSERT_TRUE(raised.has_value());
    EXPECT_EQ(raised->kind(), StopKind::kArithmetic);
    EXPECT_EQ(raised->code(), c.code);
  }
}

}  // namespace
}  // namespace pavlex
