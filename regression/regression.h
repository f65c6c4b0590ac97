// One regression after its data is loaded: the sums of the normal
// equations, the solution b0 ... bk and the fit statistics, all complete
// before anything of the result is shown.
#ifndef PAVLEX_REGRESSION_REGRESSION_H_
#define PAVLEX_REGRESSION_REGRESSION_H_

#include <cstdint>

#include "regression/data_table.h"
#include "regression/regression_results.h"

namespace pavlex {

// Runs sums, solver and statistics for k = 2, 3 or 4 over rows 1 ... n
// into `results`, which it sets anew. Every arithmetic fault stops the run
// where it happens, but for a zero determinant: the regression then
// returns with results.zeroDeterminant, whose stop its caller raises after
// the message.
void runRegression(int k, const DataTable& table, std::int32_t n,
                   RegressionResults& results);

}  // namespace pavlex

#endif  // PAVLEX_REGRESSION_REGRESSION_H_
