// The t values of the slopes: for two variables from the simple
// correlations and squared R, for three and four from the diagonal of the
// inverse of the normal matrix. Either way a t value carries the sign of
// its slope.
#ifndef PAVLEX_REGRESSION_SLOPE_T_VALUES_H_
#define PAVLEX_REGRESSION_SLOPE_T_VALUES_H_

#include <cstdint>

#include "regression/data_table.h"
#include "regression/linear_system.h"
#include "regression/regression_results.h"

namespace pavlex {

// k = 2. Reads results.b, multipleR and residualDf; writes t1 and t2.
// The square of a t value is the partial F of its variable; where rounding
// makes that negative (a variable that adds nothing), the t value is 0.
void slopeTFromCorrelations(const DataTable& table, std::int32_t n, float yMean,
                            RegressionResults& results);

// k = 3 and 4. Inverts a copy of the normal matrix and reads results.b,
// ssResidual and residualDf; writes t1 ... tk, or, when the inversion
// meets a zero determinant, results.zeroDeterminant and nothing else.
void slopeTFromInverse(const LinearSystem& equations,
                       RegressionResults& results);

}  // namespace pavlex

#endif  // PAVLEX_REGRESSION_SLOPE_T_VALUES_H_
