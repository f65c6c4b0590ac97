// Real values of list input (single precision): the grammar of a value,
// scanned into its parsed form, and the form converted to the value or to
// the read's stop. The read scans every real with scanReal over the text
// of its value buffer; over the plain lines of a file's buffer it takes
// the scan's first step alone, and leaves a value that needs the second
// to the value buffer. The common steps are inline, for the values of a
// data file, and the rare ones out of line.
#ifndef PAVLEX_TEXTIO_LIST_REAL_H_
#define PAVLEX_TEXTIO_LIST_REAL_H_

#include <cstdint>
#include <string_view>

#include "numeric/extended.h"
#include "numeric/machine.h"
#include "textio/list_separators.h"

namespace pavlex {

// [sign] digits with at most one point (5, 5., .5, -0.25), then optionally
// an exponent: E or D, either case, an optional sign and digits, or
// without a letter a sign and digits (1.5+3 is 1500). Up to 18 significant
// digits are used; further ones only place the point. A value without any
// digit reads as 0.
struct ParsedReal {
  // The first character outside the form: a second point before any digit
  // (F6102), or anything else (F6103).
  enum class Fault { kNone, kSecondPointBeforeDigit, kOutsideForm };

  static constexpr int kSignificantDigits = 18;
  static constexpr int kLongestValue = 100;

  bool negative;
  // value = digits × 10^exponent, digits holding the significant digits.
  std::uint64_t digits;
  // The digits written before the exponent, leading zeros included.
  int digitCount;
  long exponent;
  // The exponent's letter was D (the same value as with E).
  bool dExponent;
  // More than kLongestValue characters: invalid, whatever they are.
  bool tooLong;
  Fault fault;

  bool valid() const { return fault == Fault::kNone && !tooLong; }
};

// Scans the value at `text` up to the separator that ends it, which the
// text must hold (see list_separators.h); returns where it ended, at that
// separator. The scan goes in two steps: the digits, [sign] digits [.
// digits], which is all that most values of a data file have, and when
// there are more of them than are significant or something follows them,
// the rest.
const char* scanReal(const char* text, ParsedReal* real);

// The first step: sets every part of `real` as if the value ended after
// its digits, and returns where they end.
const char* scanRealDigits(const char* text, ParsedReal* real);

// Whether the scan of a value whose digits end at `end` is complete.
bool completeAfterDigits(const ParsedReal& real, const char* end);

// The value of the form, or its stop (F6103, F6102, F6104) for a read of
// the unit named `unit`.
float realValue(const ParsedReal& real, std::string_view unit);

// ---- The inline parts.

namespace list_real {

// The value of a decimal digit; 10 or more for any other character.
inline unsigned decimalValue(char c) {
  return static_cast<unsigned char>(c - '0');
}

// The digits from p on, added to `digits` (which wraps past 19 of them);
// where they end.
inline const char* addDigits(const char* p, std::uint64_t* digits) {
  for (unsigned digit; (digit = decimalValue(*p)) < 10; ++p) {
    *digits = *digits * 10 + digit;
  }
  return p;
}

// The second step of the scan of the value that began at `text`, after
// its digits, which end at `end`: their significance, the exponent, a
// fault and the length. Returns where the value ends.
const char* finishScan(const char* text, const char* end, ParsedReal* real);

// The stop of an invalid form. (The parts of the form are passed one by
// one to the functions out of line, so that the form of a usual value
// stays in registers.)
[[noreturn]] void stopInvalid(ParsedReal::Fault fault, bool tooLong,
                              std::string_view unit);

// Decimal exponents from kSmallestSafePower to kLargestSafePower need no
// check: digits × 10^exponent is then below 10^38, short of the largest
// single, and the power of ten is in the table.
constexpr long kSmallestSafePower = -70;
constexpr long kLargestSafePower = 38 - ParsedReal::kSignificantDigits;

// realValue for the other exponents: zero, an overflow, or the value.
float valueBeyondSafePowers(bool negative, std::uint64_t digits, long exponent,
                            std::string_view unit);

// 10^q for q = 0 ... 70 as the Extended value nearest to it (ties to
// even), exact up to 10^27: from the exact integer, at compile time.
class PowersOfTen {
 public:
  static constexpr int kLargest = -kSmallestSafePower;

  constexpr PowersOfTen() {
    // 10^70 needs 233 bits.
    constexpr int kWords = 8;
    std::uint32_t words[kWords] = {1};
    for (int q = 0; q <= kLargest; ++q) {
      power_[q] = nearestExtended(words, kWords);
      std::uint64_t carry = 0;
      for (std::uint32_t& word : words) {
        const std::uint64_t product = std::uint64_t{word} * 10 + carry;
        word = static_cast<std::uint32_t>(product);
        carry = product >> 32;
      }
    }
  }

