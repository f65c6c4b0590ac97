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
// go out of line to one general path for each operation. The steps the
// rows repeat (a term added to a running sum, a fitted value, a real
// read) have functions of their own, which give the bits of the
// operations they stand for in fewer steps.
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
  // operand: a zero exponent with the integer bit set (a pseudo-denormal)
  // is 2^-16382 times its significand; the encodings it refuses (an
  // exponent above zero without the integer bit, which includes the
  // pseudo-infinities and pseudo-NaNs) are kept as one of them, the
  // pseudo-infinity {0xffff, 0}: a NaN, whose every operation gives the
  // default NaN whatever the other operand is, as the hardware's invalid
  // operand does.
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
  float toFloat() const {
    // In the normal range of single: the field of 2^-126 to that of 2^127.
    const std::uint32_t field = exponentField();
    if (field - 0x3f81 > 0x407e - 0x3f81) return floatOfAny();
    const std::uint64_t rest = significand_ & ((std::uint64_t{1} << 40) - 1);
    const auto units = static_cast<std::uint32_t>(significand_ >> 40);
    const std::uint32_t up =
        static_cast<std::uint32_t>(rest > std::uint64_t{1} << 39) |
        (static_cast<std::uint32_t>(rest == std::uint64_t{1} << 39) & units);
    // The hidden bit adds one to the exponent field; a carry from the
    // fraction goes into the field, from the largest to infinity.
    const std::uint32_t bits =
        (negative() ? 0x80000000u : 0u) + ((field - 0x3f81) << 23) + units + up;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  double toDouble() const {
    const std::uint32_t field = exponentField();
    if (field - 0x3c01 > 0x43fe - 0x3c01) return doubleOfAny();
    const std::uint64_t rest = significand_ & 0x7ff;
    const std::uint64_t units = significand_ >> 11;
    const std::uint64_t up =
        static_cast<std::uint64_t>(rest > 0x400) |
        (static_cast<std::uint64_t>(rest == 0x400) & units);
    const std::uint64_t bits =
        (negative() ? std::uint64_t{1} << 63 : 0) +
        (static_cast<std::uint64_t>(field - 0x3c01) << 52) + units + up;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }

  // float(SoftwareExtended(a) * b + addend): the product exact, the sum
  // rounded to the format and then to single, as the two operations and
  // the rounding give it; for the running sums of the rows, which take it
  // in one step, in double, almost always (below).
  static float roundedProductPlus(float a, float b, float addend);
  // float(SoftwareExtended(a) + addend), likewise.
  static float roundedSumOfSingles(float a, float addend);
  // float(value * value + addend), likewise; in one step for a value of
  // at most 26 significant bits, whose square is exact in double.
  static float roundedSquarePlus(SoftwareExtended value, float addend);
  // float((SoftwareExtended(a) − b)^2 + addend), likewise; in one step
  // where a − b is exact in double and has at most 26 significant bits:
  // for a residual's square, a value less the fitted value stored.
  static float roundedSquaredDifferencePlus(float a, float b, float addend);
  // a[0]·b[0] + a[1]·b[1] + ... + a[n−1]·b[n−1] with each product exact
  // and each sum rounded, from left to right, as the operations give it:
  // a row's fitted value and its residual. Where the products lie within
  // 2^12 of each other, which no partial sum can then leave the 64 bits
  // of, every sum is exact: the whole is added in one 64-bit integer.
  template <int kCount>
  static SoftwareExtended sumOfProducts(const float (&a)[kCount],
                                        const float (&b)[kCount]);

  // float(double(fromUnsigned64(digits) * factor)) and the same of the
  // quotient: how a real is read, its digits scaled by a power of ten. An
  // exact product or quotient of doubles, rounded to double once, is used
  // wherever it is not within one unit of double from half way between
  // two singles: only there can rounding to the format before double
  // make a difference that survives the rounding to single.
  static float productThroughDouble(std::uint64_t digits,
                                    SoftwareExtended factor);
  static float quotientThroughDouble(std::uint64_t digits,
                                     SoftwareExtended divisor);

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
    return a.exponentField() - 1 < kMaxField - 1 &&
           b.exponentField() - 1 < kMaxField - 1;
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
    const std::uint64_t up =
        static_cast<std::uint64_t>(low > kIntegerBit) |
        (static_cast<std::uint64_t>(low == kIntegerBit) & high);
    high += up;
    // A carry out of the significand: 2^64 is 2^63 of the next binade,
    // and from the last binade that is the infinity's encoding.
    exponent += static_cast<int>(high == 0 && up != 0);
    high |= static_cast<std::uint64_t>(high == 0) << 63;
    return {static_cast<std::uint32_t>(exponent) | (negative ? kSignBit : 0u),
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
    // Without a branch: which of the two it is, is as random as the bits.
    const auto atLeast = static_cast<std::uint64_t>(a >= b);
    const Quotient64 q = divideFull(a >> atLeast, (a << 63) & (0 - atLeast), b);
    const std::uint64_t r = q.remainder;
    // The half unit below: whether 2r reaches b, and whether it is b;
    // without branches too.
    const std::uint64_t rest = b - r;
    const std::uint64_t low = static_cast<std::uint64_t>(r >= rest) << 63 |
                              (static_cast<std::uint64_t>(r != 0) &
                               static_cast<std::uint64_t>(r != rest));
    const int exponent =
        exponentA - exponentB + kBias - 1 + static_cast<int>(atLeast);
    return rounded(negative, exponent, q.quotient, low);
  }

  // The general paths: zeros, subnormals, infinities and NaN as operands.
  static SoftwareExtended sumOfAny(SoftwareExtended a, SoftwareExtended b);
  static SoftwareExtended differenceOfAny(SoftwareExtended a,
                                          SoftwareExtended b);
  static SoftwareExtended productOfAny(SoftwareExtended a, SoftwareExtended b);
  static SoftwareExtended quotientOfAny(SoftwareExtended a, SoftwareExtended b);
  static SoftwareExtended fromSpecialFloat(std::uint32_t bits);
  static SoftwareExtended fromSpecialDouble(std::uint64_t bits);
  // The NaN an operation with a NaN operand gives, as the hardware
  // chooses it.
  static SoftwareExtended propagatedNaN(SoftwareExtended a, SoftwareExtended b);
  // A NaN operand made quiet; an encoding the hardware refuses gives the
  // default NaN.
  static SoftwareExtended quieted(SoftwareExtended nan) {
    if ((nan.significand_ & kIntegerBit) == 0) return defaultNaN();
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
  float floatOfAny() const;
  double doubleOfAny() const;

  static std::uint64_t bitsInSinglesNormalRange(double nearest, bool* inside);
  static bool roundsAsSingleDoes(double nearest);
  static bool roundsThroughDoubleAsSingleDoes(double nearest);
  // Whether the value is a normal double, so that toDouble() is exact.
  bool isDouble() const {
    return (significand_ << 53) == 0 &&
           exponentField() - 0x3c01 <= 0x43fe - 0x3c01;
  }
  // The three steps by the type's operations, out of line: the inline
  // part of each is the one for the rows.
  static float productPlusOfAny(float a, float b, float addend);
  static float squarePlusOfAny(SoftwareExtended value, float addend);
  static float sumOfSinglesOfAny(float a, float addend);
  static SoftwareExtended sumOfProductsOneByOne(const float* a, const float* b,
                                                int count);
  static float productThroughDoubleOfAny(std::uint64_t digits,
                                         SoftwareExtended factor);
  static float quotientThroughDoubleOfAny(std::uint64_t digits,
                                          SoftwareExtended divisor);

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

// The signs, as random as the data, taken by arithmetic and not by a
// branch: a sum and a difference are one two's-complement addition over
// two words. The order of the magnitudes and the carry are choices the
// compiler may make branches (faster, measured, than choosing by masks);
// the rare cases (operands 64 places apart or more, a cancellation of the
// top word) are branches.
inline SoftwareExtended SoftwareExtended::sumOfNormalized(
    bool negativeA, int exponentA, std::uint64_t a, bool negativeB,
    int exponentB, std::uint64_t b) {
  const bool swap =
      (exponentA < exponentB) | ((exponentA == exponentB) & (a < b));
  const bool negative = swap ? negativeB : negativeA;
  int exponent = swap ? exponentB : exponentA;
  const std::uint64_t big = swap ? b : a;
  const std::uint64_t small = swap ? a : b;
  const int distance = exponent - (swap ? exponentA : exponentB);
  // The smaller aligned with the larger, in two words: the bits shifted
  // out of the second one leave a one in its lowest bit, which stands for
  // all of them.
  std::uint64_t smallHigh = 0;
  std::uint64_t smallLow = 1;
  if (distance < 64) {
    smallHigh = small >> distance;
    smallLow = (small << (63 - distance)) << 1;
  } else if (distance < 128) {
    smallLow =
        small >> (distance - 64) |
        static_cast<std::uint64_t>(((small << (127 - distance)) << 1) != 0);
  }
  // For a difference the smaller is negated, two's complement over the
  // two words, and the carry out of the top is dropped: |a| >= |b|.
  const auto subtract = static_cast<std::uint64_t>(negativeA != negativeB);
  const std::uint64_t mask = 0 - subtract;
  std::uint64_t low = (smallLow ^ mask) + subtract;
  const auto carryIntoHigh = static_cast<std::uint64_t>(low < subtract);
  std::uint64_t high = big + (smallHigh ^ mask);
  std::uint64_t carry = static_cast<std::uint64_t>(high < big);
  high += carryIntoHigh;
  carry |= static_cast<std::uint64_t>(high < carryIntoHigh);
  // A sum carried into the next binade: one place down.
  const bool overflow = (carry & ~subtract) != 0;
  const std::uint64_t downHigh = high >> 1 | kIntegerBit;
  const std::uint64_t downLow = low >> 1 | high << 63 | (low & 1);
  high = overflow ? downHigh : high;
  low = overflow ? downLow : low;
  exponent += static_cast<int>(overflow);
  if (high == 0) {  // a difference of operands within one place
    if (low == 0) return SoftwareExtended();  // x - x is +0
    high = low;
    low = 0;
    exponent -= 64;
  }
  // A difference may start lower; within two places it is exact, further
  // apart it loses at most its top bit and the lowest bit still stands for
  // the bits below.
  const int shift = countLeadingZeros64(high);
  high = high << shift | (low >> 1) >> (63 - shift);
  low <<= shift;
  return rounded(negative, exponent - shift, high, low);
}

template <int kCount>
inline SoftwareExtended SoftwareExtended::sumOfProducts(
    const float (&a)[kCount], const float (&b)[kCount]) {
  static_assert(kCount >= 2 && kCount <= 8,
                "a partial sum has at most 3 bits above the largest product");
  std::uint64_t products[kCount];
  int lowest[kCount];
  std::uint64_t negative[kCount];
  // Nonzero once a single is not normal: a field of 0 or 255.
  std::uint32_t abnormal = 0;
  PAVLEX_UNROLL(8)
  for (int j = 0; j < kCount; ++j) {
    std::uint32_t x;
    std::uint32_t y;
    std::memcpy(&x, &a[j], sizeof x);
    std::memcpy(&y, &b[j], sizeof y);
    const std::uint32_t fieldX = x >> 23 & 0xff;
    const std::uint32_t fieldY = y >> 23 & 0xff;
    abnormal |= static_cast<std::uint32_t>(fieldX - 1 > 253) |
                static_cast<std::uint32_t>(fieldY - 1 > 253);
    // 47 or 48 bits, the last worth 2^(fieldX + fieldY − 300).
    products[j] = static_cast<std::uint64_t>((x & 0x7fffff) | 0x800000) *
                  ((y & 0x7fffff) | 0x800000);
    lowest[j] = static_cast<int>(fieldX + fieldY) - 300;
    negative[j] = (x ^ y) >> 31;
  }
  int least = lowest[0];
  int most = lowest[0];
  PAVLEX_UNROLL(8)
  for (int j = 1; j < kCount; ++j) {
    least = lowest[j] < least ? lowest[j] : least;
    most = lowest[j] > most ? lowest[j] : most;
  }
  // 48 bits, 12 places of spread, 3 of carries and the sign: 64.
  if (abnormal == 0 && most - least <= 12) {
    std::uint64_t sum = 0;
    PAVLEX_UNROLL(8)
    for (int j = 0; j < kCount; ++j) {
      const std::uint64_t mask = 0 - negative[j];
      sum += ((products[j] << (lowest[j] - least)) ^ mask) - mask;
    }
    if (sum == 0) return SoftwareExtended();  // x − x is +0
    const std::uint64_t sign = 0 - (sum >> 63);
    const std::uint64_t magnitude = (sum ^ sign) - sign;
    const int shift = countLeadingZeros64(magnitude);
    return {static_cast<std::uint32_t>(least + 63 - shift + kBias) |
                (sign != 0 ? kSignBit : 0u),
            magnitude << shift};
  }
  return sumOfProductsOneByOne(a, b, kCount);
}

// The double's bits, and whether its magnitude lies from 2^-126 up to
// 2^128, single's normal range.
inline std::uint64_t SoftwareExtended::bitsInSinglesNormalRange(double nearest,
                                                                bool* inside) {
  std::uint64_t bits;
  std::memcpy(&bits, &nearest, sizeof bits);
  constexpr std::uint64_t kSmallestNormal = std::uint64_t{1023 - 126} << 52;
  constexpr std::uint64_t kBeyondLargest = std::uint64_t{1023 + 128} << 52;
  const std::uint64_t magnitude = bits & ~(std::uint64_t{1} << 63);
  *inside = magnitude - kSmallestNormal < kBeyondLargest - kSmallestNormal;
  return bits;
}

// The exact sum x of a product of two singles (exact in double) and a
// single, rounded first to the format's 64 bits and then to single, is x
// rounded to single directly unless the 64-bit rounding lands on a point
// half way between two singles; and it lands there only if the rounding
// of x to double does too, a half-way point having 25 bits. So where the
// double nearest x is not such a point, and lies in single's normal range
// (where those points are the ones with that bit pattern), the double
// rounded to single is the result; elsewhere the type's own operations
// give it.
inline bool SoftwareExtended::roundsAsSingleDoes(double nearest) {
  bool inside;
  const std::uint64_t bits = bitsInSinglesNormalRange(nearest, &inside);
  // Not the bit below single's last place alone among the 29 double has
  // below it.
  return inside && (bits & 0x1fffffff) != 0x10000000;
}

inline bool SoftwareExtended::roundsThroughDoubleAsSingleDoes(double nearest) {
  bool inside;
  const std::uint64_t bits = bitsInSinglesNormalRange(nearest, &inside);
  // Not 0x0fffffff, 0x10000000 or 0x10000001 in the 29 bits below
  // single's last place.
  return inside && (bits & 0x1fffffff) - 0x0fffffff >= 3;
}

inline float SoftwareExtended::productThroughDouble(std::uint64_t digits,
                                                    SoftwareExtended factor) {
  if (kDoubleRoundsOnce && (digits >> 53) == 0 && factor.isDouble()) {
    const double nearest = static_cast<double>(digits) * factor.toDouble();
    if (roundsThroughDoubleAsSingleDoes(nearest)) {
      return static_cast<float>(nearest);
    }
  }
  return productThroughDoubleOfAny(digits, factor);
}

inline float SoftwareExtended::quotientThroughDouble(std::uint64_t digits,
                                                     SoftwareExtended divisor) {
  if (kDoubleRoundsOnce && (digits >> 53) == 0 && divisor.isDouble()) {
    const double nearest = static_cast<double>(digits) / divisor.toDouble();
    if (roundsThroughDoubleAsSingleDoes(nearest)) {
      return static_cast<float>(nearest);
    }
  }
  return quotientThroughDoubleOfAny(digits, divisor);
}

inline float SoftwareExtended::roundedProductPlus(float a, float b,
                                                  float addend) {
  if (kDoubleRoundsOnce) {
    // Both operations on separate lines, though a fused multiply-add
    // would give the same: the product is exact.
    const double product = static_cast<double>(a) * b;
    const double nearest = product + addend;
    if (roundsAsSingleDoes(nearest)) return static_cast<float>(nearest);
  }
  return productPlusOfAny(a, b, addend);
}

inline float SoftwareExtended::roundedSquarePlus(SoftwareExtended value,
                                                 float addend) {
  // 26 bits and a magnitude from 2^-500 to 2^500: the double's square is
  // exact and normal.
  const bool short26 = (value.significand_ << 26) == 0 &&
                       value.exponentField() - (kBias - 500) < 1000;
  if (kDoubleRoundsOnce && short26) {
    const double exact = value.toDouble();
    const double square = exact * exact;
    const double nearest = square + addend;
    if (roundsAsSingleDoes(nearest)) return static_cast<float>(nearest);
  }
  return squarePlusOfAny(value, addend);
}

inline float SoftwareExtended::roundedSquaredDifferencePlus(float a, float b,
                                                            float addend) {
  if (kDoubleRoundsOnce) {
    std::uint32_t x;
    std::uint32_t y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    const std::uint32_t fieldX = x >> 23 & 0xff;
    const std::uint32_t fieldY = y >> 23 & 0xff;
    // Both normal and within 28 places: the difference has at most 53
    // bits, and is exact in double.
    const std::uint32_t apart =
        fieldX > fieldY ? fieldX - fieldY : fieldY - fieldX;
    if (fieldX - 1 < 254 && fieldY - 1 < 254 && apart <= 28) {
      const double difference = static_cast<double>(a) - b;
      std::uint64_t bits;
      std::memcpy(&bits, &difference, sizeof bits);
      // 26 bits or fewer: the square is exact.
      if ((bits & ((std::uint64_t{1} << 27) - 1)) == 0) {
        const double square = difference * difference;
        const double nearest = square + addend;
        if (roundsAsSingleDoes(nearest)) return static_cast<float>(nearest);
      }
    }
  }
  return squarePlusOfAny(SoftwareExtended(a) - b, addend);
}

inline float SoftwareExtended::roundedSumOfSingles(float a, float addend) {
  if (kDoubleRoundsOnce) {
    const double nearest = static_cast<double>(a) + addend;
    if (roundsAsSingleDoes(nearest)) return static_cast<float>(nearest);
  }
  return sumOfSinglesOfAny(a, addend);
}

}  // namespace pavlex

#endif  // PAVLEX_NUMERIC_SOFTWARE_EXTENDED_H_
