/*
 * Holds a figure as a sign and an exact square, so that comparisons need only signs and squares
 * and no root is ever extracted.
 */
#include "audit/exact/signed_root.h"

namespace pavlex::audit {

SignedRoot SignedRoot::ofRational(const mpq_class& value) {
  return SignedRoot(sgn(value), value * value);
}

SignedRoot SignedRoot::root(int sign, const mpq_class& square) {
  // A zero square forces sign 0 whatever sign was passed, which lets compare settle zero by sign
  // alone.
  return SignedRoot(sgn(square) == 0 ? 0 : (sign < 0 ? -1 : 1), square);
}

int SignedRoot::compareMagnitude(const mpq_class& bound) const {
  const int order = cmp(square_, bound * bound);
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

int SignedRoot::compare(const mpq_class& value) const {
  const int other = sgn(value);
  if (sign_ != other) return sign_ < other ? -1 : 1;
  if (sign_ == 0) return 0;
  // Of two negatives the one with the larger magnitude is lower, hence both minus signs: −√2
  // against −1.5 compares 2 with 2.25, gets -1 and returns 1.
  return sign_ > 0 ? compareMagnitude(value) : -compareMagnitude(-value);
}

mpq_class powerOfTen(int exponent) {
  mpz_class power;
  mpz_ui_pow_ui(
      power.get_mpz_t(), 10,
      static_cast<unsigned long>(exponent < 0 ? -exponent : exponent));
  return exponent < 0 ? mpq_class(1, power) : mpq_class(power);
}

}  // namespace pavlex::audit
