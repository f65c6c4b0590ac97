#include "audit/exact/digits_rule.h"

#include <algorithm>

namespace pavlex::audit {

int rightDigits(const SignedRoot& value, const SignedRoot& exact) {
  if (exact.sign() == 0) return value.sign() == 0 ? kMostDigits : 0;
  // Of the other sign, or zero: the relative error is 1 or more.
  if (value.sign() != exact.sign()) return 0;
  if (value.square() == exact.square()) return kMostDigits;
  const mpq_class& size = value.square();
  int digits = 0;
  for (int j = 1; j <= kMostDigits; ++j) {
    // |a − e| <= c·|e| with c = 10^-j is a/(1 + c) <= |e| <= a/(1 − c),
    // and all of these are non-negative, so their squares compare alike;
    // the interval narrows as j grows.
    const mpq_class c = powerOfTen(-j);
    const mpq_class below = size / ((1 + c) * (1 + c));
    const mpq_class above = size / ((1 - c) * (1 - c));
    if (cmp(exact.square(), below) < 0 || cmp(exact.square(), above) > 0) break;
    digits = j;
  }
  return digits;
}

int rightDigits(float legacy, const SignedRoot& exact) {
  // A float is a double exactly, and a double a rational.
  return rightDigits(
      SignedRoot::ofRational(mpq_class(static_cast<double>(legacy))), exact);
}

int lostDigits(const std::optional<SignedRoot>& value,
               const std::optional<SignedRoot>& exact) {
  if (!value && !exact) return 0;
  if (!value || !exact) return kSingleDigits;
  return kSingleDigits - std::min(kSingleDigits, rightDigits(*value, *exact));
}

}  // namespace pavlex::audit
