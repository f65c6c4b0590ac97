// A real in the x87 extended format computed in software: a 64-bit
// significand, the format's 15-bit exponent range with its subnormals,
// every result rounded once to nearest with ties to even, signed zeros,
// infinities and NaN as the hardware gives them. It is the evaluation type
// where long double is some other format, and gives the same bits as the
// x87 unit does.
//
// A value is plain data in the x87 layout (a sign and a biased exponent,
// and a significand with its explicit integer bit), so that it copies in
// two registers. The cases the program meets in every row (both operands
// normal, the result normal) are inline and take a few dozen instructions;
// zeros, subnormals, infinities, NaN and results beyond the normal range
// go out of line to one general path for each operation.
#ifndef PAVLEX_NUMERIC_SOFTWARE_EXTENDED_H_
#define PAVLEX_NUMERIC_SOFTWARE_EXTENDED_H_

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "numeric/machine.h"

namespace pavlex {

class SoftwareExtended {
 public:
  // The value in the x87 layout: the sign and the biased 15-bit exponent,
  // and the 64-bit significand with its explicit integer bit.
  struct X87Bits {
    std::uint16_t signAndExponent = 0;
    std::uint64_t significand = 0;
  };

  // +0.
  constexpr SoftwareExtended() = default;

  // Exact: every float, double and 32-bit integer is an extended value (a
  // NaN is made quiet, as the hardware's load makes it). Implicit, so that
  // code reads SoftwareExtended(a) * b with b a float.
  SoftwareExtended(float value);   // NOLINT(google-explicit-constructor)
  SoftwareExtended(double value);  // NOLINT(google-explicit-constructor)
  constexpr SoftwareExtended(std::int32_t value);  // NOLINT

  // Exact as well; named, so that no other integer type converts silently.
  static constexpr SoftwareExtended fromUnsigned64(std::uint64_t value);
  // magnitude · 2^power, exactly: the value must lie in the normal range.
  // At compile time too, for tables of constants.
  static constexpr SoftwareExtended fromScaledUnsigned64(
      std::uint64_t magnitude, int power);

  // The value with the x87 bits given, as the hardware reads them as an
  // operand: the encodings it refuses (an exponent above zero without the
  // integer bit, which includes the pseudo-infinities and pseudo-NaNs) give
  // its default NaN, and a zero exponent with the integer bit set (a
  // pseudo-denormal) the value 2^-16382 times its significand.
  static SoftwareExtended fromX87Bits(X87Bits bits);
  X87Bits x87Bits() const {
    return {static_cast<std::uint16_t>(signAndExponent_), significand_};
  }

  // value · 2^power, rounded once (it is exact unless the result leaves
  // the normal range).
  SoftwareExtended scaledByPowerOfTwo(int power) const;

  // The square root, correctly rounded: −0 for −0, the default NaN for a
  // negative argument.
  SoftwareExtended squareRoot() const;

  // The value rounded once to single and to double precision, to an
  // infinity beyond the largest finite one; a NaN keeps its sign and the
  // high bits of its payload.
  float toFloat() const;
  double toDouble() const;

  // float(SoftwareExtended(a) * b + addend): the product exact, the sum
  // rounded to the format and then to single, as the two operations and
  // the store would round them; for the running sums of the rows.
  static float roundedProductPlus(float a, float b, float addend);
  // *this + SoftwareExtended(a) * b, as the two operations give it; for
  // the fitted values of the rows.
  SoftwareExtended plusProduct(float a, float b) const;

  bool isNaN() const {
    return exponentField() == kMaxField && significand_ != kIntegerBit;
  }
  bool isInfinite() const {
    return exponentField() == kMaxField && significand_ == kIntegerBit;
  }
  // |value| < 2^-16382, the smallest normal: zeros and subnormals.
  bool isBelowSmallestNormal() const { return exponentField() == 0; }

  friend SoftwareExtended operator+(SoftwareExtended a, SoftwareExtended b);
  friend SoftwareExtended operator-(SoftwareExtended a, SoftwareExtended b);
  friend SoftwareExtended operator*(SoftwareExtended a, SoftwareExtended b);
  friend SoftwareExtended operator/(SoftwareExtended a, SoftwareExtended b);
  // The sign flipped, of a NaN too, as the hardware's change of sign does.
  friend SoftwareExtended operator-(SoftwareExtended a) {
    a.signAndExponent_ ^= kSignBit;
    return a;
  }

