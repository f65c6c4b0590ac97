#include "numeric/software_extended.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace pavlex {
namespace {

static_assert(std::numeric_limits<float>::is_iec559 &&
                  std::numeric_limits<double>::is_iec559,
              "float and double are IEEE binary32 and binary64");

// A finite nonzero value as the arithmetic takes it: the significand with
// its top bit set, and the exponent that goes with it, below 1 for a
// subnormal.
struct Normalized {
  int exponent;
  std::uint64_t significand;
};

}  // namespace

// x87Bits() of a finite nonzero value, normalized.
static Normalized normalized(SoftwareExtended::X87Bits bits) {
  const int field = bits.signAndExponent & 0x7fff;
  if (field != 0) return {field, bits.significand};
  const int shift = countLeadingZeros64(bits.significand);
  return {1 - shift, bits.significand << shift};
}

SoftwareExtended SoftwareExtended::roundedBeyondNormal(bool negative,
                                                       int exponent,
                                                       std::uint64_t high,
                                                       std::uint64_t low) {
  const std::uint32_t sign = negative ? kSignBit : 0u;
  if (exponent >= static_cast<int>(kMaxField)) {
    return {sign | kMaxField, kIntegerBit};
  }
  // A subnormal result: shifted to the exponent field 0's places (those of
  // 2^-16382), the bits shifted out kept as the lowest one of low, and then
  // rounded there once.
  const int shift = 1 - exponent;
  if (shift >= 128) {
    low = static_cast<std::uint64_t>((high | low) != 0);
    high = 0;
  } else if (shift >= 64) {
    const std::uint64_t lost = shift == 64 ? low : low | high << (128 - shift);
    low = (shift == 64 ? high : high >> (shift - 64)) |
          static_cast<std::uint64_t>(lost != 0);
    high = 0;
  } else {
    const std::uint64_t lost = low << (64 - shift);
    low = low >> shift | high << (64 - shift) |
          static_cast<std::uint64_t>(lost != 0);
    high >>= shift;
  }
  high += static_cast<std::uint64_t>(low > kIntegerBit) |
          (static_cast<std::uint64_t>(low == kIntegerBit) & high);
  // Rounded up to 2^63 units the value is the smallest normal, whose field
  // is 1.
  return {sign | static_cast<std::uint32_t>(high >> 63), high};
}

SoftwareExtended SoftwareExtended::propagatedNaN(SoftwareExtended a,
                                                 SoftwareExtended b) {
  // An encoding the hardware refuses, before any NaN.
  if (((a.isNaN() ? a.significand_ : kIntegerBit) &
       (b.isNaN() ? b.significand_ : kIntegerBit) & kIntegerBit) == 0) {
    return defaultNaN();
  }
  if (a.isNaN() && b.isNaN()) {
    // A quiet NaN before a signaling one; of two of a kind, the larger
    // significand; of two equal significands, the positive one.
    const bool aQuiet = (a.significand_ & kQuietBit) != 0;
    const bool bQuiet = (b.significand_ & kQuietBit) != 0;
    if (aQuiet != bQuiet) return aQuiet ? a : b;
    if (a.significand_ != b.significand_) {
      return quieted(a.significand_ > b.significand_ ? a : b);
    }
    return quieted(a.negative() ? b : a);
  }
  return quieted(a.isNaN() ? a : b);
}

SoftwareExtended SoftwareExtended::sumOfAny(SoftwareExtended a,
                                            SoftwareExtended b) {
  if (a.isNaN() || b.isNaN()) return propagatedNaN(a, b);
  if (a.exponentField() == kMaxField) {
    const bool opposite =
        b.exponentField() == kMaxField && a.negative() != b.negative();
    return opposite ? defaultNaN() : a;
  }
  if (b.exponentField() == kMaxField) return b;
  if (a.significand_ == 0) {
    // -0 only from two of them.
    if (b.significand_ == 0) {
      return {a.signAndExponent_ & b.signAndExponent_, 0};
    }
    return b;
  }
  if (b.significand_ == 0) return a;
  const Normalized x = normalized(a.x87Bits());
  const Normalized y = normalized(b.x87Bits());
  return sumOfNormalized(a.negative(), x.exponent, x.significand, b.negative(),
                         y.exponent, y.significand);
}

