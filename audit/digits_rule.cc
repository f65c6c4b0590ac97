#include "audit/digits_rule.h"

namespace pavlex::audit {

int rightDigits(float legacy, const SignedRoot& exact) {
  const mpq_class value(static_cast<double>(legacy));  // exact
  if (exact.sign() == 0) return sgn(value) == 0 ? kMostDigits : 0;
  if (exact.compare(value) == 0) return kMostDigits;
  // Of the other sign, or zero: the relative error is 1 or more.
  if (sgn(value) != exact.sign()) return 0;
  const mpq_class size = abs(value);
  int digits = 0;
  for (int j = 1; j <= kMostDigits; ++j) {
    // |a − e| <= c·|e| with c = 10^-j is a/(1 + c) <= |e| <= a/(1 − c);
    // the interval narrows as j grows.
    const mpq_class c = powerOfTen(-j);
    if (exact.compareMagnitude(size / (1 + c)) < 0 ||
        exact.compareMagnitude(size / (1 - c)) > 0) {
      break;
    }
    digits = j;
  }
  return digits;
}

}  // namespace pavlex::audit