  // As IEEE comparisons are: false whenever an operand is NaN (but !=,
  // which is true), and −0 equals +0.
  friend bool operator==(SoftwareExtended a, SoftwareExtended b) {
    if (a.isNaN() || b.isNaN()) return false;
    return (a.significand_ == b.significand_ &&
            a.signAndExponent_ == b.signAndExponent_) ||
           (a.significand_ == 0 && b.significand_ == 0);
  }
  friend bool operator!=(SoftwareExtended a, SoftwareExtended b) {
    return !(a == b);
  }
  friend bool operator<(SoftwareExtended a, SoftwareExtended b) {
    return compare(a, b) < 0;
  }
  friend bool operator<=(SoftwareExtended a, SoftwareExtended b) {
    const int order = compare(a, b);
    return order < 0 || order == 0;
  }
  friend bool operator>(SoftwareExtended a, SoftwareExtended b) {
    return b < a;
  }
  friend bool operator>=(SoftwareExtended a, SoftwareExtended b) {
    return b <= a;
  }

 private:
  static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
  static constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;
  static constexpr std::uint32_t kSignBit = 0x8000;
  static constexpr std::uint32_t kMaxField = 0x7fff;
  // The exponent field of 1.0.
  static constexpr int kBias = 16383;
  static constexpr int kUnordered = 2;

  constexpr SoftwareExtended(std::uint32_t signAndExponent,
                             std::uint64_t significand)
      : significand_(significand), signAndExponent_(signAndExponent) {}

  constexpr std::uint32_t exponentField() const {
    return signAndExponent_ & kMaxField;
  }
  constexpr bool negative() const { return (signAndExponent_ & kSignBit) != 0; }
  // Whether both values are normal: a field of 1 to 0x7ffe each.
  static constexpr bool bothNormal(SoftwareExtended a, SoftwareExtended b) {
    return ((a.exponentField() - 1) | (b.exponentField() - 1)) < kMaxField - 1;
  }

  // -1, 0 or 1 as a is below, equal to or above b; kUnordered with a NaN.
  static int compare(SoftwareExtended a, SoftwareExtended b);

  // The result of magnitude (high + low / 2^64) · 2^(exponent − bias − 63)
  // with the sign given, rounded to the format: high has its top bit set,
  // and a one in the lowest bit of low may stand for any nonzero bits
  // below it. The exponent may lie beyond the normal range, for an
  // overflow or a subnormal result.
  static SoftwareExtended rounded(bool negative, int exponent,
                                  std::uint64_t high, std::uint64_t low) {
    if (static_cast<unsigned>(exponent - 1) >= kMaxField - 1) {
      return roundedBeyondNormal(negative, exponent, high, low);
    }
    const std::uint64_t up = static_cast<std::uint64_t>(low > kIntegerBit) |
                             (static_cast<std::uint64_t>(low == kIntegerBit) &
                              high);
    high += up;
    // A carry out of the significand: 2^64 is 2^63 of the next binade,
    // and from the last binade that is the infinity's encoding.
    exponent += static_cast<int>(high == 0 && up != 0);
    high |= static_cast<std::uint64_t>(high == 0) << 63;
    return {static_cast<std::uint32_t>(exponent) |
                (negative ? kSignBit : 0u),
            high};
  }
  static SoftwareExtended roundedBeyondNormal(bool negative, int exponent,
                                              std::uint64_t high,
                                              std::uint64_t low);

