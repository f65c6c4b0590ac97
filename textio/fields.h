// The numeric field descriptors of formatted records: Iw, Fw.d and Ew.d.
// Each formatter writes exactly `width` characters: the composed text
// right-justified, or `width` asterisks when it does not fit.
#ifndef PAVLEX_TEXTIO_FIELDS_H_
#define PAVLEX_TEXTIO_FIELDS_H_

#include <cstdint>
#include <cstring>

#include "numeric/machine.h"
#include "textio/field_digits.h"

namespace pavlex {

// The widest field any format of the program uses, with room to spare.
constexpr int kMaxFieldWidth = 40;

void formatInteger(char* field, int width, std::int32_t value);
void formatFixed(char* field, int width, int decimals, float value);

// [-] . d digits, E and the exponent's sign and two digits (an exponent of
// more digits, which a single never has, as its sign and three digits
// without the E), composed from the right into the field. Inlined at each
// of the program's few Ew.d descriptors, whose width and decimals are
// constants there: the residual file writes two of these fields a row.
PAVLEX_ALWAYS_INLINE void formatExponent(char* field, int width, int decimals,
                                         float value) {
  using field_digits::filledWithAsterisks;
  using field_digits::kDigitPairs;
  using field_digits::writeDigitsBefore;
  constexpr int kMaxShownDigits = field_digits::kMaxShownDigits;
  const bool negative = value < 0;
  if (filledWithAsterisks(field, width,
                          (negative ? 1 : 0) + 1 + decimals + 4)) {
    return;
  }
  const field_digits::RoundedDigits rounded = field_digits::roundedDigits(
      value, field_digits::minimum(decimals, kMaxShownDigits));
  const int exponent = rounded.exponent;
  const int magnitude = exponent < 0 ? -exponent : exponent;
  char* out = field + width - 4;
  if (magnitude <= 99) {
    out[0] = 'E';
    out[1] = exponent < 0 ? '-' : '+';
    std::memcpy(out + 2, kDigitPairs.pair + 2 * magnitude, 2);
  } else {
    out[0] = exponent < 0 ? '-' : '+';
    writeDigitsBefore(out + 4, static_cast<std::uint32_t>(magnitude), 3);
  }
  int count = rounded.count;
  if (count != decimals) {
    // Places beyond the seventh show zeros; rounding to no digits may give
    // one that no place shows.
    count = field_digits::minimum(count, decimals);
    for (int zeros = decimals - count; zeros > 0; --zeros) *--out = '0';
  }
  out = writeDigitsBefore(out, rounded.digits, count);
  *--out = '.';
  if (negative) *--out = '-';
  std::memset(field, ' ', static_cast<std::size_t>(out - field));
}

}  // namespace pavlex

#endif  // PAVLEX_TEXTIO_FIELDS_H_
