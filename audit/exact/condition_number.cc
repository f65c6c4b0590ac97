#include "audit/exact/condition_number.h"

#include <vector>

namespace pavlex::audit {

namespace {

// Quadratic convergence makes a handful of sweeps enough; this is a bound.
constexpr int kMaxSweeps = 60;

// |a(p,q)| below 2^-250 sqrt(a(p,p) a(q,q)) for every pair: the rotations
// left to do would move no eigenvalue by more than the last bits.
bool diagonalEnough(const FloatMatrix& a) {
  BigFloat tolerance(1L);
  mpfr_div_2ui(tolerance.get(), tolerance.get(), 250, MPFR_RNDN);
  const std::size_t size = a.size();
  for (std::size_t p = 0; p < size; ++p) {
    for (std::size_t q = p + 1; q < size; ++q) {
      const BigFloat bound =
          tolerance * squareRoot(magnitude(a[p][p] * a[q][q]));
      if (bound < magnitude(a[p][q])) return false;
    }
  }
  return true;
}

// A ← Jᵀ A J with the rotation J in the plane (p, q) that makes a(p,q)
// zero; the smaller of the two possible angles. V ← V J gathers the
// rotations, whose product's columns are the eigenvectors.
void rotate(FloatMatrix& a, FloatMatrix& v, std::size_t p, std::size_t q) {
  if (sign(a[p][q]) == 0) return;
  const BigFloat one(1L);
  const BigFloat theta = (a[q][q] - a[p][p]) / (BigFloat(2L) * a[p][q]);
  BigFloat t = one / (magnitude(theta) + squareRoot(theta * theta + one));
  if (sign(theta) < 0) mpfr_neg(t.get(), t.get(), MPFR_RNDN);
  const BigFloat c = one / squareRoot(t * t + one);
  const BigFloat s = t * c;
  const std::size_t size = a.size();
  for (std::size_t r = 0; r < size; ++r) {
    const BigFloat rp = a[r][p];
    const BigFloat rq = a[r][q];
    a[r][p] = c * rp - s * rq;
    a[r][q] = s * rp + c * rq;
  }
  for (std::size_t r = 0; r < size; ++r) {
    const BigFloat pr = a[p][r];
    const BigFloat qr = a[q][r];
    a[p][r] = c * pr - s * qr;
    a[q][r] = s * pr + c * qr;
  }
  a[p][q] = a[q][p] = BigFloat();
  for (std::size_t r = 0; r < size; ++r) {
    const BigFloat rp = v[r][p];
    const BigFloat rq = v[r][q];
    v[r][p] = c * rp - s * rq;
    v[r][q] = s * rp + c * rq;
  }
}

}  // namespace

FloatMatrix floatMatrixOf(const RationalMatrix& matrix) {
  FloatMatrix a(matrix.size(), std::vector<BigFloat>(matrix.size()));
  for (std::size_t i = 0; i < matrix.size(); ++i) {
    for (std::size_t j = 0; j < matrix.size(); ++j)
      a[i][j] = BigFloat(matrix[i][j]);
  }
  return a;
}

Eigenpair largestEigenpair(FloatMatrix a) {
  const std::size_t size = a.size();
  FloatMatrix v(size, std::vector<BigFloat>(size));
  for (std::size_t i = 0; i < size; ++i) v[i][i] = BigFloat(1L);
  for (int sweep = 0; sweep < kMaxSweeps && !diagonalEnough(a); ++sweep) {
    for (std::size_t p = 0; p < size; ++p) {
      for (std::size_t q = p + 1; q < size; ++q) rotate(a, v, p, q);
    }
  }
  std::size_t largest = 0;
  for (std::size_t i = 1; i < size; ++i) {
    if (a[largest][largest] < a[i][i]) largest = i;
  }
  Eigenpair pair;
  pair.value = a[largest][largest];
  for (std::size_t r = 0; r < size; ++r) pair.vector.push_back(v[r][largest]);
  return pair;
}

BigFloat largestEigenvalue(const RationalMatrix& matrix) {
  return largestEigenpair(floatMatrixOf(matrix)).value;
}

BigFloat conditionNumber(const RationalMatrix& matrix,
                         const RationalMatrix& inverse) {
  return largestEigenvalue(matrix) * largestEigenvalue(inverse);
}

}  // namespace pavlex::audit