SoftwareExtended SoftwareExtended::differenceOfAny(SoftwareExtended a,
                                                   SoftwareExtended b) {
  // A NaN as it is, not with its sign changed.
  if (a.isNaN() || b.isNaN()) return propagatedNaN(a, b);
  return sumOfAny(a, -b);
}

SoftwareExtended SoftwareExtended::productOfAny(SoftwareExtended a,
                                                SoftwareExtended b) {
  if (a.isNaN() || b.isNaN()) return propagatedNaN(a, b);
  const std::uint32_t sign =
      (a.signAndExponent_ ^ b.signAndExponent_) & kSignBit;
  const bool infinite =
      a.exponentField() == kMaxField || b.exponentField() == kMaxField;
  const bool zero = a.significand_ == 0 || b.significand_ == 0;
  if (infinite) {
    return zero ? defaultNaN()
                : SoftwareExtended(sign | kMaxField, kIntegerBit);
  }
  if (zero) return {sign, 0};
  const Normalized x = normalized(a.x87Bits());
  const Normalized y = normalized(b.x87Bits());
  return productOfNormalized(sign != 0, x.exponent, x.significand, y.exponent,
                             y.significand);
}

SoftwareExtended SoftwareExtended::quotientOfAny(SoftwareExtended a,
                                                 SoftwareExtended b) {
  if (a.isNaN() || b.isNaN()) return propagatedNaN(a, b);
  const std::uint32_t sign =
      (a.signAndExponent_ ^ b.signAndExponent_) & kSignBit;
  const SoftwareExtended infinity(sign | kMaxField, kIntegerBit);
  const SoftwareExtended zero(sign, 0);
  const bool aInfinite = a.exponentField() == kMaxField;
  const bool bInfinite = b.exponentField() == kMaxField;
  if (aInfinite) return bInfinite ? defaultNaN() : infinity;
  if (bInfinite) return zero;
  if (b.significand_ == 0) return a.significand_ == 0 ? defaultNaN() : infinity;
  if (a.significand_ == 0) return zero;
  const Normalized x = normalized(a.x87Bits());
  const Normalized y = normalized(b.x87Bits());
  return quotientOfNormalized(sign != 0, x.exponent, x.significand, y.exponent,
                              y.significand);
}

int SoftwareExtended::compare(SoftwareExtended a, SoftwareExtended b) {
  if (a.isNaN() || b.isNaN()) return kUnordered;
  if (a.significand_ == 0 && b.significand_ == 0) return 0;
  if (a.negative() != b.negative()) return a.negative() ? -1 : 1;
  // Of one sign the encodings order as the magnitudes do: the field, then
  // the significand (a subnormal's field is 0, an infinity's the largest).
  int order = 0;
  if (a.exponentField() != b.exponentField()) {
    order = a.exponentField() < b.exponentField() ? -1 : 1;
  } else if (a.significand_ != b.significand_) {
    order = a.significand_ < b.significand_ ? -1 : 1;
  }
  return a.negative() ? -order : order;
}

SoftwareExtended SoftwareExtended::scaledByPowerOfTwo(int power) const {
  if (isNaN()) return quieted(*this);
  if (exponentField() == kMaxField || significand_ == 0) return *this;
  const Normalized x = normalized(x87Bits());
  // Beyond these bounds every result is an infinity or a zero already.
  constexpr int kBound = 1 << 20;
  const int bounded = power > kBound    ? kBound
                      : power < -kBound ? -kBound
                                        : power;
  return rounded(negative(), x.exponent + bounded, x.significand, 0);
}

