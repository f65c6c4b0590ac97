#include "regression/inversion.h"

#include <cmath>
#include <utility>

namespace pavlex {

namespace {

void setIdentity(SquareMatrix& m, std::int32_t n) {
  for (std::int32_t i = 1; i <= n; ++i) {
    for (std::int32_t j = 1; j <= n; ++j) m.at(i, j) = i == j ? 1.0f : 0.0f;
  }
}

// Among rows p ... n of column p, the first of the largest magnitude:
// a row below p is taken only when it is strictly larger.
std::int32_t pivotRow(const SquareMatrix& a, std::int32_t p, std::int32_t n) {
  std::int32_t best = p;
  for (std::int32_t i = p; i <= n; ++i) {
    if (std::fabs(a.at(i, p)) > std::fabs(a.at(best, p))) best = i;
  }
  return best;
}

void exchangeRows(SquareMatrix& a, SquareMatrix& ainv, std::int32_t p,
                  std::int32_t l, std::int32_t n) {
  for (std::int32_t j = 1; j <= n; ++j) std::swap(ainv.at(p, j), ainv.at(l, j));
  // The columns of a before p hold zeros in both rows.
  for (std::int32_t j = p; j <= n; ++j) std::swap(a.at(p, j), a.at(l, j));
}

void dividePivotRow(SquareMatrix& a, SquareMatrix& ainv, std::int32_t p,
                    std::int32_t n, float pivot) {
  for (std::int32_t j = 1; j <= n; ++j) {
    ainv.at(p, j) = storeSingle(divide(Extended(ainv.at(p, j)), pivot));
    if (j >= p) a.at(p, j) = storeSingle(divide(Extended(a.at(p, j)), pivot));
  }
}

void eliminateColumn(SquareMatrix& a, SquareMatrix& ainv, std::int32_t p,
                     std::int32_t n) {
  for (std::int32_t i = 1; i <= n; ++i) {
    if (i == p) continue;
    const float factor = a.at(i, p);
    for (std::int32_t j = 1; j <= n; ++j) {
      ainv.at(i, j) = storeSingle(Extended(ainv.at(i, j)) -
                                  Extended(ainv.at(p, j)) * factor);
      a.at(i, j) =
          storeSingle(Extended(a.at(i, j)) - Extended(a.at(p, j)) * factor);
    }
  }
}

}  // namespace

std::optional<DeferredStop> invertMatrix(SquareMatrix& a, SquareMatrix& ainv,
                                         std::int32_t n, Extended& det) {
  det = 1;
  setIdentity(ainv, n);
  for (std::int32_t p = 1; p <= n; ++p) {
    const std::int32_t l = pivotRow(a, p, n);
    if (l != p) exchangeRows(a, ainv, p, l, n);
    const float pivot = a.at(p, p);
    det = det * pivot;
    // The first division of the pivot row is the one that stops.
    if (pivot == 0) return DeferredStop::division(Extended(ainv.at(p, 1)));
    dividePivotRow(a, ainv, p, n, pivot);
    eliminateColumn(a, ainv, p, n);
  }
  return std::nullopt;
}

}  // namespace pavlex
