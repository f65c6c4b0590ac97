/*
 * Folds one quotient per row into a float; with n below 1 nothing is divided and the mean is 0.
 */
#include "regression/column_mean.h"

#include "numeric/extended.h"
#include "numeric/running_sum.h"

namespace pavlex {

float columnMean(const DataTable& table, Column column, std::int32_t n) {
  float mean = 0;
  for (std::int32_t i = 1; i <= n; ++i) {
    addToRunningSum(mean, divide(Extended(table.at(column, i)), Extended(n)));
  }
  return mean;
}

}  // namespace pavlex