namespace {

constexpr std::uint64_t kIntegerBitOfRoot = std::uint64_t{1} << 63;

// The root of high · 2^64 + low, which is at least 2^126, rounded down,
// and its remainder (at most twice the root).
struct Root {
  std::uint64_t root;
  std::uint64_t remainderHigh;
  std::uint64_t remainderLow;
};

// An unsigned 128-bit value in two words, for the few steps of the root.
struct Wide {
  std::uint64_t high;
  std::uint64_t low;
};

Wide squareOf(std::uint64_t value) {
  const Product128 square = multiplyFull(value, value);
  return {square.high(), square.low()};
}

bool isBelow(Wide a, Wide b) {
  return a.high < b.high || (a.high == b.high && a.low < b.low);
}

Wide difference(Wide a, Wide b) {  // a >= b
  return {a.high - b.high - static_cast<std::uint64_t>(a.low < b.low),
          a.low - b.low};
}

// From the double's root of the radicand's top word, good to about 2^12
// units: one step of Newton's method on the remainder, which the 128/64
// division takes (the remainder's top word is far below the root), and
// then a unit up or down while the square says so. Any estimate would do,
// however the double is computed: the steps after it make the root exact.
Root integerSquareRoot(std::uint64_t high, std::uint64_t low) {
  const Wide radicand = {high, low};
  const double estimate = std::sqrt(static_cast<double>(high)) * 4294967296.0;
  std::uint64_t root = estimate >= 18446744073709551615.0
                           ? ~std::uint64_t{0}
                           : static_cast<std::uint64_t>(estimate);
  if (root < kIntegerBitOfRoot) root = kIntegerBitOfRoot;
  // root + (radicand − root²) / (2 · root), the remainder of either sign.
  const Wide square = squareOf(root);
  const bool above = isBelow(radicand, square);
  const Wide remainder =
      above ? difference(square, radicand) : difference(radicand, square);
  if (remainder.high < root) {
    const std::uint64_t step =
        divideFull(remainder.high, remainder.low, root).quotient / 2;
    root = above ? root - step
                 : (root + step < root ? ~std::uint64_t{0} : root + step);
  }
  while (isBelow(radicand, squareOf(root))) --root;
  while (root != ~std::uint64_t{0} && !isBelow(radicand, squareOf(root + 1))) {
    ++root;
  }
  const Wide rest = difference(radicand, squareOf(root));
  return {root, rest.high, rest.low};
}

}  // namespace

SoftwareExtended SoftwareExtended::squareRoot() const {
  if (isNaN()) return quieted(*this);
  if (significand_ == 0) return *this;
  if (negative()) return defaultNaN();
  if (exponentField() == kMaxField) return *this;
  const Normalized x = normalized(x87Bits());
  // The value is m · 2^(e − 63), e its unbiased exponent: as N · 2^(2j)
  // with N = m · 2^63 or m · 2^64, whichever makes the power even, the
  // root is √N · 2^j with √N between 2^63 and 2^64.
  const int e = x.exponent - kBias;
  const bool odd = (e & 1) != 0;
  const Root root =
      odd ? integerSquareRoot(x.significand, 0)
          : integerSquareRoot(x.significand >> 1, x.significand << 63);
  const int j = (e - (odd ? 127 : 126)) / 2;
  // The root is never half way between two integers: beyond the remainder
  // is a root of an integer, the half unit above is there when the
  // remainder exceeds the root.
  const bool aboveHalf =
      root.remainderHigh != 0 || root.remainderLow > root.root;
  const bool inexact = (root.remainderHigh | root.remainderLow) != 0;
  const std::uint64_t low = static_cast<std::uint64_t>(aboveHalf) << 63 |
                            static_cast<std::uint64_t>(inexact);
  return rounded(false, j + kBias + 63, root.root, low);
}

SoftwareExtended SoftwareExtended::fromSpecialFloat(std::uint32_t bits) {
  const std::uint32_t sign = bits >> 16 & kSignBit;
  const std::uint32_t fraction = bits & 0x7fffff;
  if ((bits & 0x7f800000) == 0) {
    if (fraction == 0) return {sign, 0};
    return exactly(sign != 0, fraction, -149);
  }
  if (fraction == 0) return {sign | kMaxField, kIntegerBit};
  return {sign | kMaxField,
          kIntegerBit | kQuietBit | static_cast<std::uint64_t>(fraction) << 40};
}

SoftwareExtended SoftwareExtended::fromSpecialDouble(std::uint64_t bits) {
  const std::uint32_t sign = static_cast<std::uint32_t>(bits >> 48) & kSignBit;
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if ((bits & 0x7ff0000000000000) == 0) {
    if (fraction == 0) return {sign, 0};
    return exactly(sign != 0, fraction, -1074);
  }
  if (fraction == 0) return {sign | kMaxField, kIntegerBit};
  return {sign | kMaxField, kIntegerBit | kQuietBit | fraction << 11};
}

SoftwareExtended SoftwareExtended::fromX87Bits(X87Bits bits) {
  const std::uint32_t signAndExponent = bits.signAndExponent;
  const bool integerBit = (bits.significand & kIntegerBit) != 0;
  if ((signAndExponent & kMaxField) == 0) {
    // A pseudo-denormal has the value of the normal with the field 1.
    return {signAndExponent | (integerBit ? 1u : 0u), bits.significand};
  }
  if (!integerBit) return {kSignBit | kMaxField, 0};
  return {signAndExponent, bits.significand};
}

