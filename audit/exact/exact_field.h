// An exact value written into a field of PAVLEX's report by the rules of
// its descriptor (Fw.d or Ew.d): the same width, digits, exponent form and
// asterisks when it does not fit. The digits are rounded half away from
// zero, and every rounding is decided exactly. Written apart from PAVLEX's
// formatter on purpose, as the exact side knows nothing of its code (and
// takes every digit of the exact value, not seven); the field of
// against_pavlex.py, a third one in decimals, checks it.
#ifndef PAVLEX_AUDIT_EXACT_EXACT_FIELD_H_
#define PAVLEX_AUDIT_EXACT_EXACT_FIELD_H_

#include <string>

#include "audit/exact/figures.h"
#include "audit/exact/signed_root.h"

namespace pavlex::audit {

// Exactly field.width characters.
std::string exactField(const FieldDescriptor& field, const SignedRoot& value);

// Whether two values print alike in the field. A field of asterisks stands
// for the value it cannot hold: two values that both overflow it print
// alike only when a field of the same decimals wide enough for them would
// show the same, with the digits beyond the 7th significant one, which a
// single-precision value does not have, written as zeros.
bool printsAlike(const FieldDescriptor& field, const SignedRoot& a,
                 const SignedRoot& b);

// The field without the blanks around it.
std::string trimmed(const std::string& field);

// The significant digits a trimmed field shows: from its first non-zero
// digit to its last one before any exponent (".141E+01" 3, "19.22" 4,
// ".05" 1, ".00" 0, asterisks 0).
int significantDigitsShown(const std::string& field);

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_EXACT_EXACT_FIELD_H_
