// An exact figure: sign × sqrt(square), the square a non-negative
// rational. A rational r is sign(r) × sqrt(r²), and every square root the
// statistics take is of a rational, so each figure is held without any
// rounding and every comparison with a rational is decided exactly.
#ifndef PAVLEX_AUDIT_EXACT_SIGNED_ROOT_H_
#define PAVLEX_AUDIT_EXACT_SIGNED_ROOT_H_

#include <gmpxx.h>

namespace pavlex::audit {

class SignedRoot {
 public:
  static SignedRoot ofRational(const mpq_class& value);
  // sign × sqrt(square), square >= 0; the sign of a zero square is 0.
  static SignedRoot root(int sign, const mpq_class& square);

  int sign() const { return sign_; }
  const mpq_class& square() const { return square_; }

  // -1, 0 or 1 as this value is below, equal to or above `value`.
  int compare(const mpq_class& value) const;
  // The same for the magnitude and a non-negative rational.
  int compareMagnitude(const mpq_class& bound) const;

 private:
  SignedRoot(int sign, mpq_class square)
      : sign_(sign), square_(std::move(square)) {}

  int sign_;
  mpq_class square_;
};

// 10^exponent, for any integer exponent.
mpq_class powerOfTen(int exponent);

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_EXACT_SIGNED_ROOT_H_
