#include "regression/column_mean.h"

#include <gtest/gtest.h>

#include "tests/support/regression_helpers.h"

namespace pavlex {
namespace {

using testing_support::bitsOf;
using testing_support::clearedTable;

// The mean is the running sum of y / n: for seven values 0.7 it ends two
// units in the last place away from the single sum divided by 7
// (0x3F333332), the exact rational arithmetic says 0x3F333334.
TEST(ColumnMean, IsTheRunningSumOfTheQuotients) {
  DataTable& table = clearedTable();
  for (std::int32_t i = 1; i <= 7; ++i) table.at(kColumnY, i) = 0.7f;
  EXPECT_EQ(bitsOf(columnMean(table, kColumnY, 7)), 0x3F333334u);
}

}  // namespace
}  // namespace pavlex