  // The sum of two finite nonzero values given by their signs, exponents
  // (below 1 for a subnormal's) and significands with the top bit set.
  static SoftwareExtended sumOfNormalized(bool negativeA, int exponentA,
                                          std::uint64_t a, bool negativeB,
                                          int exponentB, std::uint64_t b);
  static SoftwareExtended productOfNormalized(bool negative, int exponentA,
                                              std::uint64_t a, int exponentB,
                                              std::uint64_t b) {
    const Product128 product = multiplyFull(a, b);
    std::uint64_t high = product.high();
    std::uint64_t low = product.low();
    int exponent = exponentA + exponentB - (kBias - 1);
    if ((high >> 63) == 0) {
      high = high << 1 | low >> 63;
      low <<= 1;
      --exponent;
    }
    return rounded(negative, exponent, high, low);
  }
  static SoftwareExtended quotientOfNormalized(bool negative, int exponentA,
                                               std::uint64_t a, int exponentB,
                                               std::uint64_t b) {
    // The quotient's 64 bits, the top one set: a · 2^64 / b where a < b,
    // a · 2^63 / b otherwise.
    const bool atLeast = a >= b;
    const Quotient64 q = atLeast ? divideFull(a >> 1, a << 63, b)
                                 : divideFull(a, 0, b);
    const std::uint64_t r = q.remainder;
    // The half unit below: whether 2r reaches b, and whether it is b.
    const std::uint64_t low =
        static_cast<std::uint64_t>(r >= b - r) << 63 |
        static_cast<std::uint64_t>(r != 0 && r != b - r);
    return rounded(negative,
                   exponentA - exponentB + kBias - 1 + (atLeast ? 1 : 0),
                   q.quotient, low);
  }

  // The general paths: zeros, subnormals, infinities and NaN as operands.
  static SoftwareExtended sumOfAny(SoftwareExtended a, SoftwareExtended b);
  static SoftwareExtended differenceOfAny(SoftwareExtended a,
                                          SoftwareExtended b);
  static SoftwareExtended productOfAny(SoftwareExtended a, SoftwareExtended b);
  static SoftwareExtended quotientOfAny(SoftwareExtended a,
                                        SoftwareExtended b);
  static SoftwareExtended fromSpecialFloat(std::uint32_t bits);
  static SoftwareExtended fromSpecialDouble(std::uint64_t bits);
  // The NaN an operation with a NaN operand gives, as the hardware
  // chooses it.
  static SoftwareExtended propagatedNaN(SoftwareExtended a,
                                        SoftwareExtended b);
  static SoftwareExtended quieted(SoftwareExtended nan) {
    nan.significand_ |= kQuietBit;
    return nan;
  }
  static constexpr SoftwareExtended defaultNaN() {
    return {kSignBit | kMaxField, kIntegerBit | kQuietBit};
  }
  // magnitude · 2^power, magnitude nonzero; normal.
  static constexpr SoftwareExtended exactly(bool negative,
                                            std::uint64_t magnitude,
                                            int power) {
    const int shift = countLeadingZeros64(magnitude);
    return {static_cast<std::uint32_t>(power - shift + kBias + 63) |
                (negative ? kSignBit : 0u),
            magnitude << shift};
  }

  template <int kFractionBits, int kExponentBits>
  std::uint64_t roundedBits() const;

