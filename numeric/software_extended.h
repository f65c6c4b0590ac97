// A real in the x87 extended format computed in software: a 64-bit
// significand, the format's exponent range with its subnormals, every
// result rounded once to nearest with ties to even, NaN and infinities as
// the hardware gives them. It is the evaluation type where long double is
// some other format, and gives the same bits as the x87 hardware does.
//
// The arithmetic is GNU MPFR's, through its custom interface over the
// significand kept inside the value: a value is plain data (it copies
// bitwise and holds no pointer), and operations allocate nothing. (MPFR
// takes a temporary for the second rounding of a subnormal result, below
// 2^-16382: no value of this program comes near that.)
#ifndef PAVLEX_NUMERIC_SOFTWARE_EXTENDED_H_
#define PAVLEX_NUMERIC_SOFTWARE_EXTENDED_H_

#include <cstdint>
#include <cstring>
#include <type_traits>

#include <mpfr.h>

#include "numeric/machine.h"

namespace pavlex {

class SoftwareExtended {
 public:
  // The value in the x87 layout: the sign and the biased 15-bit exponent,
  // and the 64-bit significand with its explicit integer bit. For tests
  // and diagnostics, which compare results with the hardware's bit for bit.
  struct X87Bits {
    std::uint16_t signAndExponent = 0;
    std::uint64_t significand = 0;
  };

  // +0.
  SoftwareExtended() = default;

  // Exact: every float, double and 32-bit integer is an extended value.
  // Implicit, so that code reads SoftwareExtended(a) * b with b a float.
  SoftwareExtended(float value)  // NOLINT(google-explicit-constructor)
      : SoftwareExtended(static_cast<double>(value)) {}
  SoftwareExtended(double value);        // NOLINT(google-explicit-constructor)
  SoftwareExtended(std::int32_t value);  // NOLINT(google-explicit-constructor)

  // Exact as well; named, so that no other integer type converts silently.
  static constexpr SoftwareExtended fromUnsigned64(std::uint64_t value);
  // magnitude · 2^power, exactly: the value must lie in the normal range.
  // At compile time too, for tables of constants.
  static constexpr SoftwareExtended fromScaledUnsigned64(std::uint64_t magnitude,
                                                         int power);

  // The value with the x87 bits given. Encodings the hardware refuses as
  // operands (an exponent above zero without the integer bit, a NaN or
  // infinity without it) give NaN; a zero exponent with the integer bit
  // set has the value the hardware reads in it.
  static SoftwareExtended fromX87Bits(X87Bits bits);
  // Every NaN gives the hardware's default NaN: the program only ever
  // asks whether a value is NaN, never which one it is.
  X87Bits x87Bits() const;

  // value · 2^power, rounded once (it is exact unless the result leaves
  // the normal range).
  SoftwareExtended scaledByPowerOfTwo(int power) const;

  // The square root, correctly rounded: −0 for −0, NaN for a negative
  // argument.
  SoftwareExtended squareRoot() const;

  // The value rounded once to single and to double precision, to an
  // infinity beyond the largest finite one.
  float toFloat() const;
  double toDouble() const;

  bool isNaN() const { return kindOf(kind_) == MPFR_NAN_KIND; }
  bool isInfinite() const { return kindOf(kind_) == MPFR_INF_KIND; }
  // |value| < 2^-16382, the smallest normal: zeros and subnormals.
  bool isBelowSmallestNormal() const;

  friend SoftwareExtended operator+(SoftwareExtended a, SoftwareExtended b);
  friend SoftwareExtended operator-(SoftwareExtended a, SoftwareExtended b);
  friend SoftwareExtended operator*(SoftwareExtended a, SoftwareExtended b);
  friend SoftwareExtended operator/(SoftwareExtended a, SoftwareExtended b);
  friend SoftwareExtended operator-(SoftwareExtended a) {
    a.kind_ = -a.kind_;
    return a;
  }

