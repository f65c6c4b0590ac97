// The digits a numeric field shows: a value's leading digits rounded as a
// field rounds them, written out two at a time, and the asterisks of a
// field that its text does not fit. Shared by the Fw.d and Ew.d
// formatters; inline, so that a field whose width and decimals are
// constants at its call folds them into its code.
#ifndef PAVLEX_TEXTIO_FIELD_DIGITS_H_
#define PAVLEX_TEXTIO_FIELD_DIGITS_H_

#include <cstdint>
#include <cstring>

#include "numeric/machine.h"
#include "textio/leading_digits.h"

namespace pavlex {

namespace field_digits {

// At most seven significant digits are taken from a single-precision value.
constexpr int kMaxShownDigits = kMostLeadingDigits - 1;

constexpr int minimum(int a, int b) { return a < b ? a : b; }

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
PAVLEX_ALWAYS_INLINE RoundedDigits roundedDigits(float value, int n) {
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

inline constexpr DigitPairs kDigitPairs;

// Writes the `count` decimal digits of `value` (leading zeros included)
// backwards from `end`; returns where they start.
PAVLEX_ALWAYS_INLINE char* writeDigitsBefore(char* end, std::uint32_t value,
                                             int count) {
  for (; count >= 2; count -= 2) {
    end -= 2;
    std::memcpy(end, kDigitPairs.pair + 2 * (value % 100), 2);
    value /= 100;
  }
  if (count == 1) *--end = static_cast<char>('0' + value % 10);
  return end;
}

// The rule of every numeric field: a composed text longer than the field
// gives `width` asterisks. True when it did.
PAVLEX_ALWAYS_INLINE bool filledWithAsterisks(char* field, int width,
                                              int length) {
  if (length <= width) return false;
  std::memset(field, '*', static_cast<std::size_t>(width));
  return true;
}

}  // namespace field_digits

}  // namespace pavlex

#endif  // PAVLEX_TEXTIO_FIELD_DIGITS_H_
