#include "audit/exact/exact_sums.h"

namespace pavlex::audit {

namespace {

// A column as integers over one denominator: the least common multiple of
// its values' denominators (a power of two for stored values, 2^a 5^b for
// decimals), so that every product of two values is an integer product.
struct ScaledColumn {
  mpz_class denominator = 1;
  std::vector<mpz_class> numerators;
};

ScaledColumn scaled(const std::vector<mpq_class>& column) {
  ScaledColumn result;
  for (const mpq_class& value : column) {
    mpz_lcm(result.denominator.get_mpz_t(), result.denominator.get_mpz_t(),
            value.get_den_mpz_t());
  }
  result.numerators.reserve(column.size());
  for (const mpq_class& value : column) {
    result.numerators.push_back(value.get_num() *
                                (result.denominator / value.get_den()));
  }
  return result;
}

}  // namespace

ExactSums exactSums(const ExactData& data) {
  // Columns 0 ... k - 1 are x1 ... xk, column k is y.
  const int columns = data.k + 1;
  std::vector<ScaledColumn> column;
  for (int c = 0; c < data.k; ++c) column.push_back(scaled(data.x[c]));
  column.push_back(scaled(data.y));
  std::vector<mpz_class> sum(static_cast<std::size_t>(columns));
  std::vector<std::vector<mpz_class>> products(
      static_cast<std::size_t>(columns),
      std::vector<mpz_class>(static_cast<std::size_t>(columns)));
  for (int i = 0; i < data.n; ++i) {
    for (int a = 0; a < columns; ++a) {
      const mpz_class& value = column[a].numerators[i];
      sum[a] += value;
      for (int b = a; b < columns; ++b) {
        mpz_addmul(products[a][b].get_mpz_t(), value.get_mpz_t(),
                   column[b].numerators[i].get_mpz_t());
      }
    }
  }

  const auto sumOf = [&](int a) {
    mpq_class value(sum[a], column[a].denominator);
    value.canonicalize();
    return value;
  };
  const auto productOf = [&](int a, int b) {
    mpq_class value(products[a][b],
                    column[a].denominator * column[b].denominator);
    value.canonicalize();
    return value;
  };
  // Index c of the columns above is index c + 1 of the normal equations.
  ExactSums sums;
  sums.n = data.n;
  const int order = data.k + 1;
  sums.gram = RationalMatrix(order, RationalVector(order));
  sums.xy = RationalVector(order);
  sums.gram[0][0] = data.n;
  for (int a = 0; a < data.k; ++a) {
    sums.gram[0][a + 1] = sums.gram[a + 1][0] = sumOf(a);
    for (int b = a; b < data.k; ++b) {
      sums.gram[a + 1][b + 1] = sums.gram[b + 1][a + 1] = productOf(a, b);
    }
    sums.xy[a + 1] = productOf(a, data.k);
  }
  sums.xy[0] = sumOf(data.k);
  sums.yy = productOf(data.k, data.k);
  return sums;
}

}  // namespace pavlex::audit