  // As IEEE comparisons are: false whenever an operand is NaN (but !=,
  // which is true), and −0 equals +0.
  friend bool operator==(SoftwareExtended a, SoftwareExtended b);
  friend bool operator!=(SoftwareExtended a, SoftwareExtended b) {
    return !(a == b);
  }
  friend bool operator<(SoftwareExtended a, SoftwareExtended b);
  friend bool operator<=(SoftwareExtended a, SoftwareExtended b);
  friend bool operator>(SoftwareExtended a, SoftwareExtended b) {
    return b < a;
  }
  friend bool operator>=(SoftwareExtended a, SoftwareExtended b) {
    return b <= a;
  }

 private:
  static_assert(GMP_NAIL_BITS == 0 &&
                    (GMP_NUMB_BITS == 32 || GMP_NUMB_BITS == 64),
                "the significand is kept in whole 32- or 64-bit limbs");
  static constexpr int kLimbs = 64 / GMP_NUMB_BITS;

  class Operand;
  class Result;

  // a op b by the MPFR operation given, rounded as the format rounds.
  template <int (*operation)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t)>
  static SoftwareExtended binary(SoftwareExtended a, SoftwareExtended b);

  static constexpr int kindOf(int signedKind) {
    return signedKind < 0 ? -signedKind : signedKind;
  }
  // magnitude · 2^power with the sign given; magnitude is nonzero and the
  // value lies in the extended range.
  constexpr void setExact(bool negative, std::uint64_t magnitude, int power);
  std::uint64_t significand64() const;
  // The value rounded to an IEEE binary format with the field widths
  // given, as that format's bits.
  template <int kFractionBits, int kExponentBits>
  std::uint64_t roundedBits() const;

  // MPFR's representation: the kind (regular, zero, infinity or NaN) with
  // the value's sign, and for a regular value the significand, its most
  // significant bit set, read as a fraction in [1/2, 1) and scaled by
  // 2^exponent_.
  mp_limb_t significand_[kLimbs] = {};
  std::int32_t exponent_ = 0;
  std::int32_t kind_ = MPFR_ZERO_KIND;
};

static_assert(std::is_trivially_copyable<SoftwareExtended>::value,
              "a value copies bitwise");

inline SoftwareExtended::SoftwareExtended(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const bool negative = (bits >> 63) != 0;
  const int biasedExponent = static_cast<int>((bits >> 52) & 0x7ff);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (biasedExponent == 0x7ff) {
    kind_ = fraction != 0 ? MPFR_NAN_KIND
                          : (negative ? -MPFR_INF_KIND : MPFR_INF_KIND);
  } else if (biasedExponent == 0 && fraction == 0) {
    kind_ = negative ? -MPFR_ZERO_KIND : MPFR_ZERO_KIND;
  } else if (biasedExponent == 0) {
    setExact(negative, fraction, -1074);
  } else {
    setExact(negative, fraction | std::uint64_t{1} << 52,
             biasedExponent - 1075);
  }
}

inline SoftwareExtended::SoftwareExtended(std::int32_t value) {
  if (value != 0) {
    const std::int64_t wide = value;
    setExact(value < 0, static_cast<std::uint64_t>(wide < 0 ? -wide : wide), 0);
  }
}

constexpr SoftwareExtended SoftwareExtended::fromUnsigned64(
    std::uint64_t value) {
  SoftwareExtended result;
  if (value != 0) result.setExact(false, value, 0);
  return result;
}

constexpr SoftwareExtended SoftwareExtended::fromScaledUnsigned64(
    std::uint64_t magnitude, int power) {
  SoftwareExtended result;
  if (magnitude != 0) result.setExact(false, magnitude, power);
  return result;
}

constexpr void SoftwareExtended::setExact(bool negative,
                                          std::uint64_t magnitude, int power) {
  const int shift = countLeadingZeros64(magnitude);
  const std::uint64_t normalized = magnitude << shift;
  for (int i = 0; i < kLimbs; ++i) {
    significand_[i] = static_cast<mp_limb_t>(normalized >> (GMP_NUMB_BITS * i));
  }
  exponent_ = power + 64 - shift;
  kind_ = negative ? -MPFR_REGULAR_KIND : MPFR_REGULAR_KIND;
}

}  // namespace pavlex

#endif  // PAVLEX_NUMERIC_SOFTWARE_EXTENDED_H_
