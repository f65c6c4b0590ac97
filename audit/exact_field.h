// An exact value written into a field of PAVLEX's report by the rules of
// its descriptor (Fw.d or Ew.d): the same width, digits, exponent form and
// asterisks when it does not fit. The digits are rounded half away from
// zero, and every rounding is decided exactly.
#ifndef PAVLEX_AUDIT_EXACT_FIELD_H_
#define PAVLEX_AUDIT_EXACT_FIELD_H_

#include <string>

#include "audit/figures.h"
#include "audit/signed_root.h"

namespace pavlex::audit {

// Exactly field.width characters.
std::string exactField(const FieldDescriptor& field, const SignedRoot& value);

// The field without the blanks around it.
std::string trimmed(const std::string& field);

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_EXACT_FIELD_H_
