/*
 * Checks the condition number against matrices whose eigenvalues are chosen in advance, so the
 * expected ratio is known exactly. Test matrices are built in rational arithmetic as an orthogonal
 * product of plane rotations around a diagonal; the same rotations around the reciprocal
 * eigenvalues give the exact inverse. Rounding therefore enters only once the code under test
 * turns the rationals into BigFloat. The results are compared as relative errors.
 */
#include "audit/exact/condition_number.h"

#include <gtest/gtest.h>

#include "audit/exact/signed_root.h"

namespace pavlex::audit {
namespace {

// The rotation by the angle of the Pythagorean triple (a, b, c) in the
// plane (p, q) of the order-`size` identity: rational and orthogonal.
RationalMatrix rotation(int size, int p, int q, long a, long b, long c) {
  RationalMatrix r(size, RationalVector(size));
  for (int i = 0; i < size; ++i) r[i][i] = 1;
  // The fractions must already be in lowest terms with a positive denominator, since mpq_class
  // does not reduce a pair it is constructed from.
  r[p][p] = r[q][q] = mpq_class(a, c);
  r[p][q] = mpq_class(-b, c);
  r[q][p] = mpq_class(b, c);
  return r;
}

RationalMatrix product(const RationalMatrix& a, const RationalMatrix& b) {
  const std::size_t size = a.size();
  RationalMatrix c(size, RationalVector(size));
  for (std::size_t i = 0; i < size; ++i) {
    for (std::size_t j = 0; j < size; ++j) {
      for (std::size_t l = 0; l < size; ++l) c[i][j] += a[i][l] * b[l][j];
    }
  }
  return c;
}

RationalMatrix transposed(const RationalMatrix& a) {
  RationalMatrix t = a;
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (std::size_t j = 0; j < a.size(); ++j) t[i][j] = a[j][i];
  }
  return t;
}

// Q diag(eigenvalues) Qᵀ for an orthogonal Q that mixes every coordinate.
RationalMatrix withEigenvalues(const std::vector<mpq_class>& eigenvalues) {
  const int size = static_cast<int>(eigenvalues.size());
  RationalMatrix q = rotation(size, 0, 1, 3, 4, 5);
  // Chains neighbouring planes, alternating two triples: for size 4, (1, 2) uses 5-12-13 and (2,
  // 3) uses 8-15-17. Q depends on the size alone, which lets two calls yield a matrix and its
  // inverse.
  for (int p = 1; p + 1 < size; ++p) {
    q = product(q, rotation(size, p, p + 1, p % 2 ? 5 : 8, p % 2 ? 12 : 15,
                            p % 2 ? 13 : 17));
  }
  q = product(q, rotation(size, 0, size - 1, 20, 21, 29));
  RationalMatrix d(size, RationalVector(size));
  for (int i = 0; i < size; ++i) d[i][i] = eigenvalues[i];
  return product(product(q, d), transposed(q));
}

// |value / expected - 1|
double relativeError(const BigFloat& value, const mpq_class& expected) {
  const BigFloat ratio = value / BigFloat(expected);
  // The subtraction has to happen in BigFloat: a ratio converted to double first would lose
  // differences below about 1e-16, and the 1e-60 bounds would test nothing.
  return mpfr_get_d((ratio - BigFloat(1L)).get(), MPFR_RNDN);
}

TEST(ConditionNumber, OfDiagonalMatrices) {
  RationalMatrix identity(3, RationalVector(3));
  for (int i = 0; i < 3; ++i) identity[i][i] = 1;
  EXPECT_EQ(relativeError(conditionNumber(identity, identity), 1), 0);
  const RationalMatrix diagonal = {{4, 0}, {0, 1}};
  const RationalMatrix inverse = {{mpq_class(1, 4), 0}, {0, 1}};
  // Both matrices are diagonal already, so no rotation runs and the product 4 · 1 is exact.
  EXPECT_EQ(relativeError(conditionNumber(diagonal, inverse), 4), 0);
}

// Eigenvalues from 1 down to 1e-20 and 1e-60, mixed by rotations: the
// ratio comes out to far better than the 1 % it must.
TEST(ConditionNumber, RightForConditionNumbersFarBeyond1e20) {
  for (const int order : {20, 60}) {
    const std::vector<mpq_class> eigenvalues = {
        1, powerOfTen(-3), powerOfTen(-order / 2), powerOfTen(-order)};
    std::vector<mpq_class> inverted;
    for (const mpq_class& value : eigenvalues) inverted.push_back(1 / value);
    const RationalMatrix matrix = withEigenvalues(eigenvalues);
    const RationalMatrix inverse = withEigenvalues(inverted);
    // Spot check in exact rationals that the two matrices are inverses, before any floating result
    // is judged.
    ASSERT_EQ(product(matrix, inverse)[1][1], 1);
    EXPECT_LT(std::abs(relativeError(largestEigenvalue(matrix), 1)), 1e-60);
    EXPECT_LT(std::abs(relativeError(conditionNumber(matrix, inverse),
                                     powerOfTen(order))),
              1e-60)
        << order;
  }
}

TEST(ConditionNumber, FiveByFive) {
  const std::vector<mpq_class> eigenvalues = {powerOfTen(6), 1, powerOfTen(-3),
                                              powerOfTen(-9), powerOfTen(-14)};
  std::vector<mpq_class> inverted;
  for (const mpq_class& value : eigenvalues) inverted.push_back(1 / value);
  // The largest eigenvalues are 10^6 and, for the inverse, 10^14, hence 10^20.
  const BigFloat condition =
      conditionNumber(withEigenvalues(eigenvalues), withEigenvalues(inverted));
  EXPECT_LT(std::abs(relativeError(condition, powerOfTen(20))), 1e-60);
}

}  // namespace
}  // namespace pavlex::audit
