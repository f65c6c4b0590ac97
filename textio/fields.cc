#include "textio/fields.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "textio/leading_digits.h"

namespace pavlex {

namespace {

// At most seven significant digits are taken from a single-precision value.
constexpr int kMaxShownDigits = kMostLeadingDigits - 1;

int minimum(int a, int b) { return a < b ? a : b; }

// ---- The digits a field shows.

// Digits rounded for a field: value = 0.R1R2...Rcount × 10^exponent, the
// digits R1...Rcount as an integer; the positions past `count` are zeros.
struct RoundedDigits {
  std::uint32_t digits;
  int count;
  int exponent;
};

// The first n digits (0 <= n <= kMaxShownDigits) of `value`, rounded as a
// field rounds them: D1 ... Dn kept and rounded up in magnitude when
// D(n+1), which alone decides, is 5 or more. A carry out of D1 gives
// 1000... and raises the exponent; rounding to no digits gives the single
// digit 1, one place left of D1, when D1 is 5 or more.
inline RoundedDigits roundedDigits(float value, int n) {
  const LeadingDigits leading = leadingDigits(value, n + 1);
  std::uint32_t kept = (leading.digits + 5) / 10;
  int count = n;
  int exponent = leading.exponent;
  if (kept == kPowersOfTen64[n]) {
    kept = n > 0 ? kept / 10 : 1;
    count = n > 0 ? n : 1;
    ++exponent;
  }
  return {kept, count, exponent};
}

// "00" to "99".
struct DigitPairs {
  char pair[200] = {};
  constexpr DigitPairs() {
    for (int i = 0; i < 100; ++i) {
      pair[2 * i] = static_cast<char>('0' + i / 10);
      pair[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
  }
};

constexpr DigitPairs kDigitPairs;

// Writes the `count` decimal digits of `value` (leading zeros included)
// backwards from `end`; returns where they start.
char* writeDigitsBefore(char* end, std::uint32_t value, int count) {
  for (; count >= 2; count -= 2) {
    end -= 2;
    std::memcpy(end, kDigitPairs.pair + 2 * (value % 100), 2);
    value /= 100;
  }
  if (count == 1) *--end = static_cast<char>('0' + value % 10);
  return end;
}

// ---- Placing the text in the field.

// The rule of every numeric field: a composed text longer than the field
// gives `width` asterisks. True when it did.
bool filledWithAsterisks(char* field, int width, int length) {
  if (length <= width) return false;
  std::memset(field, '*', static_cast<std::size_t>(width));
  return true;
}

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

// [-] . d digits, E and the exponent's sign and two digits (an exponent of
// more digits, which a single never has, as its sign and three digits
// without the E), composed from the right into the field.
void formatExponent(char* field, int width, int decimals, float value) {
  const bool negative = value < 0;
  if (filledWithAsterisks(field, width, (negative ? 1 : 0) + 1 + decimals + 4)) {
    return;
  }
  const RoundedDigits rounded =
      roundedDigits(value, minimum(decimals, kMaxShownDigits));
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
    count = minimum(count, decimals);
    for (int zeros = decimals - count; zeros > 0; --zeros) *--out = '0';
  }
  out = writeDigitsBefore(out, rounded.digits, count);
  *--out = '.';
  if (negative) *--out = '-';
  std::memset(field, ' ', static_cast<std::size_t>(out - field));
}

}  // namespace pavlex
