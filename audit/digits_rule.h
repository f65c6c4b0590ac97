// How many significant digits of PAVLEX's single-precision value are
// right: floor(−log10(|legacy − exact| / |exact|)), limited to 0 ... 17;
// 17 when the two are equal, 0 when the exact value is 0 and the legacy
// one is not. Decided exactly, so a relative error of exactly 10^-j gives j.
#ifndef PAVLEX_AUDIT_DIGITS_RULE_H_
#define PAVLEX_AUDIT_DIGITS_RULE_H_

#include "audit/signed_root.h"

namespace pavlex::audit {

constexpr int kMostDigits = 17;

int rightDigits(float legacy, const SignedRoot& exact);

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_DIGITS_RULE_H_
