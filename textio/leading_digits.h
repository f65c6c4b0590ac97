// The leading significant digits of a single-precision value, exactly as
// its decimal expansion has them, truncated: what every numeric field is
// built from. Two algorithms make them: straight from the value's binary
// significand with one full product, for the magnitudes where that product
// holds them (all but the smallest and the largest), and from the
// expansion written out in full for every value. leadingDigits chooses
// between them, in this one place.
#ifndef PAVLEX_TEXTIO_LEADING_DIGITS_H_
#define PAVLEX_TEXTIO_LEADING_DIGITS_H_

#include <cmath>
#include <cstdint>
#include <cstring>

#include "numeric/machine.h"

namespace pavlex {

// value = ±0.D1D2...Dcount... × 10^exponent with D1 ≠ 0, and digits the
// integer D1D2...Dcount; 0 with the exponent 0 for a zero.
struct LeadingDigits {
  std::uint32_t digits;
  int exponent;
};

// The most digits a field takes: the seven of a single's it shows at most,
// and the one after them that decides their rounding.
constexpr int kMostLeadingDigits = 8;

// 10^q for q = 0 ... 19, the powers that fit into 64 bits.
inline constexpr std::uint64_t kPowersOfTen64[20] = {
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
    10000000000000000000u,
};

namespace leading_digits {

// floor(log10(2^b)) for the binary exponents of singles: 78913 / 2^18 is
// log10(2) to within 8e-7, close enough to give the floor exactly for
// every b from -300 to 300.
constexpr int floorLog10OfPowerOfTwo(int b) {
  return b >= 0 ? (b * 78913) >> 18 : -((-b * 78913 + 262143) >> 18);
}

// The first `count` digits (1 <= count <= kMostLeadingDigits) of a
// positive normal single from its integer significand m and binary
// exponent e (value = m × 2^e): t = floor(m × 2^e × 10^s) for the s that
// leaves count or count + 1 digits, one full product by a power of ten and
// a shift (or, for values of 10^count and more, one division of the
// integer value). Returns false for the magnitudes this does not cover:
// below about 10^(count - 20), subnormals included, and from 2^64 on.
inline bool fromSignificand(float magnitude, int count,
                            LeadingDigits* leading) {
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
  leading->digits = static_cast<std::uint32_t>(t);
  leading->exponent = exponent;
  return true;
}

// The same digits, for every finite nonzero magnitude, from its exact
// decimal expansion.
LeadingDigits fromExpansion(float magnitude, int count);

}  // namespace leading_digits

// The first `count` significant digits of `value` (1 <= count <=
// kMostLeadingDigits), truncated.
inline LeadingDigits leadingDigits(float value, int count) {
  const float magnitude = std::fabs(value);
  if (magnitude == 0) return {0, 0};
  LeadingDigits leading;
  if (leading_digits::fromSignificand(magnitude, count, &leading)) {
    return leading;
  }
  return leading_digits::fromExpansion(magnitude, count);
}

}  // namespace pavlex

#endif  // PAVLEX_TEXTIO_LEADING_DIGITS_H_
