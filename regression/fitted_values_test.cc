#include "regression/fitted_values.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/regression_helpers.h"

namespace pavlex {
namespace {

using testing_support::bitsOf;
using testing_support::clearedTable;
using testing_support::loadRows;
using testing_support::stopOf;
using testing_support::TestRow;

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

// The rows fitted together are fitRow's, bit for bit, and they end before
// the first row whose fitted value (row 3) or residual (row 5) does not
// store, with the stop fitRow gives at that row.
TEST(FitRows, GivesFitRowsRowsAndEndsBeforeARowThatDoesNotStore) {
  DataTable& table = clearedTable();
  const TestRow rows[] = {{1, 2, 3},      {0.1f, 7, -2.5f},   {3e38f, 0, 3e38f},
                          {-4, 1e-3f, 5}, {1, -3e38f, 5e37f}, {2, 2, 2}};
  loadRows(table, rows);
  RegressionResults results;
  results.k = 2;
  results.b[0] = 0.75f;
  results.b[1] = 1.5f;
  results.b[2] = 2;
  struct Case {
    std::int32_t first;
    int count;
    int fitted;
  };
  for (const Case c : {Case{1, 2, 2}, Case{1, 6, 2}, Case{4, 3, 1},
                       Case{6, 1, 1}, Case{3, 1, 0}}) {
    FittedRow fitted[6];
    const FittedBatch batch = fitRows(results, table, c.first, c.count, fitted);
    ASSERT_EQ(batch.count, c.fitted) << "from row " << c.first;
    for (int r = 0; r < c.fitted; ++r) {
      const FittedRow alone = fitRow(results, table, c.first + r);
      EXPECT_EQ(bitsOf(fitted[r].yFit), bitsOf(alone.yFit));
      EXPECT_EQ(bitsOf(fitted[r].yRes), bitsOf(alone.yRes));
    }
    ASSERT_EQ(batch.refused.has_value(), c.fitted < c.count);
    if (batch.refused) {
      const std::int32_t row = c.first + c.fitted;
      const auto refused = stopOf([&] { batch.refused->raise(); });
      const auto alone = stopOf([&] { fitRow(results, table, row); });
      ASSERT_TRUE(refused && alone) << "row " << row;
      EXPECT_EQ(refused->kind(), alone->kind()) << "row " << row;
      EXPECT_EQ(refused->code(), alone->code()) << "row " << row;
    }
  }
}

// The rows fitted together for each number of variables take the products
// in the same order as fittedValue and only the model's own columns: with
// the cancelling terms of the test above, any other order, or a column
// more or less, loses the small terms or adds x4's.
TEST(FitRows, TakeTheModelsColumnsInOrderForEachNumberOfVariables) {
  DataTable& table = clearedTable();
  table.at(kColumnX1, 1) = 1e20f;
  table.at(kColumnX2, 1) = -1e20f;
  table.at(kColumnX3, 1) = 3;
  table.at(kColumnX4, 1) = 0.25f;
  table.at(kColumnY, 1) = 10;
  RegressionResults results;
  results.b[0] = 0.5f;
  results.b[1] = 1;
  results.b[2] = 1;
  results.b[3] = 2;
  results.b[4] = 4;
  struct Case {
    int k;
    float yFit;
  };
  for (const Case c : {Case{2, 0.5f}, Case{3, 6.5f}, Case{4, 7.5f}}) {
    results.k = c.k;
    FittedRow fitted[1];
    ASSERT_EQ(fitRows(results, table, 1, 1, fitted).count, 1) << "k = " << c.k;
    EXPECT_EQ(fitted[0].yFit, c.yFit) << "k = " << c.k;
    EXPECT_EQ(bitsOf(fitted[0].yRes), bitsOf(fitRow(results, table, 1).yRes))
        << "k = " << c.k;
  }
}

}  // namespace
}  // namespace pavlex
