#include "numeric/software_extended.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/x87_hardware.h"

// Where long double is the x87 format (PAVLEX_X87_HARDWARE) every result
// is compared with the hardware's as well as with the bits recorded here;
// elsewhere only with those: the tables' and the digest of the hardware's
// results for the seeded operands, both confirmed by every run on x87
// hardware.

namespace pavlex {
namespace {

using Bits = SoftwareExtended::X87Bits;

// The x87 format stores its leading significand bit, so patterns of normal values must set it. A
// normal value is significand / 2^63 times 2^(exponent field - 0x3fff).
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
constexpr Bits kZero = {0x0000, 0};
constexpr Bits kMinusZero = {0x8000, 0};
constexpr Bits kHalf = {0x3ffe, kIntegerBit};
constexpr Bits kOne = {0x3fff, kIntegerBit};
constexpr Bits kMinusOne = {0xbfff, kIntegerBit};
constexpr Bits kOneAndAHalf = {0x3fff, 0xc000000000000000};
constexpr Bits kMinusOneAndAHalf = {0xbfff, 0xc000000000000000};
constexpr Bits kTwo = {0x4000, kIntegerBit};
constexpr Bits kMinusTwo = {0xc000, kIntegerBit};
constexpr Bits kThree = {0x4000, 0xc000000000000000};
constexpr Bits kMinusThree = {0xc000, 0xc000000000000000};
// A worked reading: 0xa000000000000000 / 2^63 is 1.25 and 0x4001 - 0x3fff is 2, so the value is
// 1.25 * 4 = 5.
constexpr Bits kFive = {0x4001, 0xa000000000000000};
constexpr Bits kMinusFive = {0xc001, 0xa000000000000000};
constexpr Bits kLargest = {0x7ffe, 0xffffffffffffffff};
constexpr Bits kSmallestNormal = {0x0001, kIntegerBit};
// An exponent field of 0 has the same scale as a field of 1, so one unit of the significand is
// 2^(-16382 - 63) = 2^-16445. The tables count subnormals in these units; 2^63 of them make
// kSmallestNormal, one more than kLargestSubnormal holds.
constexpr Bits kSmallestSubnormal = {0x0000, 1};
constexpr Bits kMinusSmallestSubnormal = {0x8000, 1};
constexpr Bits kLargestSubnormal = {0x0000, 0x7fffffffffffffff};
constexpr Bits kInfinity = {0x7fff, kIntegerBit};
constexpr Bits kMinusInfinity = {0xffff, kIntegerBit};
// The sign, the integer bit and the top fraction bit are all set. Where it is an expected value,
// same() accepts any other NaN for it too.
constexpr Bits kNaN = {0xffff, 0xc000000000000000};

// The sign is masked off first. With an all-ones exponent only the bare integer bit is an
// infinity, so a significand of 0 or one without the integer bit also counts as NaN here.
bool isNaN(Bits bits) {
  return (bits.signAndExponent & 0x7fff) == 0x7fff &&
         bits.significand != kIntegerBit;
}

// The plain overload wins over the template below for Bits, which has no stream operator of its
// own. The output has the form of a table initializer, so a failing pattern can be copied into a
// test case.
std::string show(Bits bits) {
  std::ostringstream text;
  text << std::hex << "{0x" << bits.signAndExponent << ", 0x"
       << bits.significand << "}";
  return text.str();
}

template <typename Word>
std::string show(Word bits) {
  std::ostringstream text;
  text << std::hex << "0x" << bits;
  return text.str();
}

// Compared field by field: the struct may have padding between its members, so a memcmp could see
// differences that mean nothing.
bool identical(Bits a, Bits b) {
  return a.signAndExponent == b.signAndExponent &&
         a.significand == b.significand;
}

template <typename Word>
bool identical(Word a, Word b) {
  return a == b;
}

// Bit for bit, a NaN's sign and payload too.
template <typename Pattern>
testing::AssertionResult same(Pattern actual, Pattern expected) {
  if (identical(actual, expected)) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure()
         << show(actual) << " where " << show(expected) << " is expected";
}

using testing_x87::bitsOf;

float floatOfBits(std::uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

double doubleOfBits(std::uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

SoftwareExtended software(Bits bits) {
  return SoftwareExtended::fromX87Bits(bits);
}

#if PAVLEX_X87_HARDWARE
using testing_x87::hardware;
using testing_x87::hardwareScaled;
#endif

enum class Operation { kAdd, kSubtract, kMultiply, kDivide, kSquareRoot };

// This overload and the long double one below give apply() one name for both kinds of square root.
// They must stay declared above it: long double belongs to no namespace, so a template cannot find
// a later overload through its argument.
SoftwareExtended squareRootOf(SoftwareExtended value) {
  return value.squareRoot();
}

#if PAVLEX_X87_HARDWARE
long double squareRootOf(long double value) { return std::sqrt(value); }
#endif

template <typename Value>
Value apply(Operation operation, Value a, Value b) {
  switch (operation) {
    case Operation::kAdd: return a + b;
    case Operation::kSubtract: return a - b;
    case Operation::kMultiply: return a * b;
    case Operation::kDivide: return a / b;
    case Operation::kSquareRoot: break;
  }
  return squareRootOf(a);
}

struct ArithmeticCase {
  const char* what;
  Operation operation;
  Bits a;
  // Square roots leave it as {}, which is +0 and goes unread.
  Bits b;
  Bits expected;
};

// The expected bits are the exact result rounded to the format, worked
// out with rational arithmetic and confirmed by the hardware.
// clang-format off
constexpr ArithmeticCase kArithmeticCases[] = {
    // Ties and carries.
    {"1 + 2^-64 is a tie: to the even 1", Operation::kAdd, kOne,
     {0x3fbf, 0x8000000000000000}, kOne},
    {"(1 + 2^-63) + 2^-64 is a tie: up to the even 1 + 2^-62",
     Operation::kAdd, {0x3fff, 0x8000000000000001},
     {0x3fbf, 0x8000000000000000}, {0x3fff, 0x8000000000000002}},
    {"1 + a hair above half an ulp rounds up", Operation::kAdd, kOne,
     {0x3fbf, 0x8000000000000001}, {0x3fff, 0x8000000000000001}},
    {"1 - 3 * 2^-66 rounds to the nearest below 1", Operation::kSubtract,
     kOne, {0x3fbe, 0xc000000000000000}, {0x3ffe, 0xffffffffffffffff}},
    {"(2 - 2^-63) + 2^-64 carries into the exponent", Operation::kAdd,
     {0x3fff, 0xffffffffffffffff}, {0x3fbf, 0x8000000000000000}, kTwo},
    {"a product just below 2 rounds up into the exponent",
     Operation::kMultiply, {0x3fff, 0x9249249249249247},
     {0x3fff, 0xe000000000000003}, kTwo},
    {"(2 - 2^-63)^2", Operation::kMultiply, {0x3fff, 0xffffffffffffffff},
     {0x3fff, 0xffffffffffffffff}, {0x4000, 0xfffffffffffffffe}},
    {"1 / 3", Operation::kDivide, kOne, kThree, {0x3ffd, 0xaaaaaaaaaaaaaaab}},
    {"a quotient of two singles", Operation::kDivide,
     {0x4002, 0xffffff0000000000}, {0x3ff8, 0xfffffd0000000000},
     {0x4009, 0x8000010000030000}},
    // Cancellation.
    {"x - x is +0", Operation::kSubtract, {0x4005, 0xc0e4000000000000},
     {0x4005, 0xc0e4000000000000}, kZero},
    {"-x + x is +0", Operation::kAdd, kMinusOneAndAHalf, kOneAndAHalf, kZero},
    {"close values cancel exactly", Operation::kSubtract,
     {0x3fff, 0x8000000000000001}, kOne, {0x3fc0, 0x8000000000000000}},
    {"cancellation below the operands' binade", Operation::kSubtract,
     {0x3fff, 0xffffffffffffffff}, {0x3fff, 0xfffffffffffffffe},
     {0x3fc0, 0x8000000000000000}},
    {"cancellation to the smallest subnormal", Operation::kSubtract,
     {0x0001, 0x8000000000000001}, kSmallestNormal, kSmallestSubnormal},
    {"cancellation to the largest subnormal", Operation::kSubtract,
     {0x0001, 0xffffffffffffffff}, kSmallestNormal, kLargestSubnormal},
    // Subnormal results.
    {"half the smallest normal, exact", Operation::kMultiply,
     kSmallestNormal, kHalf, {0x0000, 0x4000000000000000}},
    {"the smallest normal / 3", Operation::kDivide, kSmallestNormal, kThree,
     {0x0000, 0x2aaaaaaaaaaaaaab}},
    {"half the smallest subnormal is a tie: to +0", Operation::kMultiply,
     kSmallestSubnormal, kHalf, kZero},
    {"minus half the smallest subnormal: to -0", Operation::kMultiply,
     kMinusSmallestSubnormal, kHalf, kMinusZero},
    {"3/4 of the smallest subnormal rounds up to it", Operation::kMultiply,
     kSmallestSubnormal, {0x3ffe, 0xc000000000000000}, kSmallestSubnormal},
    {"1.5 units is a tie: to the even 2", Operation::kMultiply,
     kSmallestSubnormal, kOneAndAHalf, {0x0000, 2}},
    {"2.5 units is a tie: to the even 2", Operation::kMultiply,
     kSmallestSubnormal, {0x4000, 0xa000000000000000}, {0x0000, 2}},
    {"the smallest normal * (1 - 2^-63) is the largest subnormal",
     Operation::kMultiply, kSmallestNormal, {0x3ffe, 0xfffffffffffffffe},
     kLargestSubnormal},
    {"the smallest normal * (1 - 2^-64) rounds up to it",
     Operation::kMultiply, kSmallestNormal, {0x3ffe, 0xffffffffffffffff},
     kSmallestNormal},
    // 5.5 (1 - 2^-66) units: the 64-bit rounding lands on the tie 5.5,
    // above the exact value, so the subnormal rounding must go down to 5
    // and not to the even 6.
    {"a 64-bit rounding up onto a subnormal tie", Operation::kMultiply,
     {0x00b9, 0xb000000058000000}, {0x3f09, 0xffffffff80000000},
     {0x0000, 5}},
    // 4.5 units and a hair: the 64-bit rounding lands on the tie 4.5,
    // below the exact value; up to 5, not to the even 4.
    {"a 64-bit rounding down onto a subnormal tie", Operation::kMultiply,
     {0x00b9, 0x9000000048000000}, {0x3f09, 0xffffffff80000001},
     {0x0000, 5}},
    {"far below the smallest subnormal: +0", Operation::kDivide,
     kSmallestNormal, kLargest, kZero},
    {"the smallest normal squared, negated: -0", Operation::kMultiply,
     {0x8001, kIntegerBit}, kSmallestNormal, kMinusZero},
    // Overflow.
    {"the largest finite doubled by addition", Operation::kAdd, kLargest,
     kLargest, kInfinity},
    {"the largest finite times -2", Operation::kMultiply, kLargest, kMinusTwo,
     kMinusInfinity},
    {"the largest finite + half its ulp is a tie: up to infinity",
     Operation::kAdd, kLargest, {0x7fbe, kIntegerBit}, kInfinity},
    {"the largest finite + a quarter of its ulp stays", Operation::kAdd,
     kLargest, {0x7fbd, kIntegerBit}, kLargest},
    {"1 / the smallest subnormal", Operation::kDivide, kOne,
     kSmallestSubnormal, kInfinity},
    {"the largest finite / 1/2", Operation::kDivide, kLargest, kHalf,
     kInfinity},
    {"the square of the largest single is finite", Operation::kMultiply,
     {0x407e, 0xffffff0000000000}, {0x407e, 0xffffff0000000000},
     {0x40fe, 0xfffffe0000010000}},
    // Square roots.
    {"sqrt 4", Operation::kSquareRoot, {0x4001, kIntegerBit}, {}, kTwo},
    {"sqrt 2", Operation::kSquareRoot, kTwo, {}, {0x3fff, 0xb504f333f9de6484}},
    {"sqrt of 4 - 2^-62 lies just below a tie", Operation::kSquareRoot,
     {0x4000, 0xffffffffffffffff}, {}, {0x3fff, 0xffffffffffffffff}},
    {"sqrt of the smallest subnormal", Operation::kSquareRoot,
     kSmallestSubnormal, {}, {0x1fe0, 0xb504f333f9de6484}},
    {"sqrt of the largest subnormal", Operation::kSquareRoot,
     kLargestSubnormal, {}, {0x1fff, 0xffffffffffffffff}},
    {"sqrt of the largest finite", Operation::kSquareRoot, kLargest, {},
     {0x5ffe, 0xffffffffffffffff}},
    {"sqrt of the largest single", Operation::kSquareRoot,
     {0x407e, 0xffffff0000000000}, {}, {0x403e, 0xffffff7fffffe000}},
    // Signed zeros.
    {"-0 + -0", Operation::kAdd, kMinusZero, kMinusZero, kMinusZero},
    {"-0 + +0", Operation::kAdd, kMinusZero, kZero, kZero},
    {"-0 - +0", Operation::kSubtract, kMinusZero, kZero, kMinusZero},
    {"+0 - +0", Operation::kSubtract, kZero, kZero, kZero},
    {"-0 * 5", Operation::kMultiply, kMinusZero, kFive, kMinusZero},
    {"+0 * -5", Operation::kMultiply, kZero, kMinusFive, kMinusZero},
    {"-0 / 3", Operation::kDivide, kMinusZero, kThree, kMinusZero},
    {"+0 / -3", Operation::kDivide, kZero, kMinusThree, kMinusZero},
    {"sqrt -0", Operation::kSquareRoot, kMinusZero, {}, kMinusZero},
    {"1 / -infinity", Operation::kDivide, kOne, kMinusInfinity, kMinusZero},
    // Infinities and division by zero.
    {"infinity + 1", Operation::kAdd, kInfinity, kOne, kInfinity},
    {"infinity - the largest finite", Operation::kSubtract, kInfinity,
     kLargest, kInfinity},
    {"-infinity * -2", Operation::kMultiply, kMinusInfinity, kMinusTwo,
     kInfinity},
    {"infinity * -1/2", Operation::kMultiply, kInfinity,
     {0xbffe, kIntegerBit}, kMinusInfinity},
    {"1 / infinity", Operation::kDivide, kOne, kInfinity, kZero},
    {"5 / +0", Operation::kDivide, kFive, kZero, kInfinity},
    {"1 / -0", Operation::kDivide, kOne, kMinusZero, kMinusInfinity},
    {"-1 / +0", Operation::kDivide, kMinusOne, kZero, kMinusInfinity},
    {"sqrt infinity", Operation::kSquareRoot, kInfinity, {}, kInfinity},
    // Invalid operations.
    {"0 / 0", Operation::kDivide, kZero, kZero, kNaN},
    {"infinity - infinity", Operation::kSubtract, kInfinity, kInfinity, kNaN},
    {"infinity + -infinity", Operation::kAdd, kInfinity, kMinusInfinity,
     kNaN},
    {"0 * infinity", Operation::kMultiply, kZero, kInfinity, kNaN},
    {"infinity / -infinity", Operation::kDivide, kInfinity, kMinusInfinity,
     kNaN},
    {"sqrt -1", Operation::kSquareRoot, kMinusOne, {}, kNaN},
    {"sqrt of minus the smallest subnormal", Operation::kSquareRoot,
     kMinusSmallestSubnormal, {}, kNaN},
    {"sqrt -infinity", Operation::kSquareRoot, kMinusInfinity, {}, kNaN},
    {"NaN + 1", Operation::kAdd, kNaN, kOne, kNaN},
    {"1 * NaN", Operation::kMultiply, kOne, kNaN, kNaN},
    {"NaN / 0", Operation::kDivide, kNaN, kZero, kNaN},
    {"sqrt NaN", Operation::kSquareRoot, kNaN, {}, kNaN},
};
// clang-format on

// Which NaN an operation with NaN operands gives. Quiet NaNs q (positive)
// and -q (negative, the same payload), r with a larger payload; signaling
// ones s and t (negative, larger).
constexpr Bits kQ = {0x7fff, 0xc000000000000001};
constexpr Bits kMinusQ = {0xffff, 0xc000000000000001};
constexpr Bits kR = {0x7fff, 0xd000000000000000};
constexpr Bits kS = {0x7fff, 0x8000000000000005};
constexpr Bits kT = {0xffff, 0xa000000000000000};

// clang-format off
constexpr ArithmeticCase kNaNCases[] = {
    {"q + 1 is q", Operation::kAdd, kQ, kOne, kQ},
    {"1 - -q is -q, its sign kept", Operation::kSubtract, kOne, kMinusQ,
     kMinusQ},
    {"-q * 0 is -q", Operation::kMultiply, kMinusQ, kZero, kMinusQ},
    {"infinity / q is q", Operation::kDivide, kInfinity, kQ, kQ},
    {"s + 1 is s made quiet", Operation::kAdd, kS, kOne,
     {0x7fff, 0xc000000000000005}},
    {"1 - s is s made quiet", Operation::kSubtract, kOne, kS,
     {0x7fff, 0xc000000000000005}},
    {"a quiet NaN before a signaling one: s + q", Operation::kAdd, kS, kQ, kQ},
    {"and q * s", Operation::kMultiply, kQ, kS, kQ},
    {"of two quiet NaNs the larger payload: q + r", Operation::kAdd, kQ, kR,
     kR},
    {"and r / q", Operation::kDivide, kR, kQ, kR},
    {"of two signaling NaNs the larger payload, quiet: s + t",
     Operation::kAdd, kS, kT, {0xffff, 0xe000000000000000}},
    {"of equal payloads the positive: q + -q", Operation::kAdd, kQ, kMinusQ,
     kQ},
    {"and -q - q", Operation::kSubtract, kMinusQ, kQ, kQ},
    {"and -q * q", Operation::kMultiply, kMinusQ, kQ, kQ},
    {"sqrt s is s made quiet", Operation::kSquareRoot, kS, {},
     {0x7fff, 0xc000000000000005}},
    {"sqrt -q is -q", Operation::kSquareRoot, kMinusQ, {}, kMinusQ},
    {"an unnormal operand gives the default NaN", Operation::kAdd,
     {0x3fff, 0x4000000000000000}, kOne, kNaN},
    {"a pseudo-infinity too", Operation::kMultiply, {0x7fff, 0}, kOne, kNaN},
    {"a refused operand before a NaN with a larger payload", Operation::kAdd,
     {0x4158, 0x41b00000}, {0xffff, 0xff8000000000b941}, kNaN},
    {"and after one", Operation::kSubtract, kR, {0x3fff, 0x4000000000000000},
     kNaN},
    {"sqrt of a refused operand", Operation::kSquareRoot,
     {0x7fff, 0x4000000000000000}, {}, kNaN},
};
// clang-format on

// Each case's operation on the software type, and on the hardware where
// there is one, against the case's expected bits.
template <std::size_t kCount>
void expectX87Bits(const ArithmeticCase (&cases)[kCount]) {
  for (const ArithmeticCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(same(apply(c.operation, software(c.a), software(c.b)).x87Bits(),
                     c.expected));
#if PAVLEX_X87_HARDWARE
    EXPECT_TRUE(same(bitsOf(apply(c.operation, hardware(c.a), hardware(c.b))),
                     c.expected))
        << " from the hardware";
#endif
  }
}

TEST(SoftwareExtendedTest, NaNOperandsGiveTheX87NaN) {
  expectX87Bits(kNaNCases);
}

TEST(SoftwareExtendedTest, ArithmeticGivesTheX87Bits) {
  expectX87Bits(kArithmeticCases);
}

struct ConversionCase {
  const char* what;
  Bits value;
  // Single and double are expected separately because going through double can round twice. For 1
  // + 2^-24 + 2^-60 the spacing of doubles at 1 is 2^-52, so the 2^-60 is dropped and a bare
  // single tie remains, which goes to the even 0x3f800000; rounding once gives 0x3f800001.
  std::uint32_t expectedFloat;
  std::uint64_t expectedDouble;
};

// clang-format off
constexpr ConversionCase kConversionCases[] = {
    {"1 + 2^-24 is a single tie: to the even 1",
     {0x3fff, 0x8000008000000000}, 0x3f800000, 0x3ff0000010000000},
    {"1 + 2^-24 + 2^-63 is just above the single tie",
     {0x3fff, 0x8000008000000001}, 0x3f800001, 0x3ff0000010000000},
    // Through double this would be the tie, and 1.
    {"1 + 2^-24 + 2^-60 rounds up to single", {0x3fff, 0x8000008000000008},
     0x3f800001, 0x3ff0000010000000},
    {"1 + 3 * 2^-24 is a single tie: up to the even neighbour",
     {0x3fff, 0x8000018000000000}, 0x3f800002, 0x3ff0000030000000},
    {"1 + 2^-53 is a double tie: to the even 1",
     {0x3fff, 0x8000000000000400}, 0x3f800000, 0x3ff0000000000000},
    {"1 + 2^-53 + 2^-63 is just above the double tie",
     {0x3fff, 0x8000000000000401}, 0x3f800000, 0x3ff0000000000001},
    {"the extended value nearest 1/10", {0x3ffb, 0xcccccccccccccccd},
     0x3dcccccd, 0x3fb999999999999a},
    {"the largest single", {0x407e, 0xffffff0000000000}, 0x7f7fffff,
     0x47efffffe0000000},
    {"just below the single overflow tie", {0x407e, 0xffffff7fffffffff},
     0x7f7fffff, 0x47effffff0000000},
    {"the single overflow tie: to infinity", {0x407e, 0xffffff8000000000},
     0x7f800000, 0x47effffff0000000},
    {"the negative single overflow tie: to -infinity",
     {0xc07e, 0xffffff8000000000}, 0xff800000, 0xc7effffff0000000},
    {"2^128", {0x407f, kIntegerBit}, 0x7f800000, 0x47f0000000000000},
    {"3 * 2^127", {0x407f, 0xc000000000000000}, 0x7f800000,
     0x47f8000000000000},
    {"the smallest normal single", {0x3f81, kIntegerBit}, 0x00800000,
     0x3810000000000000},
    {"a single-subnormal tie below the smallest normal single: up to it",
     {0x3f80, 0xffffff0000000000}, 0x00800000, 0x380fffffe0000000},
    {"the smallest subnormal single", {0x3f6a, kIntegerBit}, 0x00000001,
     0x36a0000000000000},
    {"half the smallest subnormal single is a tie: to +0",
     {0x3f69, kIntegerBit}, 0x00000000, 0x3690000000000000},
    {"minus half the smallest subnormal single: to -0",
     {0xbf69, kIntegerBit}, 0x80000000, 0xb690000000000000},
    {"a hair above half the smallest subnormal single",
     {0x3f69, 0x8000000000000001}, 0x00000001, 0x3690000000000000},
    {"1.5 single units is a tie: to the even 2",
     {0x3f6a, 0xc000000000000000}, 0x00000002, 0x36a8000000000000},
    {"2.5 single units is a tie: to the even 2",
     {0x3f6b, 0xa000000000000000}, 0x00000002, 0x36b4000000000000},
    // Through double this would be the tie, and 2.
    {"2.5 single units and a hair: 3", {0x3f6b, 0xa000000000000002},
     0x00000003, 0x36b4000000000000},
    {"the largest double", {0x43fe, 0xfffffffffffff800}, 0x7f800000,
     0x7fefffffffffffff},
    {"just below the double overflow tie", {0x43fe, 0xfffffffffffffbff},
     0x7f800000, 0x7fefffffffffffff},
    {"the double overflow tie: to infinity", {0x43fe, 0xfffffffffffffc00},
     0x7f800000, 0x7ff0000000000000},
    {"the smallest subnormal double", {0x3bcd, kIntegerBit}, 0x00000000,
     0x0000000000000001},
    {"half the smallest subnormal double is a tie: to +0",
     {0x3bcc, kIntegerBit}, 0x00000000, 0x0000000000000000},
    {"a hair above half the smallest subnormal double",
     {0x3bcc, 0x8000000000000001}, 0x00000000, 0x0000000000000001},
    {"1.5 double units is a tie: to the even 2",
     {0x3bcd, 0xc000000000000000}, 0x00000000, 0x0000000000000002},
    {"the smallest normal extended", kSmallestNormal, 0x00000000,
     0x0000000000000000},
    {"minus the smallest subnormal extended", kMinusSmallestSubnormal,
     0x80000000, 0x8000000000000000},
    {"the largest finite extended", kLargest, 0x7f800000, 0x7ff0000000000000},
    {"+0", kZero, 0x00000000, 0x0000000000000000},
    {"-0", kMinusZero, 0x80000000, 0x8000000000000000},
    {"infinity", kInfinity, 0x7f800000, 0x7ff0000000000000},
    {"-infinity", kMinusInfinity, 0xff800000, 0xfff0000000000000},
    {"the default NaN", kNaN, 0xffc00000, 0xfff8000000000000},
    {"a NaN's payload: its high bits", {0x7fff, 0xd0000180000007ff},
     0x7fd00001, 0x7ffa000030000000},
    {"a signaling NaN is made quiet", {0xffff, 0x8000000000000001},
     0xffc00000, 0xfff8000000000000},
};
// clang-format on

TEST(SoftwareExtendedTest, ConversionsToSingleAndDoubleRoundOnce) {
  for (const ConversionCase& c : kConversionCases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(same(bitsOf(software(c.value).toFloat()), c.expectedFloat));
    EXPECT_TRUE(same(bitsOf(software(c.value).toDouble()), c.expectedDouble));
#if PAVLEX_X87_HARDWARE
    EXPECT_TRUE(
        same(bitsOf(static_cast<float>(hardware(c.value))), c.expectedFloat))
        << " from the hardware";
    EXPECT_TRUE(
        same(bitsOf(static_cast<double>(hardware(c.value))), c.expectedDouble))
        << " from the hardware";
#endif
  }
}

struct ScalingCase {
  const char* what;
  Bits value;
  // The power decides where the rounding falls. With (2^64 - 1) * 2^-16446 the value is 2^63 - 1/2
  // units of 2^-16445, midway between the odd 2^63 - 1 and the even 2^63; it goes up, and 2^63
  // units is no longer subnormal but kSmallestNormal, so the carry must reach the exponent field.
  int power;
  Bits expected;
};

// clang-format off
constexpr ScalingCase kScalingCases[] = {
    {"1 * 2^-16445 is the smallest subnormal", kOne, -16445,
     kSmallestSubnormal},
    {"1 * 2^-16446 is a tie: to +0", kOne, -16446, kZero},
    {"3 * 2^-16446 is a tie: to the even 2 units", kThree, -16446,
     {0x0000, 2}},
    {"(2^64 - 1) * 2^-16446 is a tie: up to the smallest normal",
     {0x403e, 0xffffffffffffffff}, -16446, kSmallestNormal},
    {"(2^64 - 1) * 2^-16447 rounds up to 2^62 units",
     {0x403e, 0xffffffffffffffff}, -16447, {0x0000, 0x4000000000000000}},
    {"(2^64 - 1) * 2^-64 is exact", {0x403e, 0xffffffffffffffff}, -64,
     {0x3ffe, 0xffffffffffffffff}},
    {"the smallest subnormal doubled", kSmallestSubnormal, 1, {0x0000, 2}},
    {"the largest subnormal doubled is normal", kLargestSubnormal, 1,
     {0x0001, 0xfffffffffffffffe}},
    {"the smallest normal halved is subnormal", kSmallestNormal, -1,
     {0x0000, 0x4000000000000000}},
    {"the smallest subnormal up to 1", kSmallestSubnormal, 16445, kOne},
    {"1 * 2^16383 is the largest power of two", kOne, 16383,
     {0x7ffe, kIntegerBit}},
    {"1 * 2^16384 overflows", kOne, 16384, kInfinity},
    {"the largest finite doubled overflows", kLargest, 1, kInfinity},
    {"-1 * 2^16384 overflows to -infinity", kMinusOne, 16384, kMinusInfinity},
    {"-0 stays", kMinusZero, -5, kMinusZero},
    {"infinity stays", kInfinity, -100, kInfinity},
    {"NaN stays", kNaN, 3, kNaN},
};
// clang-format on

TEST(SoftwareExtendedTest, ScalingByAPowerOfTwoRoundsOnce) {
  for (const ScalingCase& c : kScalingCases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(same(software(c.value).scaledByPowerOfTwo(c.power).x87Bits(),
                     c.expected));
#if PAVLEX_X87_HARDWARE
    EXPECT_TRUE(
        same(bitsOf(hardwareScaled(hardware(c.value), c.power)), c.expected))
        << " from the hardware";
#endif
  }
}

TEST(SoftwareExtendedTest, ConstructionIsExact) {
  const struct {
    const char* what;
    SoftwareExtended value;
    Bits expected;
    // clang-format off
  } cases[] = {
      {"1.0f", SoftwareExtended(1.0f), kOne},
      {"the largest single", SoftwareExtended(FLT_MAX),
       {0x407e, 0xffffff0000000000}},
      {"the smallest subnormal single", SoftwareExtended(FLT_TRUE_MIN),
       {0x3f6a, kIntegerBit}},
      {"a subnormal single", SoftwareExtended(-3 * FLT_TRUE_MIN),
       {0xbf6b, 0xc000000000000000}},
      {"-0.0f", SoftwareExtended(-0.0f), kMinusZero},
      {"an infinite single", SoftwareExtended(-HUGE_VALF), kMinusInfinity},
      {"a quiet NaN single", SoftwareExtended(floatOfBits(0xffc00001)),
       {0xffff, 0xc000010000000000}},
      {"a signaling NaN single is made quiet",
       SoftwareExtended(floatOfBits(0x7f800001)), {0x7fff, 0xc000010000000000}},
      {"a signaling NaN double is made quiet",
       SoftwareExtended(doubleOfBits(0xfff0000000000003)),
       {0xffff, 0xc000000000001800}},
      {"0.1", SoftwareExtended(0.1), {0x3ffb, 0xccccccccccccd000}},
      {"the largest double", SoftwareExtended(DBL_MAX),
       {0x43fe, 0xfffffffffffff800}},
      {"the smallest subnormal double", SoftwareExtended(DBL_TRUE_MIN),
       {0x3bcd, kIntegerBit}},
      {"the largest subnormal double", SoftwareExtended(DBL_MIN - DBL_TRUE_MIN),
       {0x3c00, 0xfffffffffffff000}},
      {"+0.0", SoftwareExtended(0.0), kZero},
      {"an infinite double", SoftwareExtended(HUGE_VAL), kInfinity},
      {"the smallest int32", SoftwareExtended(INT32_MIN),
       {0xc01e, kIntegerBit}},
      {"the largest int32", SoftwareExtended(INT32_MAX),
       {0x401d, 0xfffffffe00000000}},
      {"-1", SoftwareExtended(-1), kMinusOne},
      {"0", SoftwareExtended(0), kZero},
      {"the largest uint64", SoftwareExtended::fromUnsigned64(UINT64_MAX),
       {0x403e, 0xffffffffffffffff}},
      {"2^63 + 1", SoftwareExtended::fromUnsigned64(kIntegerBit + 1),
       {0x403e, 0x8000000000000001}},
      {"uint64 0", SoftwareExtended::fromUnsigned64(0), kZero},
      {"the default value", SoftwareExtended(), kZero},
  };
  // clang-format on
  for (const auto& c : cases) {
    EXPECT_TRUE(same(c.value.x87Bits(), c.expected)) << c.what;
  }
}

// Encodings the hardware never produces: an unnormal (integer bit clear
// with a nonzero exponent), a pseudo-infinity and a pseudo-NaN are invalid
// operands; a pseudo-denormal means 2^-16382 times its significand.
TEST(SoftwareExtendedTest, EncodingsTheHardwareRefusesAreNaN) {
  for (const Bits refused : {Bits{0x3fff, 0x4000000000000000}, Bits{0x7fff, 0},
                             Bits{0x7fff, 1}, Bits{0xc158, 0x41b00000}}) {
    EXPECT_TRUE(software(refused).isNaN()) << show(refused);
    // Stored to single or double, of either sign: the default NaN.
    for (const SoftwareExtended value :
         {software(refused), -software(refused)}) {
      EXPECT_TRUE(same(bitsOf(value.toFloat()), std::uint32_t{0xffc00000}));
      EXPECT_TRUE(
          same(bitsOf(value.toDouble()), std::uint64_t{0xfff8000000000000}));
    }
#if PAVLEX_X87_HARDWARE
    for (const std::uint16_t sign : {0x0000, 0x8000}) {
      const Bits signed_ = {
          static_cast<std::uint16_t>(refused.signAndExponent ^ sign),
          refused.significand};
      EXPECT_TRUE(same(bitsOf(static_cast<float>(hardware(signed_))),
                       std::uint32_t{0xffc00000}))
          << show(signed_) << " from the hardware";
      EXPECT_TRUE(same(bitsOf(static_cast<double>(hardware(signed_))),
                       std::uint64_t{0xfff8000000000000}))
          << show(signed_) << " from the hardware";
    }
#endif
  }
  EXPECT_TRUE(same(software({0x0000, kIntegerBit}).x87Bits(), kSmallestNormal));
}

TEST(SoftwareExtendedTest, ComparisonsAreIeeeComparisons) {
  const SoftwareExtended one = software(kOne);
  // One unit in the last place above 1, so the order hangs on the lowest significand bit, which a
  // comparison made through double would lose.
  const SoftwareExtended next = software({0x3fff, 0x8000000000000001});
  const SoftwareExtended nan = software(kNaN);
  EXPECT_TRUE(one < next && one <= next && next > one && next >= one);
  EXPECT_TRUE(!(next < one) && !(next <= one) && one != next);
  EXPECT_TRUE(one == one && one <= one && one >= one && !(one < one));
  EXPECT_TRUE(software(kZero) == software(kMinusZero));
  // The signs of zeros must not order them, which a comparison of sign bits first would do.
  EXPECT_FALSE(software(kMinusZero) < software(kZero));
  EXPECT_TRUE(software(kMinusInfinity) < -software(kLargest));
  EXPECT_TRUE(software(kSmallestSubnormal) > software(kZero));
  EXPECT_TRUE(software(kLargestSubnormal) < software(kSmallestNormal));
  // The list contains the NaN itself, since a NaN is unequal even to itself and a shortcut for
  // identical bits would get this wrong.
  for (const SoftwareExtended other : {one, nan, software(kInfinity)}) {
    EXPECT_FALSE(nan == other || other == nan);
    // This is why > and >= are defined by swapping the operands of < and <=: defined as negations
    // they would be true with a NaN. Only != may be a negation.
    EXPECT_FALSE(nan < other || nan <= other || nan > other || nan >= other);
    EXPECT_TRUE(nan != other && other != nan);
  }
  // Against the implicit conversions, as the program compares.
  EXPECT_TRUE(software(kZero) == 0);
  // The literals around this line are an int, a float and a double, so the three converting
  // constructors are each used in a comparison.
  EXPECT_TRUE(software(kMinusZero) == 0.0f);
  EXPECT_TRUE(software(kHalf) < 1.0);
}

TEST(SoftwareExtendedTest, ClassificationAndNegation) {
  const struct {
    Bits value;
    bool nan;
    bool infinite;
    bool belowSmallestNormal;
  } cases[] = {
      {kZero, false, false, true},
      {kMinusZero, false, false, true},
      {kSmallestSubnormal, false, false, true},
      {{0x8000, 0x7fffffffffffffff}, false, false, true},
      {kSmallestNormal, false, false, false},
      {{0x8001, kIntegerBit}, false, false, false},
      {kOne, false, false, false},
      {kMinusInfinity, false, true, false},
      {kNaN, true, false, false},
  };
  for (const auto& c : cases) {
    const SoftwareExtended value = software(c.value);
    EXPECT_EQ(value.isNaN(), c.nan) << show(c.value);
    EXPECT_EQ(value.isInfinite(), c.infinite) << show(c.value);
    EXPECT_EQ(value.isBelowSmallestNormal(), c.belowSmallestNormal)
        << show(c.value);
    if (!c.nan) {
      const Bits negated = {
          static_cast<std::uint16_t>(c.value.signAndExponent ^ 0x8000),
          c.value.significand};
      EXPECT_TRUE(same((-value).x87Bits(), negated)) << show(c.value);
    }
  }
}

// ---- Seeded operands by the million.

// Operands of every kind the arithmetic meets: promoted singles and
// doubles, full 64-bit significands (random, sparse, runs of ones, and
// near the single and double rounding ties) at the exponents of the
// program's values, of the single and double limits and of the extended
// extremes with its subnormals, special values, and pairs of nearly equal
// operands that cancel. The sequence of std::mt19937_64 is fixed by the
// standard and nothing else is drawn from the library, so every machine
// gets the same operands.
class OperandSource {
 public:
  explicit OperandSource(std::uint64_t seed) : random_(seed) {}

  Bits next() {
    const std::uint64_t choice = random_();
    const std::uint16_t sign = (choice & 1) != 0 ? 0x8000 : 0;
    switch ((choice >> 1) % 16) {
      case 0:
      case 1:
      case 2: return promotedSingle();
      case 3:
      case 4: return promotedDouble();
      case 5:
      case 6:
      case 7: return withExponent(sign, 0x3fff - 40 + between(0, 80));
      case 8:
      case 9: return withExponent(sign, 0x3fff - 160 + between(0, 300));
      case 10: return withExponent(sign, 0x3fff - 1100 + between(0, 2140));
      case 11: return withExponent(sign, between(0, 70));
      case 12: return withExponent(sign, 0x7ffe - between(0, 70));
      case 13: return withExponent(sign, between(0, 0x7ffe));
      case 14: return special(sign);
      default: return withExponent(sign, 0x3fff - 4 + between(0, 8));
    }
  }

  // An operand close to a: the same or a neighbouring exponent, the same
  // or the opposite sign, its high bits kept and the rest drawn anew.
  Bits near(Bits a) {
    const std::uint64_t choice = random_();
    Bits b = a;
    if (isNaN(a)) {  // the same payload of either sign, or another NaN
      if ((choice & 2) != 0) return nan(a.signAndExponent & 0x8000);
      b.signAndExponent ^= static_cast<std::uint16_t>((choice & 1) << 15);
      return b;
    }
    if ((choice & 1) != 0) b.signAndExponent ^= 0x8000;
    const int keep = static_cast<int>((choice >> 1) % 65);
    const std::uint64_t kept = keep == 0 ? 0 : ~std::uint64_t{0} << (64 - keep);
    b.significand = (a.significand & kept) | (random_() & ~kept);
    const int exponent = a.signAndExponent & 0x7fff;
    const int shift = static_cast<int>((choice >> 8) % 3) - 1;
    if (exponent > 1 && exponent < 0x7ffe) {
      b.signAndExponent = static_cast<std::uint16_t>(b.signAndExponent + shift);
    }
    return canonical(b);
  }

  // One power in eight is drawn from the wide range, which reaches past both 2^-16445 and 2^16383,
  // so that scaling also underflows and overflows. The others are small and keep most
  // program-sized operands normal.
  int power() {
    const std::uint64_t choice = random_();
    return (choice & 7) == 0 ? between(-16500, 16500) : between(-200, 200);
  }

 private:
  // Both ends are included, and high must not be below low. Taking the remainder is deliberate:
  // the algorithms of the standard distributions are left to each library, so their numbers would
  // differ between machines.
  int between(int low, int high) {
    return low + static_cast<int>(random_() %
                                  static_cast<std::uint64_t>(high - low + 1));
  }

  std::uint64_t significand() {
    switch (random_() % 6) {
      case 0:  // few bits set
        return kIntegerBit | (random_() & random_() & random_() & random_());
      case 1:  // runs of ones
        return random_() | random_() | random_() | random_() | kIntegerBit;
      case 2: return nearTie(40);  // the single rounding of a normal value
      case 3: return nearTie(11);  // the double rounding of a normal value
      default: return random_() | kIntegerBit;
    }
  }

  // Bits below position 'below' of 100...0 or 011...1 or 100...01.
  std::uint64_t nearTie(int below) {
    // For below = 40 the low 40 bits are cleared, leaving the 24 bits that a single keeps, and
    // half is 2^39. The tail is then exactly half a unit of single precision, one less, or one
    // more: a tie and its two nearest neighbours. For below = 11 the 53 bits of a double remain.
    const std::uint64_t half = std::uint64_t{1} << (below - 1);
    const std::uint64_t high = (random_() | kIntegerBit) & ~((half << 1) - 1);
    const std::uint64_t choice = random_() % 3;
    return high | (choice == 0 ? half : choice == 1 ? half - 1 : half + 1);
  }

  Bits withExponent(std::uint16_t sign, int biased) {
    std::uint64_t bits = significand();
    // At least one place, so the integer bit leaves its position as a zero exponent requires; at
    // most 63, so that bit is still somewhere in the word and the operand is not zero.
    if (biased == 0) bits >>= between(1, 63);  // subnormal
    return {static_cast<std::uint16_t>(sign | biased), bits};
  }

  Bits promotedSingle() {
    std::uint32_t bits = static_cast<std::uint32_t>(random_());
    // An all-ones exponent field, 0xff, becomes 0xfe, which turns an infinity or a NaN into a
    // large finite value with the same sign and fraction. Zeros and subnormals are left as drawn.
    if ((bits & 0x7f800000) == 0x7f800000) bits ^= 0x00800000;  // finite
    float value;
    std::memcpy(&value, &bits, sizeof value);
    // The class under test does the promotion on every machine, so the operands agree even where
    // long double is another format. The hardware gets the promoted bits, so its comparison cannot
    // show a faulty promotion; ConstructionIsExact covers that.
    return SoftwareExtended(value).x87Bits();
  }

  Bits promotedDouble() {
    std::uint64_t bits = random_();
    if ((bits & 0x7ff0000000000000) == 0x7ff0000000000000) {
      bits ^= 0x0010000000000000;  // finite
    }
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return SoftwareExtended(value).x87Bits();
  }

  Bits special(std::uint16_t sign) {
    constexpr Bits kSpecials[] = {
        kZero,
        kOne,
        kInfinity,
        kLargest,
        kSmallestNormal,
        kSmallestSubnormal,
        kLargestSubnormal,
        {0x407e, 0xffffff0000000000}};  // the largest single
    const std::uint64_t choice = random_();
    if (choice % 3 == 0) return nan(sign);
    Bits value =
        kSpecials[(choice >> 8) % (sizeof kSpecials / sizeof *kSpecials)];
    value.signAndExponent =
        static_cast<std::uint16_t>(value.signAndExponent | sign);
    return value;
  }

  // A NaN with a random payload, quiet or signaling.
  Bits nan(std::uint16_t sign) {
    std::uint64_t payload = random_() & ~kIntegerBit;
    if ((payload & 1) != 0) payload &= ~(std::uint64_t{1} << 62);
    if (payload == 0) payload = 1;
    return {static_cast<std::uint16_t>(sign | 0x7fff), kIntegerBit | payload};
  }

  // The integer bit as the exponent requires it.
  static Bits canonical(Bits b) {
    // The three steps go in this order: a zero exponent loses the integer bit, any other gains it,
    // and an all-ones exponent then has its whole significand replaced, which makes an infinity
    // and not a NaN.
    if ((b.signAndExponent & 0x7fff) == 0) {
      b.significand &= ~kIntegerBit;
    } else {
      b.significand |= kIntegerBit;
    }
    if ((b.signAndExponent & 0x7fff) == 0x7fff) b.significand = kIntegerBit;
    return b;
  }

  // The only state. Each draw advances it, so one draw more or less anywhere shifts all operands
  // that follow.
  std::mt19937_64 random_;
};

// Everything the arithmetic gives for one pair of operands.
struct Outcome {
  Bits sum, difference, product, quotient, root, scaled;
  std::uint32_t singleOfA, singleOfSum, singleOfProduct;
  std::uint64_t doubleOfA, doubleOfSum, doubleOfQuotient;
  bool less, lessOrEqual, equal;
};

Outcome softwareOutcome(Bits a, Bits b, int power) {
  const SoftwareExtended x = software(a);
  const SoftwareExtended y = software(b);
  const SoftwareExtended product = x * y;
  const SoftwareExtended quotient = x / y;
  Bits magnitude = a;
  magnitude.signAndExponent &= 0x7fff;
  return {(x + y).x87Bits(),
          (x - y).x87Bits(),
          product.x87Bits(),
          quotient.x87Bits(),
          software(magnitude).squareRoot().x87Bits(),
          x.scaledByPowerOfTwo(power).x87Bits(),
          bitsOf(x.toFloat()),
          bitsOf((x + y).toFloat()),
          bitsOf(product.toFloat()),
          bitsOf(x.toDouble()),
          bitsOf((x + y).toDouble()),
          bitsOf(quotient.toDouble()),
          x < y,
          x <= y,
          x == y};
}

#if PAVLEX_X87_HARDWARE
Outcome hardwareOutcome(Bits a, Bits b, int power) {
  const long double x = hardware(a);
  const long double y = hardware(b);
  const long double product = x * y;
  const long double quotient = x / y;
  Bits magnitude = a;
  magnitude.signAndExponent &= 0x7fff;
  return {bitsOf(x + y),
          bitsOf(x - y),
          bitsOf(product),
          bitsOf(quotient),
          bitsOf(std::sqrt(hardware(magnitude))),
          bitsOf(hardwareScaled(x, power)),
          bitsOf(static_cast<float>(x)),
          bitsOf(static_cast<float>(x + y)),
          bitsOf(static_cast<float>(product)),
          bitsOf(static_cast<double>(x)),
          bitsOf(static_cast<double>(x + y)),
          bitsOf(static_cast<double>(quotient)),
          x < y,
          x <= y,
          x == y};
}

testing::AssertionResult sameOutcome(const Outcome& software,
                                     const Outcome& hardware) {
  const struct {
    const char* what;
    testing::AssertionResult result;
  } checks[] = {
      {"a + b", same(software.sum, hardware.sum)},
      {"a - b", same(software.difference, hardware.difference)},
      {"a * b", same(software.product, hardware.product)},
      {"a / b", same(software.quotient, hardware.quotient)},
      {"sqrt |a|", same(software.root, hardware.root)},
      {"a * 2^power", same(software.scaled, hardware.scaled)},
      {"float(a)", same(software.singleOfA, hardware.singleOfA)},
      {"float(a + b)", same(software.singleOfSum, hardware.singleOfSum)},
      {"double(a + b)", same(software.doubleOfSum, hardware.doubleOfSum)},
      {"float(a * b)",
       same(software.singleOfProduct, hardware.singleOfProduct)},
      {"double(a)", same(software.doubleOfA, hardware.doubleOfA)},
      {"double(a / b)",
       same(software.doubleOfQuotient, hardware.doubleOfQuotient)},
  };
  for (const auto& check : checks) {
    if (!check.result) {
      return testing::AssertionFailure()
             << check.what << ": " << check.result.message();
    }
  }
  if (software.less != hardware.less ||
      software.lessOrEqual != hardware.lessOrEqual ||
      software.equal != hardware.equal) {
    return testing::AssertionFailure() << "a comparison differs";
  }
  return testing::AssertionSuccess();
}
#endif

// A digest of outcomes, bit for bit.
class Digest {
 public:
  void add(const Outcome& o) {
    for (const Bits bits :
         {o.sum, o.difference, o.product, o.quotient, o.root, o.scaled}) {
      add(bits);
    }
    for (const std::uint64_t word :
         {std::uint64_t{o.singleOfA}, std::uint64_t{o.singleOfSum},
          std::uint64_t{o.singleOfProduct}, o.doubleOfA, o.doubleOfSum,
          o.doubleOfQuotient}) {
      mix(word);
    }
    mix((o.less ? 1u : 0u) | (o.lessOrEqual ? 2u : 0u) | (o.equal ? 4u : 0u));
  }
  std::uint64_t value() const { return value_; }

 private:
  void add(Bits bits) {
    mix(bits.signAndExponent);
    mix(bits.significand);
  }
  void mix(std::uint64_t word) {
    // The multiplication wraps modulo 2^64. As the multiplier is odd, each step here can be
    // undone, so from one state two different words lead to two different states. The state
    // carries over, so the order of the words counts.
    value_ = (value_ ^ word) * 0x100000001b3;
    // A product carries differences only towards higher bits; folding the high bits down lets them
    // reach the low ones too.
    value_ ^= value_ >> 29;
  }
  std::uint64_t value_ = 0xcbf29ce484222325;
};

// One operand pair and the power of two of the scaling.
struct Pair {
  Bits a;
  Bits b;
  int power;
};

// Every outcome of the pairs that `next` gives (false at the end) against
// the hardware's where there is one, and their digest against the one
// recorded from the hardware; the first few differences are shown.
template <typename Next>
void checkPairs(Next next, std::uint64_t recordedDigest) {
  Digest digest;
#if PAVLEX_X87_HARDWARE
  Digest hardwareDigest;
  int mismatches = 0;
#endif
  Pair pair;
  while (next(pair)) {
    const Outcome outcome = softwareOutcome(pair.a, pair.b, pair.power);
    digest.add(outcome);
#if PAVLEX_X87_HARDWARE
    const Outcome expected = hardwareOutcome(pair.a, pair.b, pair.power);
    hardwareDigest.add(expected);
    if (mismatches < 10) {
      const testing::AssertionResult result = sameOutcome(outcome, expected);
      if (!result) {
        ++mismatches;
        ADD_FAILURE() << "a = " << show(pair.a) << ", b = " << show(pair.b)
                      << ", power " << pair.power << ": " << result.message();
      }
    }
#endif
  }
#if PAVLEX_X87_HARDWARE
  EXPECT_EQ(hardwareDigest.value(), recordedDigest)
      << "the hardware's digest is " << show(hardwareDigest.value());
#endif
  EXPECT_EQ(digest.value(), recordedDigest)
      << "the software results differ from the recorded hardware results";
}

constexpr std::uint64_t kSeed = 20240611;
constexpr int kPairs = 1 << 21;
// The digests of the x87 hardware's outcomes, for the kPairs operand pairs
// of kSeed and for the constructed pairs. Changing the operands changes
// them: the test prints the new one where long double is the x87 format.
constexpr std::uint64_t kX87Digest = 0x518bb65dc7a5df00;
constexpr std::uint64_t kX87ConstructedDigest = 0x919717a691497e15;

TEST(SoftwareExtendedRandomTest, SeededOperandsGiveTheX87Results) {
  OperandSource source(kSeed);
  int i = 0;
  checkPairs(
      [&](Pair& pair) {
        pair.a = source.next();
        pair.b = i % 4 == 0 ? source.near(pair.a) : source.next();
        pair.power = source.power();
        return i++ < kPairs;
      },
      kX87Digest);
}

// Pairs built to land on the hard places of each rounding: for a sum, the
// second operand at every distance below the first (0 to 130 places) with
// significands that make ties, near ties, carries into the next binade
// and cancellations, of both signs, at exponents where the result is
// normal, overflows or is subnormal; for a product, ties of 65-bit exact
// products, and exact products shifted to every place of the subnormal
// range with a tie, a hair above or below it there; for the roundings to
// single and double, values at their overflow and subnormal thresholds and
// at every place of their subnormal ranges; for a root, squares and their
// neighbours.
std::vector<Pair> constructedPairs() {
  std::vector<Pair> pairs;
  std::mt19937_64 random(kSeed + 1);
  const auto bits = [](int field, bool negative, std::uint64_t significand) {
    return Bits{static_cast<std::uint16_t>(field | (negative ? 0x8000 : 0)),
                significand};
  };
  const std::uint64_t kPatterns[] = {kIntegerBit,        kIntegerBit | 1,
                                     ~std::uint64_t{0},  0xc000000000000000,
                                     0xfffffffe00000001, 0};  // 0: random
  for (const int field : {0x3fff, 0x7ffe - 2, 65}) {
    for (int distance = 0; distance <= 130; ++distance) {
      for (const std::uint64_t first : kPatterns) {
        for (const std::uint64_t second : kPatterns) {
          for (int signs = 0; signs < 4; ++signs) {
            const std::uint64_t a = first != 0 ? first : random() | kIntegerBit;
            const std::uint64_t b =
                second != 0 ? second : random() | kIntegerBit;
            const int fieldB = field - distance;
            pairs.push_back(
                {bits(field, signs & 1, a),
                 fieldB >= 1 ? bits(fieldB, signs & 2, b)
                             : bits(0, signs & 2,
                                    b >> (1 - fieldB > 63 ? 63 : 1 - fieldB)),
                 -distance});
          }
        }
      }
    }
  }
  for (int i = 0; i < 20000; ++i) {
    // Odd factors of 33 and 32 bits: a product of 65 bits is a tie.
    const std::uint64_t x = (random() >> 31) | std::uint64_t{1} << 32 | 1;
    const std::uint64_t y = (random() >> 32) | std::uint64_t{1} << 31 | 1;
    const bool negative = (i & 1) != 0;
    pairs.push_back({bits(0x3fff, negative, x << 31),
                     bits(0x3fff + i % 3 - 1, false, y << 32), 1});
  }
  for (int shift = 1; shift <= 66; ++shift) {
    for (int i = 0; i < 60; ++i) {
      // a times a power of two that puts its lowest bits `shift` places
      // below the subnormals' last: exact, then rounded there once, from
      // a tie, a hair below or a hair above it.
      std::uint64_t a = random() | kIntegerBit;
      if (shift <= 64) {
        const std::uint64_t below =
            shift == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << shift) - 1;
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        a = (a & ~below) | ((i % 3 == 0   ? half
                             : i % 3 == 1 ? half - 1
                                          : half + 1) &
                            below);
        a |= kIntegerBit;
      }
      const int fieldB = 1 - shift + 16383 - 100;
      pairs.push_back({bits(100, i & 1, a), bits(fieldB, false, kIntegerBit),
                       -(16382 + shift)});
    }
  }
  // The thresholds of single and double, and every place of their
  // subnormal ranges: a value there and its neighbours.
  std::vector<Bits> thresholds;
  for (int place = 0; place <= 25; ++place) {
    thresholds.push_back(bits(0x3f81 - place, false, kIntegerBit));
    thresholds.push_back(bits(0x3f81 - place, false, 0xc000000000000000));
  }
  for (int place = 0; place <= 54; ++place) {
    thresholds.push_back(bits(0x3c01 - place, false, kIntegerBit));
    thresholds.push_back(bits(0x3c01 - place, false, 0xc000000000000000));
  }
  thresholds.push_back(bits(0x407e, false, 0xffffff8000000000));
  thresholds.push_back(bits(0x407e, false, 0xffffff0000000000));
  thresholds.push_back(bits(0x43fe, false, 0xfffffffffffffc00));
  thresholds.push_back(bits(0x43fe, false, 0xfffffffffffff800));
  const Bits kNudges[] = {
      kOne, {0x3fff, 0x8000000000000001}, {0x3ffe, 0xffffffffffffffff}};
  for (const Bits t : thresholds) {
    for (const Bits nudge : kNudges) {
      for (const bool negative : {false, true}) {
        Bits value = t;
        if (negative) value.signAndExponent |= 0x8000;
        // a is the threshold; a · b, a / b and a + b move off it.
        pairs.push_back({value, nudge, 0});
        pairs.push_back(
            {value,
             {static_cast<std::uint16_t>((t.signAndExponent & 0x7fff) - 64),
              kIntegerBit},
             0});
      }
    }
  }
  for (int i = 0; i < 20000; ++i) {
    // Squares of 32-bit roots, and a unit of the last place either side.
    const std::uint64_t root = (random() >> 32) | std::uint64_t{1} << 31;
    const std::uint64_t square = root * root;
    const int shift = countLeadingZeros64(square);
    const std::uint64_t significand =
        (square << shift) + static_cast<std::uint64_t>(i % 3) - 1;
    pairs.push_back(
        {bits(0x3fff + (i & 1) - shift, false, significand | kIntegerBit), kOne,
         i % 7});
  }
  return pairs;
}

TEST(SoftwareExtendedRandomTest, ConstructedHardCasesGiveTheX87Results) {
  const std::vector<Pair> pairs = constructedPairs();
  std::size_t i = 0;
  checkPairs(
      [&](Pair& pair) {
        if (i == pairs.size()) return false;
        pair = pairs[i++];
        return true;
      },
      kX87ConstructedDigest);
}

struct RowStepCase {
  const char* what;
  std::uint32_t a;
  std::uint32_t b;
  std::uint32_t addend;
  std::uint32_t expected;  // float(Extended(a) * b + addend)
};

// Where rounding to the format and then to single is not rounding once to
// single: a sum a hair from half way between two singles, which the 64-bit
// rounding puts on that point and the tie then sends to the even single;
// and a sum a little further from that point, which the 64-bit rounding
// keeps off it and a rounding to double would not.
constexpr RowStepCase kRowStepCases[] = {
    {"1 + 2^-23 + 2^-24 - 2^-60: down to 1 + 2^-23", 0x397fffc0, 0x39800020,
     0x3f800001, 0x3f800001},
    {"1 + 2^-24 + 2^-60: up to 1 + 2^-23", 0xb97fffc0, 0x39800020, 0x3f800001,
     0x3f800001},
    {"1 + 2^-23 + 2^-24 - 2^-70: up to the even 1 + 2^-22", 0x397ffffe,
     0x39800001, 0x3f800001, 0x3f800002},
    {"1 + 2^-24 + 2^-70: down to the even 1", 0xb97ffffe, 0x39800001,
     0x3f800001, 0x3f800000},
    {"exactly half way, above an odd single", 0x39800000, 0x39800000,
     0x3f800001, 0x3f800002},
    {"exactly half way, above an even single", 0x39800000, 0x39800000,
     0x3f800000, 0x3f800000},
    {"1.5 times the smallest normal single and half a unit", 0x20000001,
     0x1f800000, 0x00800000, 0x00c00000},
    {"a subnormal single: the difference of the two", 0x20000001, 0x1f800000,
     0x80800000, 0x80400000},
    {"the largest single and half its unit: up to infinity", 0x7f7fffff,
     0x3f800000, 0x73000000, 0x7f800000},
    {"the largest single and a hair less than half its unit", 0x7f7fffff,
     0x3f800000, 0x72ffffff, 0x7f7fffff},
    {"twice the largest single", 0x7f7fffff, 0x3f800000, 0x7f7fffff,
     0x7f800000},
    {"+0 * 5 + -0 is +0", 0x00000000, 0x40a00000, 0x80000000, 0x00000000},
    {"-0 * 5 + -0 is -0", 0x80000000, 0x40a00000, 0x80000000, 0x80000000},
    {"a subnormal factor", 0x00000001, 0x3f800000, 0x00800000, 0x00800001},
};

TEST(SoftwareExtendedTest, RowStepsRoundAsTheFormatAndSingleDo) {
  for (const RowStepCase& c : kRowStepCases) {
    SCOPED_TRACE(c.what);
    const float a = floatOfBits(c.a);
    const float b = floatOfBits(c.b);
    const float addend = floatOfBits(c.addend);
    EXPECT_TRUE(same(bitsOf(SoftwareExtended::roundedProductPlus(a, b, addend)),
                     c.expected));
    // The same sum as a square, where the factors are equal, and as the
    // sum of a single with a product's value.
    if (c.a == c.b) {
      EXPECT_TRUE(same(bitsOf(SoftwareExtended::roundedSquarePlus(
                           SoftwareExtended(a), addend)),
                       c.expected));
    }
    if (c.b == 0x3f800000) {
      EXPECT_TRUE(same(bitsOf(SoftwareExtended::roundedSumOfSingles(a, addend)),
                       c.expected));
    }
#if PAVLEX_X87_HARDWARE
    const volatile long double x = a;
    EXPECT_TRUE(same(bitsOf(static_cast<float>(x * b + addend)), c.expected))
        << " from the hardware";
#endif
  }
}

struct ThroughDoubleCase {
  const char* what;
  std::uint64_t digits;
  double scale;
  bool divides;
  std::uint32_t expected;
};

// The exact result a little above half way between two doubles, one of
// which is half way between two singles: rounded to 64 bits it is that
// point between the doubles, whose tie goes to the even double, the
// single half way point, whose tie goes to the even single; rounded to
// double directly it is the odd double above, and so the single above.
constexpr ThroughDoubleCase kThroughDoubleCases[] = {
    {"(3 * 2^51 + 2^28 - 1) * (1 + 2^-52)", 0x001800000fffffff,
     1.0 + DBL_EPSILON, false, 0x59c00000},
    {"(2^52 + 2^28) / (1 - 2^-53)", 0x0010000010000000, 1.0 - DBL_EPSILON / 2,
     true, 0x59800000},
    {"12345 / 1000", 12345, 1000.0, true, 0x4145851f},
    {"0 * 10", 0, 10.0, false, 0x00000000},
    {"7 / 1e40, a subnormal single", 7, 1e40, true, 0x00079f51},
    {"2^53 + 1 digits", 0x0020000000000001, 1.0, false, 0x5a000000},
};

TEST(SoftwareExtendedTest, DigitsScaledThroughDoubleAsTheFormatDoes) {
  for (const ThroughDoubleCase& c : kThroughDoubleCases) {
    SCOPED_TRACE(c.what);
    const SoftwareExtended scale(c.scale);
    const float result =
        c.divides ? SoftwareExtended::quotientThroughDouble(c.digits, scale)
                  : SoftwareExtended::productThroughDouble(c.digits, scale);
    EXPECT_TRUE(same(bitsOf(result), c.expected));
#if PAVLEX_X87_HARDWARE
    const volatile long double digits = static_cast<long double>(c.digits);
    const long double exact = c.divides ? digits / c.scale : digits * c.scale;
    EXPECT_TRUE(same(bitsOf(static_cast<float>(static_cast<double>(exact))),
                     c.expected))
        << " from the hardware";
#endif
  }
}

// Singles of every kind for the steps of the rows: near the field given,
// and so often within a few places of each other (so that sums cancel and
// carry), or anywhere; subnormal, zero, infinite and NaN now and then.
float rowSingle(std::mt19937_64& random, std::uint32_t nearField) {
  const std::uint64_t word = random();
  auto bits = static_cast<std::uint32_t>(word);
  switch (word >> 32 & 31) {
    case 0:
      bits &= 0x807fffff;  // zero or subnormal
      if ((word >> 40 & 3) == 0) bits &= 0x80000000;
      break;
    case 1:
      bits |= 0x7f800000;  // infinite or NaN
      if ((word >> 40 & 3) == 0) bits &= 0xff800000;
      break;
    case 2:
    case 3: break;  // anywhere
    default:        // close to the field given
      bits = (bits & 0x807fffff) | ((nearField + (word >> 40 & 7) - 3) & 0xff)
                                       << 23;
      if ((word >> 44 & 3) == 0) bits &= 0xffff0000;  // short fractions
      break;
  }
  return floatOfBits(bits);
}

// The steps that the rows take in one each give the bits of the
// operations they stand for, and those the hardware gives.
TEST(SoftwareExtendedRandomTest, RowStepsGiveTheBitsOfTheirOperations) {
  std::mt19937_64 random(kSeed + 3);
  int mismatches = 0;
  for (int i = 0; i < (1 << 19) && mismatches < 10; ++i) {
    const auto field = static_cast<std::uint32_t>(random() % 254 + 1);
    const float a = rowSingle(random, field);
    const float b = rowSingle(random, 254 - field);
    const float s = rowSingle(random, field / 2 + 64);
    // Six products, their magnitudes within a few places of each other
    // mostly, and a value of few bits (a difference of two singles) or
    // any.
    float as[6];
    float bs[6];
    const auto common = static_cast<std::uint32_t>(random() % 200 + 28);
    for (int j = 0; j < 6; ++j) {
      as[j] = rowSingle(random, common + (i % 4 == 0 ? j * 3 : 0));
      bs[j] = rowSingle(random, 254 - common);
    }
    const SoftwareExtended value =
        i % 2 == 0 ? SoftwareExtended(a) - b
                   : software(OperandSource(random()).next());
    const SoftwareExtended x(a);
    const SoftwareExtended y(b);
    SoftwareExtended products = SoftwareExtended(as[0]) * bs[0];
    for (int j = 1; j < 6; ++j) {
      products = products + SoftwareExtended(as[j]) * bs[j];
    }
    const std::uint32_t productPlus =
        bitsOf(SoftwareExtended::roundedProductPlus(a, b, s));
    const std::uint32_t singlesSum =
        bitsOf(SoftwareExtended::roundedSumOfSingles(a, s));
    const std::uint32_t squarePlus =
        bitsOf(SoftwareExtended::roundedSquarePlus(value, s));
    // b; a value whose field is within 30 of a's, or one close to a (a
    // residual): differences of any length, exact in double or not.
    std::uint32_t nearBits = bitsOf(a);
    nearBits = (nearBits & 0xff800000) ^
               (static_cast<std::uint32_t>(random()) & 0x807fffff);
    nearBits += static_cast<std::uint32_t>(random() % 61 - 30) << 23;
    const float near = i % 3 == 0   ? b
                       : i % 3 == 1 ? floatOfBits(nearBits)
                                    : a * (1 + (i % 7 - 3) * 0x1p-20f);
    const std::uint32_t differenceSquarePlus =
        bitsOf(SoftwareExtended::roundedSquaredDifferencePlus(a, near, s));
    const Bits sumOfProducts =
        SoftwareExtended::sumOfProducts(as, bs).x87Bits();
    // Digits of up to 9 decimals mostly, scaled by a power of ten or by
    // any double.
    const std::uint64_t digits =
        i % 8 == 0 ? random() >> (random() % 64) : random() % 1000000000;
    const int power = static_cast<int>(random() % 28);
    std::uint64_t tenToThePower = 1;
    for (int p = 0; p < power && p < 19; ++p) tenToThePower *= 10;
    const SoftwareExtended scale =
        i % 3 == 0 ? SoftwareExtended(static_cast<double>(a) * b)
                   : SoftwareExtended::fromUnsigned64(tenToThePower);
    const std::uint32_t product =
        bitsOf(SoftwareExtended::productThroughDouble(digits, scale));
    const std::uint32_t quotient =
        bitsOf(SoftwareExtended::quotientThroughDouble(digits, scale));
    const SoftwareExtended exactDigits =
        SoftwareExtended::fromUnsigned64(digits);
    std::vector<testing::AssertionResult> checks = {
        same(productPlus, bitsOf((x * y + s).toFloat())),
        same(singlesSum, bitsOf((x + s).toFloat())),
        same(squarePlus, bitsOf((value * value + s).toFloat())),
        same(differenceSquarePlus,
             bitsOf(((x - near) * (x - near) + s).toFloat())),
        same(sumOfProducts, products.x87Bits()),
        same(product,
             bitsOf(static_cast<float>((exactDigits * scale).toDouble()))),
        same(quotient,
             bitsOf(static_cast<float>((exactDigits / scale).toDouble()))),
    };
#if PAVLEX_X87_HARDWARE
    // Not with a NaN single: which NaN the hardware gives then depends on
    // whether the compiler loads the single first or hands it to the
    // operation from memory, where the x87 prefers the other NaN. (The
    // type makes it quiet as the load does; the program meets no NaN
    // single.)
    bool nan = std::isnan(a) || std::isnan(b) || std::isnan(s);
    for (int j = 0; j < 6; ++j) nan |= std::isnan(as[j]) || std::isnan(bs[j]);
    if (!nan) {
      const volatile long double hx = a;
      const volatile long double hvalue = hardware(value.x87Bits());
      long double hproducts = static_cast<long double>(as[0]) * bs[0];
      for (int j = 1; j < 6; ++j) {
        hproducts = hproducts + static_cast<long double>(as[j]) * bs[j];
      }
      checks.push_back(
          same(productPlus, bitsOf(static_cast<float>(hx * b + s))));
      checks.push_back(same(singlesSum, bitsOf(static_cast<float>(hx + s))));
      checks.push_back(
          same(squarePlus, bitsOf(static_cast<float>(hvalue * hvalue + s))));
      const long double hdifference = hx - near;
      checks.push_back(
          same(differenceSquarePlus,
               bitsOf(static_cast<float>(hdifference * hdifference + s))));
      checks.push_back(same(sumOfProducts, bitsOf(hproducts)));
      const volatile long double hdigits = static_cast<long double>(digits);
      const long double hscale = hardware(scale.x87Bits());
      const auto throughDouble = [](long double value) {
        return bitsOf(static_cast<float>(static_cast<double>(value)));
      };
      checks.push_back(same(product, throughDouble(hdigits * hscale)));
      checks.push_back(same(quotient, throughDouble(hdigits / hscale)));
    }
#endif
    for (const testing::AssertionResult& check : checks) {
      if (!check) {
        ++mismatches;
        ADD_FAILURE() << "a = " << show(bitsOf(a))
                      << ", b = " << show(bitsOf(b))
                      << ", s = " << show(bitsOf(s))
                      << ", value = " << show(value.x87Bits())
                      << ", as[0] = " << show(bitsOf(as[0])) << ": "
                      << check.message();
        break;
      }
    }
  }
}

#if PAVLEX_X87_HARDWARE
// Every kind of single and double, subnormals, infinities and NaN of every
// payload among them, loaded as the hardware loads it.
TEST(SoftwareExtendedRandomTest, ConversionsFromSingleAndDoubleAreTheX87s) {
  std::mt19937_64 random(kSeed + 2);
  int mismatches = 0;
  for (int i = 0; i < (1 << 20) && mismatches < 10; ++i) {
    const std::uint64_t word = random();
    // The exponent field drawn from its extremes half of the time.
    const std::uint32_t single =
        (i & 1) != 0 ? static_cast<std::uint32_t>(word)
                     : (static_cast<std::uint32_t>(word) & 0x807fffff) |
                           ((i & 2) != 0 ? 0x7f800000 : 0);
    const std::uint64_t wide =
        (i & 1) != 0 ? word
                     : (word & 0x800fffffffffffff) |
                           ((i & 2) != 0 ? 0x7ff0000000000000 : 0);
    const volatile float f = floatOfBits(single);
    const volatile double d = doubleOfBits(wide);
    const testing::AssertionResult fromFloat =
        same(SoftwareExtended(floatOfBits(single)).x87Bits(),
             bitsOf(static_cast<long double>(f)));
    const testing::AssertionResult fromDouble =
        same(SoftwareExtended(doubleOfBits(wide)).x87Bits(),
             bitsOf(static_cast<long double>(d)));
    if (!fromFloat || !fromDouble) {
      ++mismatches;
      ADD_FAILURE() << show(single) << ": " << fromFloat.message() << "; "
                    << show(wide) << ": " << fromDouble.message();
    }
  }
}
#endif

}  // namespace
}  // namespace pavlex
