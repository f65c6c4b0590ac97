#include "regression/fitted_values.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/regression_helpers.h"

namespace pavlex {
namespace {

using testing_support::clearedTable;

// The residual is formed from y and the coefficients in one expression:
// with b = (0, 1, 1) and x = (1, 2^-30), the fitted value 1 + 2^-30 is
// stored as 1, but the residual of y = 1 is -2^-30, not 1 - 1.
TEST(FitRow, ResidualIsNotYLessTheStoredFittedValue) {
  DataTable& table = clearedTable();
  table.at(kColumnX1, 1) = 1;
  table.at(kColumnX2, 1) = std::ldexp(1.0f, -30);
  table.at(kColumnY, 1) = 1;
  RegressionResults results;
  results.k = 2;
  results.b[0] = 0;
  results.b[1] = 1;
  results.b[2] = 1;
  const FittedRow row = fitRow(results, table, 1);
  EXPECT_EQ(row.yFit, 1.0f);
  EXPECT_EQ(row.yRes, -std::ldexp(1.0f, -30));
}

// The products are added from left to right and the intercept last. At
// 1e20 the unit in the last place of the extended format is 8, so any
// other order loses the 6 or the 0.5 against the large terms; this one
// cancels them first and is exact.
TEST(FittedValue, AddsTheProductsFromLeftToRightAndTheInterceptLast) {
  DataTable& table = clearedTable();
  table.at(kColumnX1, 1) = 1e20f;
  table.at(kColumnX2, 1) = -1e20f;
  table.at(kColumnX3, 1) = 3;
  RegressionResults results;
  results.k = 3;
  results.b[0] = 0.5f;
  results.b[1] = 1;
  results.b[2] = 1;
  results.b[3] = 2;
  EXPECT_EQ(fittedValue(results, table, 1), Extended(6.5));
}

}  // namespace
}  // namespace pavlex
