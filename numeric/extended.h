// The arithmetic of the program: every real is stored in single precision,
// every assignment is evaluated with a 64-bit significand and rounded once
// when it is stored. Faults are found by the three checked operations below,
// at the operation that causes them and before its result is stored.
//
// This header is the only way to the evaluation format. Outside numeric/ an
// Extended value is made implicitly from a float, a double or a
// std::int32_t (exactly), combined with binary + - * and unary -, compared,
// and otherwise handed only to the functions declared here: there is no
// division but divide, no square root but squareRoot, no conversion but
// storeSingle (or roundedToSingle, checked by isStorable) and
// roundedToDouble.
#ifndef PAVLEX_NUMERIC_EXTENDED_H_
#define PAVLEX_NUMERIC_EXTENDED_H_

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "numeric/machine.h"

#if PAVLEX_SOFTWARE_EXTENDED
#include "numeric/software_extended.h"
#endif

namespace pavlex {

// The evaluation format. Promote every operand of an assignment to it
// (Extended(a) * b), never compute in float.
//
// Where long double is the x87 extended format the hardware computes it.
// Elsewhere, or when the build asks for it to test it, the software type
// does, with the same bits. The build chooses (PAVLEX_SOFTWARE_EXTENDED);
// nothing outside numeric/ reads differently either way.
#if PAVLEX_SOFTWARE_EXTENDED
using Extended = SoftwareExtended;
#else
using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64,
              "the printed digits depend on a 64-bit significand: "
              "long double must be the x87 extended format, or the build "
              "the software one (PAVLEX_SOFTWARE_EXTENDED)");
#endif
static_assert(std::numeric_limits<float>::is_iec559 &&
                  std::numeric_limits<float>::digits == 24,
              "reals are stored as IEEE binary32");

// The value of a 64-bit unsigned integer, exactly: the significand holds
// all its bits.
inline Extended fromUnsigned64(std::uint64_t value) {
#if PAVLEX_SOFTWARE_EXTENDED
  return Extended::fromUnsigned64(value);
#else
  return static_cast<Extended>(value);
#endif
}

// magnitude * 2^power, exactly: the value must be a normal number. At
// compile time too, for tables of constants.
constexpr Extended exactlyScaled(std::uint64_t magnitude, int power) {
#if PAVLEX_SOFTWARE_EXTENDED
  return Extended::fromScaledUnsigned64(magnitude, power);
#else
  // Each step is exact: a power of two times a number of 64 bits.
  Extended value = static_cast<Extended>(magnitude);
  for (; power >= 32; power -= 32) value *= 4294967296.0L;
  for (; power > 0; --power) value *= 2;
  for (; power <= -32; power += 32) value /= 4294967296.0L;
  for (; power < 0; ++power) value /= 2;
  return value;
#endif
}

// value * 2^exponent; exact while the result stays a normal number.
inline Extended scaledByPowerOfTwo(Extended value, int exponent) {
#if PAVLEX_SOFTWARE_EXTENDED
  return value.scaledByPowerOfTwo(exponent);
#else
  return std::ldexp(value, exponent);
#endif
}

// value rounded once to the nearest double, ties to even. A real read from
// a data file is stored as this double rounded to single: the two roundings
// are how the program reads reals.
inline double roundedToDouble(Extended value) {
#if PAVLEX_SOFTWARE_EXTENDED
  return value.toDouble();
#else
  return static_cast<double>(value);
#endif
}

// The stops of the operations below, out of line: they are rare, and
// the operations themselves are in every assignment of the hot loops.
[[noreturn]] void stopStore(Extended value);
[[noreturn]] void stopDivision(Extended numerator);

// value rounded once to single precision, as storeSingle rounds it, for
// code that checks isStorable itself and leaves the stop to storeSingle.
inline float roundedToSingle(Extended value) {
#if PAVLEX_SOFTWARE_EXTENDED
  return value.toFloat();
#else
  return static_cast<float>(value);
#endif
}

// Whether storeSingle keeps a value so rounded: a finite single.
inline bool isStorable(float rounded) { return std::fabs(rounded) <= FLT_MAX; }

// Rounds an evaluated value to single precision for storing it; a rounded
// magnitude beyond the largest single is the overflow fault (M6104).
inline float storeSingle(Extended value) {
  const float stored = roundedToSingle(value);
  if (!isStorable(stored)) stopStore(value);
  return stored;
}

// numerator / denominator in Extended; a zero denominator is the
// division-by-zero fault (M6103), or the invalid operation (M6101) when the
// numerator is zero too.
inline Extended divide(Extended numerator, Extended denominator) {
  if (denominator == 0) stopDivision(numerator);
  return numerator / denominator;
}

// Extended(a[0]) * b[0] + Extended(a[1]) * b[1] + ... added from left to
// right (2 to 8 products of singles, each exact): a row's fitted value or
// residual, which the software type takes in one step where it can.
template <int kCount>
inline Extended sumOfProducts(const float (&a)[kCount],
                              const float (&b)[kCount]) {
#if PAVLEX_SOFTWARE_EXTENDED
  return Extended::sumOfProducts(a, b);
#else
  Extended sum = Extended(a[0]) * b[0];
  PAVLEX_UNROLL(6)
  for (int j = 1; j < kCount; ++j) sum = sum + Extended(a[j]) * b[j];
  return sum;
#endif
}

// roundedToDouble(fromUnsigned64(digits) * factor) rounded on to single,
// and the same of divide(fromUnsigned64(digits), divisor): how a real is
// read, its digits scaled by a power of ten. The software type takes a
// shorter way to the same single where it can; divisor is not zero.
inline float productThroughDouble(std::uint64_t digits, Extended factor) {
#if PAVLEX_SOFTWARE_EXTENDED
  return Extended::productThroughDouble(digits, factor);
#else
  return static_cast<float>(roundedToDouble(fromUnsigned64(digits) * factor));
#endif
}

inline float quotientThroughDouble(std::uint64_t digits, Extended divisor) {
#if PAVLEX_SOFTWARE_EXTENDED
  return Extended::quotientThroughDouble(digits, divisor);
#else
  return static_cast<float>(
      roundedToDouble(divide(fromUnsigned64(digits), divisor)));
#endif
}

// The square root taken in Extended. Zero of either sign and magnitudes
// below the smallest normal give 0; a negative argument is the math stop
// M6201.
Extended squareRoot(Extended value);

}  // namespace pavlex

#endif  // PAVLEX_NUMERIC_EXTENDED_H_
