// How many significant digits of a value are right against an exact one:
// floor(−log10(|value − exact| / |exact|)), limited to 0 ... 17; 17 when
// the two are equal, 0 when the exact value is 0 and the other is not.
// Decided exactly, so a relative error of exactly 10^-j gives j.
//
// And how many digits a step of the computation loses: single precision
// resolves kSingleDigits significant digits (a value rounded to it once is
// off by at most 2^-24 of itself, and so right to 7), and a step that
// leaves d right digits loses kSingleDigits − d of them, none when d is
// more.
#ifndef PAVLEX_AUDIT_EXACT_DIGITS_RULE_H_
#define PAVLEX_AUDIT_EXACT_DIGITS_RULE_H_

#include <optional>

#include "audit/exact/signed_root.h"

namespace pavlex::audit {

constexpr int kMostDigits = 17;
constexpr int kSingleDigits = 7;

int rightDigits(const SignedRoot& value, const SignedRoot& exact);
int rightDigits(float legacy, const SignedRoot& exact);

// The digits a step loses that turns `exact` into `value`; all of them
// when only one of the two is defined, none when neither is.
int lostDigits(const std::optional<SignedRoot>& value,
               const std::optional<SignedRoot>& exact);

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_EXACT_DIGITS_RULE_H_
