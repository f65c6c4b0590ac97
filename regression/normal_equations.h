// The normal equations of the least-squares model y = b0 + b1*x1 + ... +
// bk*xk, from raw single-precision sums over the rows (no mean is taken
// off first): the printed coefficients are those of these sums.
#ifndef PAVLEX_REGRESSION_NORMAL_EQUATIONS_H_
#define PAVLEX_REGRESSION_NORMAL_EQUATIONS_H_

#include <cstdint>

#include "regression/data_table.h"
#include "regression/linear_system.h"
#include "regression/model.h"

namespace pavlex {

// The system of order k + 1 of `model`; row and column 1 belong to the
// intercept b0, row and column j + 1 to xj. a(1,1) is n, a(1,j+1) and
// a(j+1,1) are the sum of xj, a(j+1,l+1) and a(l+1,j+1) the sum of xj*xl;
// r(1) is the sum of y, r(j+1) the sum of xj*y. Both cells of a mirror pair
// hold the one sum.
//
// One pass over rows 1 ... n of x1 ... xk and y. Each sum is rounded to
// single precision after the term of every row; a sum beyond the single
// range stops the run with the overflow fault.
//
// With `yMean`, the same pass takes the mean of y there, as columnMean()
// does: the pass is as fast as the processor does its many sums side by
// side, the mean alone only as fast as one rounding follows another, so
// beside them it costs next to nothing. Nothing but the order of the work
// changes: the mean's terms are those of columnMean(), in its order, and
// they cannot fail. Each is y / n (n >= 6, y finite), and the mean stays
// far below the largest single while the sum of y, one of the sums here,
// stays within it; where that sum fails, its row's term of the mean, last
// in the row, is not reached.
void buildNormalEquations(const Model& model, const DataTable& table,
                          std::int32_t n, LinearSystem& equations,
                          float* yMean = nullptr);

}  // namespace pavlex

#endif  // PAVLEX_REGRESSION_NORMAL_EQUATIONS_H_