  constexpr Extended operator[](int q) const { return power_[q]; }

 private:
  static constexpr bool bitAt(const std::uint32_t* words, int bit) {
    return (words[bit / 32] >> (bit % 32)) & 1u;
  }

  static constexpr bool anyBitBelow(const std::uint32_t* words, int bit) {
    for (int i = 0; i < bit / 32; ++i) {
      if (words[i] != 0) return true;
    }
    return (words[bit / 32] & ((std::uint32_t{1} << (bit % 32)) - 1)) != 0;
  }

  // The 64 bits of the number from bit `from` on.
  static constexpr std::uint64_t bitsFrom(const std::uint32_t* words, int count,
                                          int from) {
    const int first = from / 32;
    const int offset = from % 32;
    std::uint64_t word[3] = {};
    for (int i = 0; i < 3 && first + i < count; ++i) word[i] = words[first + i];
    const std::uint64_t low = word[0] | word[1] << 32;
    if (offset == 0) return low;
    return low >> offset | word[2] << (64 - offset);
  }

  // Rounded to 64 bits, to nearest with ties to even.
  static constexpr Extended nearestExtended(const std::uint32_t* words,
                                            int count) {
    int top = count - 1;
    while (words[top] == 0) --top;  // a power of ten is never zero
    const int length = 32 * top + 64 - countLeadingZeros64(words[top]);
    const int shift = length > 64 ? length - 64 : 0;
    std::uint64_t significand = bitsFrom(words, count, shift);
    int exponent = shift;
    if (shift > 0 && bitAt(words, shift - 1) &&
        (anyBitBelow(words, shift - 1) || (significand & 1u))) {
      ++significand;
      if (significand == 0) {
        significand = std::uint64_t{1} << 63;
        ++exponent;
      }
    }
    return exactlyScaled(significand, exponent);
  }

  Extended power_[kLargest + 1] = {};
};

inline constexpr PowersOfTen kPowersOfTen;

// The digits times 10^exponent in Extended: the exact integer of the
// digits scaled once by the power of ten.
inline Extended scaledDigits(std::uint64_t digits, int exponent) {
  const Extended value = fromUnsigned64(digits);
  return exponent >= 0 ? value * kPowersOfTen[exponent]
                       : divide(value, kPowersOfTen[-exponent]);
}

// scaledDigits rounded to double and then to single.
inline float scaledDigitsThroughDouble(std::uint64_t digits, int exponent) {
  return exponent >= 0 ? productThroughDouble(digits, kPowersOfTen[exponent])
                       : quotientThroughDouble(digits, kPowersOfTen[-exponent]);
}

}  // namespace list_real

inline const char* scanRealDigits(const char* text, ParsedReal* real) {
  const char* p = text;
  const bool negative = *p == '-';
  // A branch, not a computed address: the digits are scanned at once
  // where the branch predictor expects them.
  if (*p == '-' || *p == '+') ++p;
  const char* const first = p;
  std::uint64_t digits = 0;
  p = list_real::addDigits(p, &digits);
  const char* const point = p;
  int decimals = 0;
  if (*point == '.') {
    p = list_real::addDigits(p + 1, &digits);
    decimals = static_cast<int>(p - point - 1);
  }
  *real = {negative,
           digits,
           static_cast<int>(point - first) + decimals,
           -decimals,
           false,
           false,
           ParsedReal::Fault::kNone};
  return p;
}

inline bool completeAfterDigits(const ParsedReal& real, const char* end) {
  return real.digitCount <= ParsedReal::kSignificantDigits && endsValueAt(end);
}

inline const char* scanReal(const char* text, ParsedReal* real) {
  const char* const end = scanRealDigits(text, real);
  if (completeAfterDigits(*real, end)) return end;
  return list_real::finishScan(text, end, real);
}

// The digits converted in Extended with the power of ten applied, rounded
// to double, and the double rounded to single. The two roundings can give
// a value one unit in the last place away from a direct rounding to
// single; that is how this program reads reals, so both stay. This is the
// one place where a real is not stored through storeSingle: its overflow
// is an input condition, not an arithmetic fault.
inline float realValue(const ParsedReal& real, std::string_view unit) {
  if (!real.valid()) list_real::stopInvalid(real.fault, real.tooLong, unit);
  if (real.exponent >= list_real::kSmallestSafePower &&
      real.exponent <= list_real::kLargestSafePower) {
    // A zero of either sign as it is: 0 × 10^exponent is +0.
    const float single = list_real::scaledDigitsThroughDouble(
        real.digits, static_cast<int>(real.exponent));
    return real.negative ? -single : single;
  }
  return list_real::valueBeyondSafePowers(real.negative, real.digits,
                                          real.exponent, unit);
}

}  // namespace pavlex

#endif  // PAVLEX_TEXTIO_LIST_REAL_H_
