// A real value of a data file as written: the exact rational its text
// denotes by the forms of PAVLEX's list input, every digit counted (where
// PAVLEX uses 18 and rounds to single precision). The forms: an optional
// sign, digits with at most one point, then optionally an exponent, "E" or
// "D" in either case with an optional sign and digits, or a sign and
// digits alone (1.5+3 is 1500). A text without any digit before its
// exponent, or none at all (a sign or a point alone, E5), is 0.
#ifndef PAVLEX_AUDIT_WRITTEN_WRITTEN_VALUE_H_
#define PAVLEX_AUDIT_WRITTEN_WRITTEN_VALUE_H_

#include <gmpxx.h>

#include <optional>
#include <string_view>

namespace pavlex::audit {

// Values whose exponent lies further out than this count as 0 as written,
// as they do for PAVLEX: so far below the smallest single-precision value
// that no fit can tell them from 0, and rationals of them would take the
// exact fit hours.
constexpr long kLowestWrittenPower = -1000;

struct WrittenValue {
  mpq_class value;
  bool hasDigits = false;  // false: read as 0 without any digit
};

// None when the text is no real value by those forms.
std::optional<WrittenValue> writtenValue(std::string_view text);

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_WRITTEN_WRITTEN_VALUE_H_
