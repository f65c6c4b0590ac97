#include "regression/model.h"

#include "regression/solvers.h"

namespace pavlex {

namespace {

// The normal equations as the operands of a solver for M = k + 1: the
// cells row by row, the right-hand sides, the places of b0 ... bk.
template <int M>
LinearSystem<M> leadingSystem(const NormalEquations& equations) {
  LinearSystem<M> system;
  for (int i = 0; i < M; ++i) {
    for (int j = 0; j < M; ++j) system.a[i][j] = equations.matrix[i][j];
    system.r[i] = equations.rhs[i];
  }
  return system;
}

template <int M, void (*Solver)(const LinearSystem<M>&, float (&)[M])>
void solveNormal(const NormalEquations& equations, float (&b)[kMaxOrder]) {
  float x[M];
  Solver(leadingSystem<M>(equations), x);
  for (int i = 0; i < M; ++i) b[i] = x[i];
}

const Model kModels[] = {
    {2, solveNormal<3, solveCramer3>, 2.0f, 3, SlopeTMethod::kCorrelations},
    {3, solveNormal<4, solveGaussJordan4>, 3.0f, 4, SlopeTMethod::kInverse},
    {4, solveNormal<5, solveGaussJordan5>, 4.0f, 5, SlopeTMethod::kInverse},
};

}  // namespace

const Model& modelFor(int k) { return kModels[k - 2]; }

}  // namespace pavlex
