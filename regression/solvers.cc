#include "regression/solvers.h"

#include "numeric/extended.h"

namespace pavlex {

namespace {

// The quotient of two stored singles, rounded once.
float quotient(float numerator, float denominator) {
  return storeSingle(divide(Extended(numerator), denominator));
}

}  // namespace

void solveCramer3(const LinearSystem& system, float (&x)[kMaxOrder]) {
  const auto a = [&system](int i, int j) {
    return Extended(system.a.at(i, j));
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

void solveGaussJordan(const LinearSystem& system, float (&x)[kMaxOrder]) {
  const std::int32_t m = system.order;
  LinearSystem work = system;  // W and v
  SquareMatrix& w = work.a;
  float* const v = work.r;  // v(i) at v[i - 1]
  for (std::int32_t p = 1; p <= m; ++p) {
    // Whatever stands on the diagonal is the pivot: rows are never
    // exchanged, so a zero there stops the run at the first division of the
    // pivot row (0/0 after the first step, which clears column 1).
    const float pivot = w.at(p, p);
    for (std::int32_t j = 1; j <= m; ++j) {
      w.at(p, j) = quotient(w.at(p, j), pivot);
    }
    v[p - 1] = quotient(v[p - 1], pivot);
    for (std::int32_t i = 1; i <= m; ++i) {
      if (i == p) continue;
      const float factor = w.at(i, p);
      for (std::int32_t j = 1; j <= m; ++j) {
        w.at(i, j) =
            storeSingle(Extended(w.at(i, j)) - Extended(w.at(p, j)) * factor);
      }
      v[i - 1] = storeSingle(Extended(v[i - 1]) - Extended(v[p - 1]) * factor);
    }
  }
  for (std::int32_t i = 1; i <= m; ++i) x[i - 1] = v[i - 1];
}

}  // namespace pavlex
