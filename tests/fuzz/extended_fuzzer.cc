// Compares the software Extended with the x87 unit, bit for bit, on the
// operands the input's bytes make: every operation, rounding and
// comparison of two extended values, and the steps the rows take in one
// (on singles the bytes make too). Where long double is not the x87
// format, the steps in one are compared with the operations they stand
// for. A difference aborts with both results.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "numeric/software_extended.h"
#include "tests/support/x87_hardware.h"

namespace {

using pavlex::SoftwareExtended;
using Bits = SoftwareExtended::X87Bits;

// The input read in order; past its end, zeros.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size)
      : data_(data), size_(size) {}

  template <typename T>
  T next() {
    unsigned char bytes[sizeof(T)] = {};
    for (unsigned char& byte : bytes) {
      if (used_ < size_) byte = data_[used_++];
    }
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t used_ = 0;
};

template <typename Word>
void expectSame(const char* what, Word actual, Word expected) {
  if (actual == expected) return;
  std::fprintf(stderr, "%s: 0x%llx where 0x%llx is expected\n", what,
               static_cast<unsigned long long>(actual),
               static_cast<unsigned long long>(expected));
  std::abort();
}

void expectSame(const char* what, Bits actual, Bits expected) {
  expectSame(what, actual.significand, expected.significand);
  expectSame(what, actual.signAndExponent, expected.signAndExponent);
}

using pavlex::testing_x87::bitsOf;

#if PAVLEX_X87_HARDWARE
using pavlex::testing_x87::hardware;
using pavlex::testing_x87::hardwareScaled;

// What the hardware reads an encoding as: the software type's own reading
// is checked by its unit test, and an operation on an encoding the
// hardware refuses gives its default NaN in both.
void compareWithHardware(Bits a, Bits b, int power) {
  const SoftwareExtended x = SoftwareExtended::fromX87Bits(a);
  const SoftwareExtended y = SoftwareExtended::fromX87Bits(b);
  const long double hx = hardware(a);
  const long double hy = hardware(b);
  expectSame("a + b", (x + y).x87Bits(), bitsOf(hx + hy));
  expectSame("a - b", (x - y).x87Bits(), bitsOf(hx - hy));
  expectSame("a * b", (x * y).x87Bits(), bitsOf(hx * hy));
  expectSame("a / b", (x / y).x87Bits(), bitsOf(hx / hy));
  expectSame("sqrt a", x.squareRoot().x87Bits(), bitsOf(std::sqrt(hx)));
  // The library's scaling reads the encoding's fields itself: only the
  // encodings the type keeps as they are, and not those the hardware
  // refuses.
  const Bits kept = x.x87Bits();
  const bool refused =
      (a.signAndExponent & 0x7fff) != 0 && (a.significand >> 63) == 0;
  if (kept.significand == a.significand &&
      kept.signAndExponent == a.signAndExponent && !refused) {
    expectSame("a * 2^power", x.scaledByPowerOfTwo(power).x87Bits(),
               bitsOf(hardwareScaled(hx, power)));
  }
  expectSame("float(a)", bitsOf(x.toFloat()), bitsOf(static_cast<float>(hx)));
  expectSame("double(a)", bitsOf(x.toDouble()),
             bitsOf(static_cast<double>(hx)));
  expectSame("a < b", x < y, hx < hy);
  expectSame("a <= b", x <= y, hx <= hy);
  expectSame("a == b", x == y, hx == hy);
}
#endif

// The steps in one against the operations, and against the hardware; not
// with NaN singles, whose NaN the hardware chooses by how the compiler
// hands them over.
void compareRowSteps(float a, float b, float s, SoftwareExtended value,
                     const float (&as)[4], const float (&bs)[4],
                     std::uint64_t digits) {
  const SoftwareExtended x(a);
  const SoftwareExtended y(b);
  const std::uint32_t productPlus =
      bitsOf(SoftwareExtended::roundedProductPlus(a, b, s));
  const std::uint32_t singlesSum =
      bitsOf(SoftwareExtended::roundedSumOfSingles(a, s));
  const std::uint32_t squarePlus =
      bitsOf(SoftwareExtended::roundedSquarePlus(value, s));
  const Bits products = SoftwareExtended::sumOfProducts(as, bs).x87Bits();
  const std::uint32_t product =
      bitsOf(SoftwareExtended::productThroughDouble(digits, value));
  const std::uint32_t quotient =
      bitsOf(SoftwareExtended::quotientThroughDouble(digits, value));
  SoftwareExtended sum = SoftwareExtended(as[0]) * bs[0];
  for (int j = 1; j < 4; ++j) sum = sum + SoftwareExtended(as[j]) * bs[j];
  const SoftwareExtended exactDigits = SoftwareExtended::fromUnsigned64(digits);
  expectSame("a * b + s", productPlus, bitsOf((x * y + s).toFloat()));
  expectSame("a + s", singlesSum, bitsOf((x + s).toFloat()));
  expectSame("value^2 + s", squarePlus, bitsOf((value * value + s).toFloat()));
  expectSame("sum of products", products, sum.x87Bits());
  expectSame("digits * value", product,
             bitsOf(static_cast<float>((exactDigits * value).toDouble())));
  expectSame("digits / value", quotient,
             bitsOf(static_cast<float>((exactDigits / value).toDouble())));
#if PAVLEX_X87_HARDWARE
  bool nan = std::isnan(a) || std::isnan(b) || std::isnan(s);
  for (int j = 0; j < 4; ++j) nan |= std::isnan(as[j]) || std::isnan(bs[j]);
  if (nan) return;
  const volatile long double hx = a;
  const long double hvalue = hardware(value.x87Bits());
  long double hsum = static_cast<long double>(as[0]) * bs[0];
  for (int j = 1; j < 4; ++j) {
    hsum = hsum + static_cast<long double>(as[j]) * bs[j];
  }
  const volatile long double hdigits = static_cast<long double>(digits);
  expectSame("hardware a * b + s", productPlus,
             bitsOf(static_cast<float>(hx * b + s)));
  expectSame("hardware a + s", singlesSum, bitsOf(static_cast<float>(hx + s)));
  expectSame("hardware value^2 + s", squarePlus,
             bitsOf(static_cast<float>(hvalue * hvalue + s)));
  expectSame("hardware sum of products", products, bitsOf(hsum));
  const auto throughDouble = [](long double exact) {
    return bitsOf(static_cast<float>(static_cast<double>(exact)));
  };
  expectSame("hardware digits * value", product,
             throughDouble(hdigits * hvalue));
  expectSame("hardware digits / value", quotient,
             throughDouble(hdigits / hvalue));
#endif
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  Bytes bytes(data, size);
  Bits a;
  a.significand = bytes.next<std::uint64_t>();
  a.signAndExponent = bytes.next<std::uint16_t>();
  Bits b;
  b.significand = bytes.next<std::uint64_t>();
  b.signAndExponent = bytes.next<std::uint16_t>();
  const int power = bytes.next<std::int16_t>();
#if PAVLEX_X87_HARDWARE
  compareWithHardware(a, b, power);
#else
  static_cast<void>(power);
#endif
  const float x = bytes.next<float>();
  const float y = bytes.next<float>();
  const float s = bytes.next<float>();
  float as[4];
  float bs[4];
  for (int j = 0; j < 4; ++j) {
    as[j] = bytes.next<float>();
    bs[j] = bytes.next<float>();
  }
  const std::uint64_t digits = bytes.next<std::uint64_t>();
  compareRowSteps(x, y, s, SoftwareExtended::fromX87Bits(a), as, bs, digits);
  return 0;
}
