/*
 * Wraps MPFR numbers so that they can be copied and used with ordinary operators. Each constructor
 * initialises value_ before setting it, and the destructor clears it, so every object owns its own
 * storage. Arithmetic rounds to nearest into a new result of kPrecision bits.
 */
#include "audit/exact/big_float.h"

#include <vector>

namespace pavlex::audit {

BigFloat::BigFloat() {
  mpfr_init2(value_, kPrecision);
  // mpfr_init2 leaves a NaN, so zero has to be set; the 1 makes it positive.
  mpfr_set_zero(value_, 1);
}

BigFloat::BigFloat(long value) {
  mpfr_init2(value_, kPrecision);
  mpfr_set_si(value_, value, MPFR_RNDN);
}

BigFloat::BigFloat(const mpq_class& value) {
  mpfr_init2(value_, kPrecision);
  mpfr_set_q(value_, value.get_mpq_t(), MPFR_RNDN);
}

BigFloat::BigFloat(const SignedRoot& value) {
  mpfr_init2(value_, kPrecision);
  const mpq_class& square = value.square();
  // For 9/4 both parts are perfect squares, so the root 3/2 is formed exactly and rounded once.
  // For 2 the other branch rounds twice.
  if (mpz_perfect_square_p(square.get_num_mpz_t()) &&
      mpz_perfect_square_p(square.get_den_mpz_t())) {
    mpz_class numerator = sqrt(square.get_num());
    mpz_class denominator = sqrt(square.get_den());
    mpq_class root(numerator, denominator);
    mpfr_set_q(value_, root.get_mpq_t(), MPFR_RNDN);
  } else {
    mpfr_set_q(value_, square.get_mpq_t(), MPFR_RNDN);
    mpfr_sqrt(value_, value_, MPFR_RNDN);
  }
  // The square has lost the sign, so it is put back last.
  if (value.sign() < 0) mpfr_neg(value_, value_, MPFR_RNDN);
}

BigFloat::BigFloat(const BigFloat& other) {
  // A copy takes the precision of its source, so the set below loses nothing.
  mpfr_init2(value_, mpfr_get_prec(other.value_));
  mpfr_set(value_, other.value_, MPFR_RNDN);
}

BigFloat& BigFloat::operator=(const BigFloat& other) {
  // mpfr_set_prec destroys the old value, so assigning an object to itself would lose the number
  // without this test.
  if (this != &other) {
    mpfr_set_prec(value_, mpfr_get_prec(other.value_));
    mpfr_set(value_, other.value_, MPFR_RNDN);
  }
  return *this;
}

BigFloat::~BigFloat() { mpfr_clear(value_); }

std::string BigFloat::significant(int digits) const {
  // The first call writes nothing and returns the length without the closing null, hence the 1
  // added to the buffer.
  const int length = mpfr_snprintf(nullptr, 0, "%.*Rg", digits, value_);
  std::vector<char> text(static_cast<std::size_t>(length) + 1);
  mpfr_snprintf(text.data(), text.size(), "%.*Rg", digits, value_);
  return std::string(text.data(), static_cast<std::size_t>(length));
}

BigFloat operator+(const BigFloat& a, const BigFloat& b) {
  BigFloat result;
  mpfr_add(result.get(), a.get(), b.get(), MPFR_RNDN);
  return result;
}

BigFloat operator-(const BigFloat& a, const BigFloat& b) {
  BigFloat result;
  mpfr_sub(result.get(), a.get(), b.get(), MPFR_RNDN);
  return result;
}

BigFloat operator*(const BigFloat& a, const BigFloat& b) {
  BigFloat result;
  mpfr_mul(result.get(), a.get(), b.get(), MPFR_RNDN);
  return result;
}

BigFloat operator/(const BigFloat& a, const BigFloat& b) {
  BigFloat result;
  mpfr_div(result.get(), a.get(), b.get(), MPFR_RNDN);
  return result;
}

bool operator<(const BigFloat& a, const BigFloat& b) {
  // False when either side is NaN, as is <= below.
  return mpfr_less_p(a.get(), b.get()) != 0;
}

bool operator<=(const BigFloat& a, const BigFloat& b) {
  return mpfr_lessequal_p(a.get(), b.get()) != 0;
}

BigFloat squareRoot(const BigFloat& value) {
  BigFloat result;
  mpfr_sqrt(result.get(), value.get(), MPFR_RNDN);
  return result;
}

BigFloat magnitude(const BigFloat& value) {
  BigFloat result;
  mpfr_abs(result.get(), value.get(), MPFR_RNDN);
  return result;
}

int sign(const BigFloat& value) { return mpfr_sgn(value.get()); }

}  // namespace pavlex::audit
