#include "regression/slope_t_values.h"

#include <gtest/gtest.h>

#include "regression/column_mean.h"
#include "regression/regression.h"
#include "tests/support/regression_helpers.h"

namespace pavlex {
namespace {

using testing_support::bitsOf;
using testing_support::loadRows;
using testing_support::stopOf;
using testing_support::TestRow;

// y falls with x2: b2 < 0.
const TestRow kRows[] = {
    {1.0f, 2.31f, 4.2f}, {2.0f, 2.52f, 3.1f}, {3.0f, 2.64f, 5.0f},
    {4.0f, 3.38f, 2.2f}, {5.0f, 3.27f, 4.4f}, {6.0f, 3.96f, 1.9f},
    {7.0f, 3.85f, 3.6f}, {8.0f, 4.62f, 1.4f},
};

class SlopeTFromCorrelations : public ::testing::Test {
 protected:
  void SetUp() override {
    table_ = DataTable();
    loadRows(table_, kRows);
    runRegression(2, table_, 8, results_);
  }

  static DataTable table_;
  RegressionResults results_;
};

DataTable SlopeTFromCorrelations::table_;

TEST_F(SlopeTFromCorrelations, TValueCarriesTheSignOfItsSlope) {
  ASSERT_GT(results_.b[1], 0);
  ASSERT_LT(results_.b[2], 0);
  EXPECT_GT(results_.t[1], 0);
  EXPECT_LT(results_.t[2], 0);

  const float t1 = results_.t[1];
  const float t2 = results_.t[2];
  results_.b[1] = -results_.b[1];
  results_.b[2] = -results_.b[2];
  const float yMean = columnMean(table_, kColumnY, 8);
  slopeTFromCorrelations(table_, 8, yMean, results_);
  EXPECT_EQ(results_.t[1], -t1);
  EXPECT_EQ(results_.t[2], -t2);
}

// R*R below the squared correlation of the other variable makes the
// partial F negative: that t value is 0 and the run goes on.
TEST_F(SlopeTFromCorrelations, NegativePartialFGivesZero) {
  results_.multipleR = 0.1f;
  const float yMean = columnMean(table_, kColumnY, 8);
  slopeTFromCorrelations(table_, 8, yMean, results_);
  EXPECT_EQ(bitsOf(results_.t[1]), 0u);
  EXPECT_EQ(bitsOf(results_.t[2]), 0u);
}

// R*R exactly 1 leaves 1 - R*R zero: a division by zero stops the run.
TEST_F(SlopeTFromCorrelations, UnitCorrelationIsTheDivisionByZero) {
  results_.multipleR = 1.0f;
  const float yMean = columnMean(table_, kColumnY, 8);
  const auto stop =
      stopOf([&] { slopeTFromCorrelations(table_, 8, yMean, results_); });
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->kind(), StopKind::kArithmetic);
  EXPECT_EQ(stop->code(), kDivideByZero);
}

LinearSystem diagonalEquations(const float (&diagonal)[4]) {
  LinearSystem equations;
  equations.order = 4;
  for (int i = 1; i <= 4; ++i) equations.a.at(i, i) = diagonal[i - 1];
  return equations;
}

// The inverse of diag(4, 1, 4, 16) is diag(0.25, 1, 0.25, 0.0625); with a
// residual sum of 4 on one degree of freedom the standard errors of the
// slopes are 2, 1 and 0.5. The intercept's cell is not used.
TEST(SlopeTFromInverse, SlopeOverStandardErrorFromTheDiagonal) {
  RegressionResults results;
  results.k = 3;
  results.b[0] = 100;
  results.b[1] = -3;
  results.b[2] = 5;
  results.b[3] = 1;
  results.ssResidual = 4;
  results.residualDf = 1;
  slopeTFromInverse(diagonalEquations({4, 1, 4, 16}), results);
  EXPECT_EQ(results.t[1], -1.5f);
  EXPECT_EQ(results.t[2], 5.0f);
  EXPECT_EQ(results.t[3], 2.0f);
  EXPECT_FALSE(results.zeroDeterminant);
}

TEST(SlopeTFromInverse, NegativeDiagonalOfTheInverseIsTheSquareRootStop) {
  RegressionResults results;
  results.k = 3;
  results.b[1] = 1;
  results.ssResidual = 4;
  results.residualDf = 2;
  const auto stop = stopOf([&] {
    slopeTFromInverse(diagonalEquations({1, 1, -2, 1}), results);
  });
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->kind(), StopKind::kMath);
  EXPECT_EQ(stop->code(), kDomain);
}

}  // namespace
}  // namespace pavlex
