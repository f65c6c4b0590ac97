// The solvers of the normal equations a(i,1)*x1 + ... + a(i,m)*xm = r(i):
// Cramer's rule with a fixed expansion for m = 3, Gauss-Jordan elimination
// without row exchanges for m = 4 and 5. Nothing guards the divisions: a
// zero determinant or a zero pivot is the division fault where it occurs.
#ifndef PAVLEX_REGRESSION_SOLVERS_H_
#define PAVLEX_REGRESSION_SOLVERS_H_

namespace pavlex {

// The operands of one system: a is indexed a[i-1][j-1] for a(i,j), r[i-1]
// for r(i). The solvers only read it.
template <int M>
struct LinearSystem {
  float a[M][M];
  float r[M];
};

// x receives x1 ... x3 at x[0] ... x[2].
void solveCramer3(const LinearSystem<3>& system, float (&x)[3]);

// Eliminates in a working copy of its own; for m = 4 and 5.
template <int M>
void solveGaussJordan(const LinearSystem<M>& system, float (&x)[M]);

void solveGaussJordan4(const LinearSystem<4>& system, float (&x)[4]);
void solveGaussJordan5(const LinearSystem<5>& system, float (&x)[5]);

}  // namespace pavlex

#endif  // PAVLEX_REGRESSION_SOLVERS_H_