  std::uint64_t significand_ = 0;
  // The sign (bit 15) and the biased exponent (bits 0 to 14).
  std::uint32_t signAndExponent_ = 0;
};

static_assert(std::is_trivially_copyable<SoftwareExtended>::value,
              "a value copies bitwise");

inline SoftwareExtended::SoftwareExtended(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const std::uint32_t field = bits >> 23 & 0xff;
  if (field - 1 < 0xfe) {
    significand_ = static_cast<std::uint64_t>(bits | 0x800000) << 40;
    signAndExponent_ = (bits >> 16 & kSignBit) | (field + (kBias - 127));
  } else {
    *this = fromSpecialFloat(bits);
  }
}

inline SoftwareExtended::SoftwareExtended(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const auto field = static_cast<std::uint32_t>(bits >> 52 & 0x7ff);
  if (field - 1 < 0x7fe) {
    significand_ = (bits << 11) | kIntegerBit;
    signAndExponent_ = (static_cast<std::uint32_t>(bits >> 48) & kSignBit) |
                       (field + (kBias - 1023));
  } else {
    *this = fromSpecialDouble(bits);
  }
}

constexpr SoftwareExtended::SoftwareExtended(std::int32_t value) {
  if (value != 0) {
    const std::int64_t wide = value;
    *this = exactly(value < 0,
                    static_cast<std::uint64_t>(wide < 0 ? -wide : wide), 0);
  }
}

constexpr SoftwareExtended SoftwareExtended::fromUnsigned64(
    std::uint64_t value) {
  return value == 0 ? SoftwareExtended() : exactly(false, value, 0);
}

constexpr SoftwareExtended SoftwareExtended::fromScaledUnsigned64(
    std::uint64_t magnitude, int power) {
  return magnitude == 0 ? SoftwareExtended() : exactly(false, magnitude, power);
}

inline SoftwareExtended operator+(SoftwareExtended a, SoftwareExtended b) {
  if (!SoftwareExtended::bothNormal(a, b)) {
    return SoftwareExtended::sumOfAny(a, b);
  }
  return SoftwareExtended::sumOfNormalized(
      a.negative(), static_cast<int>(a.exponentField()), a.significand_,
      b.negative(), static_cast<int>(b.exponentField()), b.significand_);
}

inline SoftwareExtended operator-(SoftwareExtended a, SoftwareExtended b) {
  if (!SoftwareExtended::bothNormal(a, b)) {
    return SoftwareExtended::differenceOfAny(a, b);
  }
  return SoftwareExtended::sumOfNormalized(
      a.negative(), static_cast<int>(a.exponentField()), a.significand_,
      !b.negative(), static_cast<int>(b.exponentField()), b.significand_);
}

inline SoftwareExtended operator*(SoftwareExtended a, SoftwareExtended b) {
  if (!SoftwareExtended::bothNormal(a, b)) {
    return SoftwareExtended::productOfAny(a, b);
  }
  return SoftwareExtended::productOfNormalized(
      a.negative() != b.negative(), static_cast<int>(a.exponentField()),
      a.significand_, static_cast<int>(b.exponentField()), b.significand_);
}

inline SoftwareExtended operator/(SoftwareExtended a, SoftwareExtended b) {
  if (!SoftwareExtended::bothNormal(a, b)) {
    return SoftwareExtended::quotientOfAny(a, b);
  }
  return SoftwareExtended::quotientOfNormalized(
      a.negative() != b.negative(), static_cast<int>(a.exponentField()),
      a.significand_, static_cast<int>(b.exponentField()), b.significand_);
}

inline SoftwareExtended SoftwareExtended::sumOfNormalized(
    bool negativeA, int exponentA, std::uint64_t a, bool negativeB,
    int exponentB, std::uint64_t b) {
  if (exponentA < exponentB || (exponentA == exponentB && a < b)) {
    std::swap(negativeA, negativeB);
    std::swap(exponentA, exponentB);
    std::swap(a, b);
  }
  // b aligned with a, in two words: the bits shifted out of the second
  // one leave a one in its lowest bit, which stands for all of them.
  const int distance = exponentA - exponentB;
  std::uint64_t bHigh = 0;
  std::uint64_t bLow = 1;
  if (distance < 64) {
    bHigh = b >> distance;
    bLow = distance == 0 ? 0 : b << (64 - distance);
  } else if (distance == 64) {
    bLow = b;
  } else if (distance < 128) {
    bLow = b >> (distance - 64) |
           static_cast<std::uint64_t>((b << (128 - distance)) != 0);
  }
  if (negativeA == negativeB) {
    std::uint64_t high = a + bHigh;
    std::uint64_t low = bLow;
    if (high < a) {  // a carry into the next binade
      low = low >> 1 | (low & 1) | high << 63;
      high = high >> 1 | kIntegerBit;
      ++exponentA;
    }
    return rounded(negativeA, exponentA, high, low);
  }
  // |a| >= |b|. Within two places the difference is exact; further apart
  // it loses at most its top bit, and the lowest bit still stands for the
  // bits below.
  std::uint64_t low = 0 - bLow;
  std::uint64_t high = a - bHigh - static_cast<std::uint64_t>(bLow != 0);
  if ((high | low) == 0) return SoftwareExtended();  // x - x is +0
  if ((high >> 63) == 0) {
    if (high == 0) {
      high = low;
      low = 0;
      exponentA -= 64;
    }
    const int shift = countLeadingZeros64(high);
    if (shift != 0) {
      high = high << shift | low >> (64 - shift);
      low <<= shift;
      exponentA -= shift;
    }
  }
  return rounded(negativeA, exponentA, high, low);
}

}  // namespace pavlex

#endif  // PAVLEX_NUMERIC_SOFTWARE_EXTENDED_H_
