#include "textio/fields.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "numeric/machine.h"

namespace pavlex {

namespace {

// At most seven significant digits are taken from a single-precision value.
constexpr int kMaxShownDigits = 7;

// A binary32 value has at most 112 significant decimal digits, so this many
// digits of its double are its exact expansion.
constexpr int kExactPrecision = 120;

// Digits rounded for a field: value = 0.R1R2...Rcount × 10^exponent; the
// positions past `count` are zeros.
struct RoundedDigits {
  char digit[kMaxShownDigits];
  int count;
  int exponent;

  char at(int index) const {
    return index >= 0 && index < count ? digit[index] : '0';
  }
};

// Keeps D1 ... Dn and rounds up in magnitude when D(n+1) is 5 or more; a
// carry out of D1 gives 1000... and raises the exponent. Rounding to no
// digits yields the single digit 1, one place left of D1, when D1 >= 5.
RoundedDigits roundDigits(const SignificantDigits& digits, int n) {
  RoundedDigits rounded{{}, n, digits.exponent};
  if (n == 0) {
    if (digits.digit[0] >= '5') {
      rounded.digit[0] = '1';
      rounded.count = 1;
      rounded.exponent += 1;
    }
    return rounded;
  }
  std::memcpy(rounded.digit, digits.digit, static_cast<std::size_t>(n));
  if (digits.digit[n] < '5') return rounded;
  int i = n - 1;
  while (i >= 0 && rounded.digit[i] == '9') rounded.digit[i--] = '0';
  if (i >= 0) {
    rounded.digit[i] += 1;
  } else {
    rounded.digit[0] = '1';
    rounded.exponent += 1;
  }
  return rounded;
}

// The rule of every numeric field: right-justified in `width` columns, or
// `width` asterisks when the composed text is longer.
void placeInField(char* field, int width, const char* text, int length) {
  if (length > width) {
    std::memset(field, '*', static_cast<std::size_t>(width));
    return;
  }
  const int padding = width - length;
  std::memset(field, ' ', static_cast<std::size_t>(padding));
  std::memcpy(field + padding, text, static_cast<std::size_t>(length));
}

int minimum(int a, int b) { return a < b ? a : b; }

// Writes the exact decimal digits of `magnitude` (d.ddd...e±x, the digits
// without the point) and returns the decimal exponent x.
int exactDigits(double magnitude, char* digits) {
  char text[kExactPrecision + 16];
  const std::to_chars_result result =
      std::to_chars(text, text + sizeof text, magnitude,
                    std::chars_format::scientific, kExactPrecision);
  const char* marker = static_cast<const char*>(
      std::memchr(text, 'e', static_cast<std::size_t>(result.ptr - text)));
  int count = 0;
  for (const char* p = text; p < marker; ++p) {
    if (*p != '.') digits[count++] = *p;
  }
  int exponent = 0;
  std::from_chars(marker[1] == '+' ? marker + 2 : marker + 1, result.ptr,
                  exponent);
  return exponent;
}

// floor(log10(2^b)) for the binary exponents of singles: 78913 / 2^18 is
// log10(2) to within 8e-7, close enough to give the floor exactly for
// every b from -300 to 300.
int floorLog10OfPowerOfTwo(int b) {
  return b >= 0 ? (b * 78913) >> 18 : -((-b * 78913 + 262143) >> 18);
}

// 10^q for q = 0 ... 19, the powers that fit into 64 bits.
constexpr std::uint64_t kPowersOfTen64[20] = {
    1u,
    10u,
    100u,
    1000u,
    10000u,
    100000u,
    1000000u,
    10000000u,
    100000000u,
    1000000000u,
    10000000000u,
    100000000000u,
    1000000000000u,
    10000000000000u,
    100000000000000u,
    1000000000000000u,
    10000000000000000u,
    100000000000000000u,
    1000000000000000000u,
    10000000000000000000u};

// The first digits of a value as an integer: value = 0.digits... ×
// 10^exponent.
struct DigitInteger {
  std::uint32_t digits;
  int exponent;
};

// The first `count` significant digits (2 <= count <= 8) of a positive
// normal single, truncated, straight from its integer significand m and
// binary exponent e (value = m × 2^e): t = floor(m × 2^e × 10^s) for the s
// that leaves count or count + 1 digits, one full product by a power of ten
// and a shift (or, for values of 10^count and more, one division of the
// integer value). Returns false for the magnitudes this does not cover
// (below about 10^(count - 20), subnormals included, and from 2^64 on).
bool truncatedDigits(float magnitude, int count, DigitInteger* truncated) {
  std::uint32_t bits;
  std::memcpy(&bits, &magnitude, sizeof bits);
  const int biased = static_cast<int>(bits >> 23);
  if (biased == 0) return false;
  const std::uint64_t m = (bits & 0x7fffffu) | 0x800000u;
  const int e = biased - 150;
  // 10^d <= magnitude < 10^(d+2): t has count or count + 1 digits.
  const int d = floorLog10OfPowerOfTwo(biased - 127);
  const int s = count - 1 - d;
  std::uint64_t t;
  if (s >= 0) {
    if (s >= 20) return false;
    // With e >= 0 the value is 2^23 or more and s at most 1: the product
    // and t are small.
    t = e >= 0 ? m * kPowersOfTen64[s] << e
               : multiplyFull(m, kPowersOfTen64[s]).shiftedRight(-e);
  } else {
    if (e > 40) return false;
    t = (e >= 0 ? m << e : m >> -e) / kPowersOfTen64[-s];
  }
  int exponent = d + 1;
  if (t >= kPowersOfTen64[count]) {
    t /= 10;
    ++exponent;
  }
  truncated->digits = static_cast<std::uint32_t>(t);
  truncated->exponent = exponent;
  return true;
}

// The first n digits (1 <= n <= 7) of a positive normal single, rounded as
// a field rounds them: the digit after them, 5 or more, rounds up in
// magnitude. false where truncatedDigits is.
bool roundedDirectly(float magnitude, int n, DigitInteger* rounded) {
  DigitInteger truncated;
  if (!truncatedDigits(magnitude, n + 1, &truncated)) return false;
  std::uint32_t kept = (truncated.digits + 5) / 10;
  int exponent = truncated.exponent;
  if (kept == kPowersOfTen64[n]) {
    kept /= 10;
    ++exponent;
  }
  rounded->digits = kept;
  rounded->exponent = exponent;
  return true;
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

}  // namespace

SignificantDigits significantDigits(float value) {
  SignificantDigits digits{};
  std::memset(digits.digit, '0', sizeof digits.digit);
  digits.negative = value < 0;
  digits.zero = value == 0;
  if (digits.zero) return digits;

  const float magnitude = std::fabs(value);
  DigitInteger eight;
  if (truncatedDigits(magnitude, SignificantDigits::kKept, &eight)) {
    writeDigitsBefore(digits.digit + SignificantDigits::kKept, eight.digits,
                      SignificantDigits::kKept);
    digits.exponent = eight.exponent;
    return digits;
  }
  char expansion[kExactPrecision + 1];
  const int exponent = exactDigits(static_cast<double>(magnitude), expansion);
  std::memcpy(digits.digit, expansion, SignificantDigits::kKept);
  digits.exponent = exponent + 1;
  return digits;
}

void formatInteger(char* field, int width, std::int32_t value) {
  char text[16];
  const std::to_chars_result result =
      std::to_chars(text, text + sizeof text, value);
  placeInField(field, width, text, static_cast<int>(result.ptr - text));
}

void formatFixed(char* field, int width, int decimals, float value) {
  const SignificantDigits digits = significantDigits(value);
  char text[kMaxFieldWidth + 48];
  int length = 0;
  if (!digits.zero && digits.exponent < -decimals) {
    // Below one unit of the (d+1)th decimal: zero without any sign.
    text[length++] = '.';
    for (int i = 0; i < decimals; ++i) text[length++] = '0';
    placeInField(field, width, text, length);
    return;
  }
  const int reaching = decimals + digits.exponent;
  const RoundedDigits rounded =
      roundDigits(digits, minimum(reaching, kMaxShownDigits));
  if (digits.negative) text[length++] = '-';
  // A value too large for the field: only whether it fits matters.
  if (rounded.exponent > width) {
    placeInField(field, width, text, width + 1);
    return;
  }
  for (int i = 0; i < rounded.exponent; ++i) text[length++] = rounded.at(i);
  if (decimals == 0 && rounded.exponent <= 0) text[length++] = '0';
  text[length++] = '.';
  for (int place = 1; place <= decimals; ++place) {
    text[length++] = rounded.at(rounded.exponent + place - 1);
  }
  placeInField(field, width, text, length);
}

// Ew.d of a value whose rounded digits came straight from its significand:
// [-].D1...Dd, E and the signed exponent, which has two digits for every
// magnitude roundedDirectly takes. Composed from the right into the field.
void composeExponentField(char* field, int width, int decimals,
                          bool negative, const DigitInteger& rounded) {
  const int length = (negative ? 1 : 0) + 1 + decimals + 4;
  if (length > width) {
    std::memset(field, '*', static_cast<std::size_t>(width));
    return;
  }
  const int exponent = rounded.exponent;
  const int magnitude = exponent < 0 ? -exponent : exponent;
  char* out = field + width - 4;
  out[0] = 'E';
  out[1] = exponent < 0 ? '-' : '+';
  std::memcpy(out + 2, kDigitPairs.pair + 2 * magnitude, 2);
  out = writeDigitsBefore(out, rounded.digits, decimals);
  *--out = '.';
  if (negative) *--out = '-';
  std::memset(field, ' ', static_cast<std::size_t>(out - field));
}

void formatExponent(char* field, int width, int decimals, float value) {
  DigitInteger direct;
  if (decimals >= 1 && decimals <= kMaxShownDigits && value != 0 &&
      roundedDirectly(std::fabs(value), decimals, &direct)) {
    composeExponentField(field, width, decimals, value < 0, direct);
    return;
  }
  const SignificantDigits digits = significantDigits(value);
  const RoundedDigits rounded =
      roundDigits(digits, minimum(decimals, kMaxShownDigits));
  char text[kMaxFieldWidth + 16];
  int length = 0;
  if (digits.negative) text[length++] = '-';
  text[length++] = '.';
  for (int i = 0; i < decimals; ++i) text[length++] = rounded.at(i);
  const int exponent = rounded.exponent;
  const int magnitude = exponent < 0 ? -exponent : exponent;
  if (magnitude <= 99) text[length++] = 'E';
  text[length++] = exponent < 0 ? '-' : '+';
  if (magnitude > 99) text[length++] = static_cast<char>('0' + magnitude / 100);
  text[length++] = static_cast<char>('0' + magnitude / 10 % 10);
  text[length++] = static_cast<char>('0' + magnitude % 10);
  placeInField(field, width, text, length);
}

}  // namespace pavlex
