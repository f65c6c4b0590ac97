#include "audit/exact_sums.h"

#include <cmath>

namespace pavlex::audit {

namespace {

// 2^149 times any single-precision value is an integer (2^-149 is the
// smallest subnormal), and for the largest it has 277 bits: exact in a
// double, and so exactly converted.
constexpr int kScale = 149;

void setScaled(mpz_class& integer, float value) {
  mpz_set_d(integer.get_mpz_t(), std::ldexp(static_cast<double>(value), kScale));
}

}  // namespace

ExactSums exactSums(const StoredData& data) {
  // Columns 0 ... k - 1 are x1 ... xk, column k is y; each scaled by 2^149.
  const int columns = data.k + 1;
  std::vector<mpz_class> value(static_cast<std::size_t>(columns));
  std::vector<mpz_class> sum(static_cast<std::size_t>(columns));
  std::vector<std::vector<mpz_class>> products(
      static_cast<std::size_t>(columns),
      std::vector<mpz_class>(static_cast<std::size_t>(columns)));
  for (int i = 0; i < data.n; ++i) {
    for (int c = 0; c < data.k; ++c) setScaled(value[c], data.x[c][i]);
    setScaled(value[data.k], data.y[i]);
    for (int a = 0; a < columns; ++a) {
      sum[a] += value[a];
      for (int b = a; b < columns; ++b) {
        mpz_addmul(products[a][b].get_mpz_t(), value[a].get_mpz_t(),
                   value[b].get_mpz_t());
      }
    }
  }

  const auto unscaled = [](const mpz_class& integer, int powerOfTwo) {
    mpq_class rational(integer);
    mpq_div_2exp(rational.get_mpq_t(), rational.get_mpq_t(),
                 static_cast<mp_bitcnt_t>(powerOfTwo));
    return rational;
  };
  // Index c of the columns above is index c + 1 of the normal equations.
  ExactSums sums;
  const int order = data.k + 1;
  sums.gram = RationalMatrix(order, RationalVector(order));
  sums.xy = RationalVector(order);
  sums.gram[0][0] = data.n;
  for (int a = 0; a < data.k; ++a) {
    sums.gram[0][a + 1] = sums.gram[a + 1][0] = unscaled(sum[a], kScale);
    for (int b = a; b < data.k; ++b) {
      sums.gram[a + 1][b + 1] = sums.gram[b + 1][a + 1] =
          unscaled(products[a][b], 2 * kScale);
    }
    sums.xy[a + 1] = unscaled(products[a][data.k], 2 * kScale);
  }
  sums.xy[0] = unscaled(sum[data.k], kScale);
  sums.yy = unscaled(products[data.k][data.k], 2 * kScale);
  return sums;
}

}  // namespace pavlex::audit
