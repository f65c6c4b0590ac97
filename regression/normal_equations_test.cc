#include "regression/normal_equations.h"

#include <gtest/gtest.h>

#include <cmath>

#include "regression/column_mean.h"
#include "tests/support/regression_helpers.h"

namespace pavlex {
namespace {

using testing_support::bitsOf;
using testing_support::clearedTable;
using testing_support::loadRows;
using testing_support::stopOf;
using testing_support::TestRow;

TEST(BuildNormalEquations, CellsAreTheRawSumsOfRowsOneToN) {
  const TestRow rows[] = {
      {1, 2, 3, 4, 5},
      {2, -1, 0, 1, 3},
      {0, 4, 2, -2, 1},
      {3, 0, 1, 1, 1},
      {1, 1, 1, 0, 2},
      {-1, 3, 2, 2, 0},
      // Not read: a row beyond n.
      {1000, 1000, 1000, 1000, 1000},
  };
  DataTable& table = clearedTable();
  loadRows(table, rows);
  LinearSystem equations;
  buildNormalEquations(modelFor(4), table, 6, equations);

  EXPECT_EQ(equations.order, 5);
  // Columns: 1 (the intercept), x1, x2, x3, x4; and y.
  double column[5][6];
  double y[6];
  for (int i = 0; i < 6; ++i) {
    column[0][i] = 1;
    column[1][i] = rows[i].x1;
    column[2][i] = rows[i].x2;
    column[3][i] = rows[i].x3;
    column[4][i] = rows[i].x4;
    y[i] = rows[i].y;
  }
  for (int j = 0; j < 5; ++j) {
    double rhs = 0;
    for (int i = 0; i < 6; ++i) rhs += column[j][i] * y[i];
    EXPECT_EQ(equations.r[j], rhs) << j;
    for (int l = 0; l < 5; ++l) {
      double cell = 0;
      for (int i = 0; i < 6; ++i) cell += column[j][i] * column[l][i];
      EXPECT_EQ(equations.a.at(j + 1, l + 1), cell) << j << "," << l;
    }
  }
}

TEST(BuildNormalEquations, MirrorCellsHoldTheOneSumAndTheCountIsExact) {
  DataTable& table = clearedTable();
  for (std::int32_t i = 1; i <= 9000; ++i) {
    table.at(kColumnX1, i) = 0.1f * static_cast<float>(i % 97);
    table.at(kColumnY, i) = 1.0f / static_cast<float>(i);
    table.at(kColumnX2, i) = 3.3f + static_cast<float>(i % 13);
    table.at(kColumnX3, i) = std::sqrt(static_cast<float>(i));
    table.at(kColumnX4, i) = -0.7f * static_cast<float>(i % 5);
  }
  for (const int k : {2, 3, 4}) {
    LinearSystem equations;
    buildNormalEquations(modelFor(k), table, 9000, equations);
    EXPECT_EQ(equations.a.at(1, 1), 9000.0f);
    for (int j = 1; j <= k + 1; ++j) {
      for (int l = 1; l <= k + 1; ++l) {
        EXPECT_EQ(bitsOf(equations.a.at(j, l)), bitsOf(equations.a.at(l, j)));
      }
    }
  }
}

// The mean of y taken in the pass is columnMean()'s, bit for bit, and the
// equations are those of a pass without it.
TEST(BuildNormalEquations, MeanOfYFromThePassIsThatOfColumnMean) {
  DataTable& table = clearedTable();
  for (std::int32_t i = 1; i <= 9000; ++i) {
    table.at(kColumnX1, i) = 0.3f * static_cast<float>(i % 89);
    table.at(kColumnY, i) = 7.1f / static_cast<float>(i % 31 + 1) - 2.5f;
    table.at(kColumnX2, i) = std::sqrt(static_cast<float>(i));
    table.at(kColumnX3, i) = 1.9f * static_cast<float>(i % 7);
    table.at(kColumnX4, i) = -0.4f * static_cast<float>(i % 11);
  }
  for (const int k : {2, 3, 4}) {
    for (const std::int32_t n : {6, 1001, 9000}) {
      LinearSystem withMean;
      LinearSystem without;
      float mean = 0;
      buildNormalEquations(modelFor(k), table, n, withMean, &mean);
      buildNormalEquations(modelFor(k), table, n, without);
      EXPECT_EQ(bitsOf(mean), bitsOf(columnMean(table, kColumnY, n)))
          << "k = " << k << ", n = " << n;
      for (int j = 1; j <= k + 1; ++j) {
        EXPECT_EQ(bitsOf(withMean.r[j - 1]), bitsOf(without.r[j - 1]));
        for (int l = 1; l <= k + 1; ++l) {
          EXPECT_EQ(bitsOf(withMean.a.at(j, l)), bitsOf(without.a.at(j, l)));
        }
      }
    }
  }
}

// Each sum is stored in single after every row: 1 + 2^-24 rounds to 1
// (a tie, to even), so the two small terms are lost one by one, where a sum
// carried at extended precision would have kept 1 + 2^-23.
TEST(BuildNormalEquations, SumsAreRoundedToSingleAfterEveryRow) {
  const float small = std::ldexp(1.0f, -24);
  const TestRow rows[] = {{1, 1, 1}, {small, small, 0}, {small, small, 0},
                          {0, 0, 0}, {0, 0, 0},         {0, 0, 0}};
  DataTable& table = clearedTable();
  loadRows(table, rows);
  LinearSystem equations;
  buildNormalEquations(modelFor(2), table, 6, equations);
  EXPECT_EQ(equations.r[0], 1.0f);        // sum of y
  EXPECT_EQ(equations.a.at(1, 2), 1.0f);  // sum of x1
}

// 2e19 squared is 4e38, beyond the largest single.
TEST(BuildNormalEquations, SquareBeyondSingleRangeIsTheOverflowFault) {
  const TestRow rows[] = {{1, 1, 1}, {2, 2, 5}, {2e19f, 3, 2},
                          {4, 4, 4}, {5, 5, 1}, {6, 1, 6}};
  DataTable& table = clearedTable();
  loadRows(table, rows);
  for (const bool withMean : {false, true}) {
    LinearSystem equations;
    float mean = 0;
    const auto stop = stopOf([&] {
      buildNormalEquations(modelFor(2), table, 6, equations,
                           withMean ? &mean : nullptr);
    });
    ASSERT_TRUE(stop.has_value());
    EXPECT_EQ(stop->kind(), StopKind::kArithmetic);
    EXPECT_EQ(stop->code(), kOverflow);
  }
}

}  // namespace
}  // namespace pavlex
