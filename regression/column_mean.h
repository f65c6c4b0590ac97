// The mean of a data column, as the fit statistics and the t values of the
// two-variable model take it.
#ifndef PAVLEX_REGRESSION_COLUMN_MEAN_H_
#define PAVLEX_REGRESSION_COLUMN_MEAN_H_

#include <cstdint>

#include "regression/data_table.h"

namespace pavlex {

// The running sum of value / n over rows 1 ... n, which may differ in its
// last bits from the sum divided by n.
float columnMean(const DataTable& table, Column column, std::int32_t n);

}  // namespace pavlex

#endif  // PAVLEX_REGRESSION_COLUMN_MEAN_H_
