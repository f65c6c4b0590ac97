#include "textio/fields.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "textio/field_digits.h"
#include "textio/leading_digits.h"

namespace pavlex {

namespace {

using field_digits::filledWithAsterisks;
using field_digits::kMaxShownDigits;
using field_digits::minimum;
using field_digits::RoundedDigits;
using field_digits::roundedDigits;
using field_digits::writeDigitsBefore;

// The composed text right-justified in `width` columns, or asterisks.
void placeInField(char* field, int width, const char* text, int length) {
  if (filledWithAsterisks(field, width, length)) return;
  const int padding = width - length;
  std::memset(field, ' ', static_cast<std::size_t>(padding));
  std::memcpy(field + padding, text, static_cast<std::size_t>(length));
}

}  // namespace

void formatInteger(char* field, int width, std::int32_t value) {
  char text[16];
  const std::to_chars_result result =
      std::to_chars(text, text + sizeof text, value);
  placeInField(field, width, text, static_cast<int>(result.ptr - text));
}

// [-] integer digits . d decimals: the digits that reach the field, n = d
// + e of them, rounded to min(n, 7); a value below one unit of the (d+1)th
// decimal shows zero without a sign.
void formatFixed(char* field, int width, int decimals, float value) {
  const LeadingDigits leading = leadingDigits(value, kMostLeadingDigits);
  char text[kMaxFieldWidth + 48];
  int length = 0;
  if (leading.digits != 0 && leading.exponent < -decimals) {
    text[length++] = '.';
    for (int i = 0; i < decimals; ++i) text[length++] = '0';
    placeInField(field, width, text, length);
    return;
  }
  const RoundedDigits rounded = roundedDigits(
      value, minimum(decimals + leading.exponent, kMaxShownDigits));
  const int integerDigits = rounded.exponent > 0 ? rounded.exponent : 0;
  const bool zeroBeforePoint = decimals == 0 && integerDigits == 0;
  if (filledWithAsterisks(field, width,
                          (value < 0 ? 1 : 0) + integerDigits +
                              (zeroBeforePoint ? 1 : 0) + 1 + decimals)) {
    return;
  }
  // The rounded digits, with the zeros of the positions past them.
  char shown[kMaxShownDigits];
  writeDigitsBefore(shown + rounded.count, rounded.digits, rounded.count);
  const auto at = [&](int index) {
    return index >= 0 && index < rounded.count ? shown[index] : '0';
  };
  if (value < 0) text[length++] = '-';
  for (int i = 0; i < integerDigits; ++i) text[length++] = at(i);
  if (zeroBeforePoint) text[length++] = '0';
  text[length++] = '.';
  for (int place = 1; place <= decimals; ++place) {
    text[length++] = at(rounded.exponent + place - 1);
  }
  placeInField(field, width, text, length);
}

}  // namespace pavlex
