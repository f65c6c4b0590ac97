// The statistics of a fit once b0 ... bk are known: the sums of squares,
// F, R, adjusted squared R and the t values of the slopes, all formed
// before anything of the result is shown.
#ifndef PAVLEX_REGRESSION_FIT_STATISTICS_H_
#define PAVLEX_REGRESSION_FIT_STATISTICS_H_

#include <cstdint>

#include "regression/data_table.h"
#include "regression/linear_system.h"
#include "regression/model.h"
#include "regression/regression_results.h"

namespace pavlex {

// Reads results.b and, for the models that invert, `equations`; writes
// everything else of `results`. `yMean` is the mean of y as columnMean()
// takes it.
void computeFitStatistics(const Model& model, const DataTable& table,
                          std::int32_t n, const LinearSystem& equations,
                          float yMean, RegressionResults& results);

// 1 - ((1 - ssRegression / ssTotal) * (n - 1)) / residualDf, not clipped:
// it is negative when squared R is small.
float adjustedRSquaredOf(float ssRegression, float ssTotal, std::int32_t n,
                         std::int32_t residualDf);

}  // namespace pavlex

#endif  // PAVLEX_REGRESSION_FIT_STATISTICS_H_
