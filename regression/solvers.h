// The solvers of the normal equations a(i,1)*x1 + ... + a(i,m)*xm = r(i):
// Cramer's rule with a fixed expansion for m = 3, Gauss-Jordan elimination
// without row exchanges for m = 4 and 5. Nothing guards the divisions: a
// zero determinant or a zero pivot is the division fault where it occurs.
// A solver only reads the system, and writes x1 ... xm at x[0] ... x[m-1]
// and nothing else.
#ifndef PAVLEX_REGRESSION_SOLVERS_H_
#define PAVLEX_REGRESSION_SOLVERS_H_

#include "regression/linear_system.h"
#include "regression/regression_results.h"

namespace pavlex {

// A system of order 3.
void solveCramer3(const LinearSystem& system, float (&x)[kMaxOrder]);

// A system of order 4 or 5, eliminated in a working copy of its own.
void solveGaussJordan(const LinearSystem& system, float (&x)[kMaxOrder]);

}  // namespace pavlex

#endif  // PAVLEX_REGRESSION_SOLVERS_H_
