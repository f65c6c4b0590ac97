#include "regression/solvers.h"

#include "numeric/extended.h"

namespace pavlex {

namespace {

// The quotient of two stored singles, rounded once.
float quotient(float numerator, float denominator) {
  return storeSingle(divide(Extended(numerator), denominator));
}

}  // namespace

void solveCramer3(const LinearSystem<3>& system, float (&x)[3]) {
  // a(i,j) and r(i) with the indices of the equations, numbered from 1.
  const auto a = [&system](int i, int j) {
    return Extended(system.a[i - 1][j - 1]);
  };
  const auto r = [&system](int i) { return Extended(system.r[i - 1]); };

  // Each determinant is one expression, its terms taken from left to right;
  // the triple products of D are formed as grouped.
  const float d =
      storeSingle(a(1, 1) * a(2, 2) * a(3, 3) + a(1, 2) * a(2, 3) * a(3, 1) +
                  a(1, 3) * a(3, 2) * a(2, 1) - a(1, 1) * a(2, 3) * a(3, 2) -
                  a(2, 1) * a(1, 2) * a(3, 3) - a(3, 1) * a(2, 2) * a(1, 3));
  const float d1 = storeSingle((a(2, 2) * a(3, 3) - a(2, 3) * a(3, 2)) * r(1) -
                               (a(1, 2) * a(3, 3) - a(1, 3) * a(3, 2)) * r(2) +
                               (a(1, 2) * a(2, 3) - a(1, 3) * a(2, 2)) * r(3));
  const float d2 = storeSingle((a(2, 3) * a(3, 1) - a(2, 1) * a(3, 3)) * r(1) +
                               (a(1, 1) * a(3, 3) - a(1, 3) * a(3, 1)) * r(2) +
                               (a(1, 3) * a(2, 1) - a(1, 1) * a(2, 3)) * r(3));
  // The r(2) term comes first in this expansion.
  const float d3 = storeSingle((a(1, 2) * a(3, 1) - a(1, 1) * a(3, 2)) * r(2) +
                               (a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2)) * r(1) +
                               (a(1, 1) * a(2, 2) - a(2, 1) * a(1, 2)) * r(3));

  x[0] = quotient(d1, d);
  x[1] = quotient(d2, d);
  x[2] = quotient(d3, d);
}

template <int M>
void solveGaussJordan(const LinearSystem<M>& system, float (&x)[M]) {
  LinearSystem<M> work = system;  // W and v
  for (int p = 0; p < M; ++p) {
    // Whatever stands on the diagonal is the pivot: rows are never
    // exchanged, so a zero there stops the run at the first division of the
    // pivot row (0/0 after the first step, which clears column 1).
    const float pivot = work.a[p][p];
    for (int j = 0; j < M; ++j) work.a[p][j] = quotient(work.a[p][j], pivot);
    work.r[p] = quotient(work.r[p], pivot);
    for (int i = 0; i < M; ++i) {
      if (i == p) continue;
      const float factor = work.a[i][p];
      for (int j = 0; j < M; ++j) {
        work.a[i][j] = storeSingle(Extended(work.a[i][j]) -
                                   Extended(work.a[p][j]) * factor);
      }
      work.r[i] =
          storeSingle(Extended(work.r[i]) - Extended(work.r[p]) * factor);
    }
  }
  for (int i = 0; i < M; ++i) x[i] = work.r[i];
}

template void solveGaussJordan<4>(const LinearSystem<4>&, float (&)[4]);
template void solveGaussJordan<5>(const LinearSystem<5>&, float (&)[5]);

void solveGaussJordan4(const LinearSystem<4>& system, float (&x)[4]) {
  solveGaussJordan(system, x);
}

void solveGaussJordan5(const LinearSystem<5>& system, float (&x)[5]) {
  solveGaussJordan(system, x);
}

}  // namespace pavlex
