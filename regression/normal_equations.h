// The normal equations of the least-squares model y = b0 + b1*x1 + ... +
// bk*xk, from raw single-precision sums over the rows (no mean is taken
// off first): the printed coefficients are those of these sums.
#ifndef PAVLEX_REGRESSION_NORMAL_EQUATIONS_H_
#define PAVLEX_REGRESSION_NORMAL_EQUATIONS_H_

#include <cstdint>

#include "regression/data_table.h"

namespace pavlex {

constexpr int kMaxOrder = 5;

// The (k+1) x (k+1) system; index 0 belongs to the intercept b0, index j
// to xj. matrix[0][0] is n, matrix[0][j] and matrix[j][0] are the sum of xj,
// matrix[j][l] and matrix[l][j] the sum of xj*xl; rhs[0] is the sum of y,
// rhs[j] the sum of xj*y. Both cells of a mirror pair hold the one sum.
struct NormalEquations {
  int order = 0;  // k + 1
  float matrix[kMaxOrder][kMaxOrder] = {};
  float rhs[kMaxOrder] = {};
};

// One pass over rows 1 ... n of x1 ... xk and y. Each sum is rounded to
// single precision after the term of every row; a sum beyond the single
// range stops the run with the overflow fault.
void buildNormalEquations(int k, const DataTable& table, std::int32_t n,
                          NormalEquations& equations);

}  // namespace pavlex

#endif  // PAVLEX_REGRESSION_NORMAL_EQUATIONS_H_
