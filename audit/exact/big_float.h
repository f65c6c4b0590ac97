// A binary floating-point number of 256 bits or more (MPFR), for what the
// audit cannot keep as a rational: square roots written out in decimal
// digits and the eigenvalues behind the condition number.
#ifndef PAVLEX_AUDIT_EXACT_BIG_FLOAT_H_
#define PAVLEX_AUDIT_EXACT_BIG_FLOAT_H_

#include <gmpxx.h>
#include <mpfr.h>

#include <string>

#include "audit/exact/signed_root.h"

namespace pavlex::audit {

class BigFloat {
 public:
  static constexpr mpfr_prec_t kPrecision = 256;

  BigFloat();
  explicit BigFloat(long value);
  explicit BigFloat(const mpq_class& value);
  // The root rounded once when its square is the square of a rational,
  // else the square rounded and then its root.
  explicit BigFloat(const SignedRoot& value);
  BigFloat(const BigFloat& other);
  BigFloat& operator=(const BigFloat& other);
  ~BigFloat();

  mpfr_ptr get() { return value_; }
  mpfr_srcptr get() const { return value_; }

  // printf's %.<digits>g: `digits` significant digits, rounded to nearest,
  // trailing zeros dropped.
  std::string significant(int digits) const;

  friend BigFloat operator+(const BigFloat& a, const BigFloat& b);
  friend BigFloat operator-(const BigFloat& a, const BigFloat& b);
  friend BigFloat operator*(const BigFloat& a, const BigFloat& b);
  friend BigFloat operator/(const BigFloat& a, const BigFloat& b);
  friend bool operator<(const BigFloat& a, const BigFloat& b);
  friend bool operator<=(const BigFloat& a, const BigFloat& b);

 private:
  mpfr_t value_;
};

BigFloat squareRoot(const BigFloat& value);
BigFloat magnitude(const BigFloat& value);
int sign(const BigFloat& value);

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_EXACT_BIG_FLOAT_H_
