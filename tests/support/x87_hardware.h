// The x87 unit as the tests of the software Extended see it: whether the
// build has one (long double in its 80-bit format on x86), and an
// encoding's value in it and back, bit for bit. The unit test and the fuzz
// target compare the software type's results with the hardware's through
// these.
#ifndef PAVLEX_TESTS_SUPPORT_X87_HARDWARE_H_
#define PAVLEX_TESTS_SUPPORT_X87_HARDWARE_H_

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "numeric/software_extended.h"

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
#define PAVLEX_X87_HARDWARE 1
#else
#define PAVLEX_X87_HARDWARE 0
#endif

namespace pavlex::testing_x87 {

inline std::uint32_t bitsOf(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

inline std::uint64_t bitsOf(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

#if PAVLEX_X87_HARDWARE
// The hardware's value of an encoding, read back from memory so that no
// result is folded at compile time.
inline long double hardware(SoftwareExtended::X87Bits bits) {
  long double value = 0;
  std::memcpy(&value, &bits.significand, sizeof bits.significand);
  std::memcpy(reinterpret_cast<unsigned char*>(&value) + 8,
              &bits.signAndExponent, sizeof bits.signAndExponent);
  const volatile long double opaque = value;
  return opaque;
}

inline SoftwareExtended::X87Bits bitsOf(long double value) {
  SoftwareExtended::X87Bits bits;
  std::memcpy(&bits.significand, &value, sizeof bits.significand);
  std::memcpy(&bits.signAndExponent,
              reinterpret_cast<const unsigned char*>(&value) + 8,
              sizeof bits.signAndExponent);
  return bits;
}

// x * 2^power as the unit's scaling gives it. The C library's ldexp is the
// reference, but some (mingw-w64's) hand a NaN back as it is, where the
// unit's arithmetic quiets a signalling one: a NaN takes the unit's path.
inline long double hardwareScaled(long double x, int power) {
  if (std::isnan(x)) return x + x;
  return std::ldexp(x, power);
}
#endif

}  // namespace pavlex::testing_x87

#endif  // PAVLEX_TESTS_SUPPORT_X87_HARDWARE_H_