float SoftwareExtended::productPlusOfAny(float a, float b, float addend) {
  return (SoftwareExtended(a) * b + addend).toFloat();
}

float SoftwareExtended::squarePlusOfAny(SoftwareExtended value, float addend) {
  return (value * value + addend).toFloat();
}

float SoftwareExtended::sumOfSinglesOfAny(float a, float addend) {
  return (SoftwareExtended(a) + addend).toFloat();
}

SoftwareExtended SoftwareExtended::sumOfProductsOneByOne(const float* a,
                                                         const float* b,
                                                         int count) {
  SoftwareExtended sum = SoftwareExtended(a[0]) * b[0];
  for (int j = 1; j < count; ++j) sum = sum + SoftwareExtended(a[j]) * b[j];
  return sum;
}

float SoftwareExtended::productThroughDoubleOfAny(std::uint64_t digits,
                                                  SoftwareExtended factor) {
  return static_cast<float>((fromUnsigned64(digits) * factor).toDouble());
}

float SoftwareExtended::quotientThroughDoubleOfAny(std::uint64_t digits,
                                                   SoftwareExtended divisor) {
  return static_cast<float>((fromUnsigned64(digits) / divisor).toDouble());
}

float SoftwareExtended::floatOfAny() const {
  const auto bits = static_cast<std::uint32_t>(roundedBits<23, 8>());
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

double SoftwareExtended::doubleOfAny() const {
  const std::uint64_t bits = roundedBits<52, 11>();
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Straight from the 64-bit significand: the bits below the format's last
// place (that of its smallest subnormal, for a value below its smallest
// normal) decide the one rounding.
template <int kFractionBits, int kExponentBits>
std::uint64_t SoftwareExtended::roundedBits() const {
  constexpr int kFormatBias = (1 << (kExponentBits - 1)) - 1;
  constexpr int kLargestBiased = (1 << (kExponentBits - 1)) * 2 - 2;
  constexpr std::uint64_t kInfinity =
      static_cast<std::uint64_t>(kLargestBiased + 1) << kFractionBits;
  constexpr std::uint64_t kFraction = (std::uint64_t{1} << kFractionBits) - 1;
  const std::uint64_t sign =
      negative() ? std::uint64_t{1} << (kFractionBits + kExponentBits) : 0;
  if (isNaN()) {
    // The payload's high bits, made quiet; an encoding the hardware
    // refuses gives the default NaN, negative.
    const std::uint64_t quiet = std::uint64_t{1} << (kFractionBits - 1);
    if ((significand_ & kIntegerBit) == 0) {
      return std::uint64_t{1} << (kFractionBits + kExponentBits) | kInfinity |
             quiet;
    }
    return sign | kInfinity | quiet |
           (significand_ >> (63 - kFractionBits) & kFraction);
  }
  if (exponentField() == kMaxField) return sign | kInfinity;
  if (significand_ == 0) return sign;
  const Normalized x = normalized(x87Bits());
  // The value is significand · 2^(e − 63), e its unbiased exponent; the
  // format keeps whole units of 2^unit.
  const int e = x.exponent - kBias;
  const int unit = (e > 1 - kFormatBias ? e : 1 - kFormatBias) - kFractionBits;
  const int dropped = unit - (e - 63);
  // Below half the smallest subnormal.
  if (dropped > 64) return sign;
  const std::uint64_t significand = x.significand;
  const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
  std::uint64_t units = dropped == 64 ? 0 : significand >> dropped;
  const std::uint64_t rest =
      dropped == 64 ? significand : significand & ((half << 1) - 1);
  // To nearest, a tie to even; without branches, as the bits are random.
  units += static_cast<std::uint64_t>(rest > half) |
           (static_cast<std::uint64_t>(rest == half) & units);
  int biased = unit + kFractionBits + kFormatBias;
  if ((units >> (kFractionBits + 1)) != 0) {  // up to the next binade
    units >>= 1;
    ++biased;
  }
  if ((units >> kFractionBits) == 0) biased = 0;  // a subnormal
  if (biased > kLargestBiased) return sign | kInfinity;
  return sign | static_cast<std::uint64_t>(biased) << kFractionBits |
         (units & kFraction);
}

}  // namespace pavlex
