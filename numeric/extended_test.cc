#include "numeric/extended.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include "numeric/stop.h"

namespace pavlex {
namespace {

template <typename Operation>
Stop stopOf(Operation operation) {
  try {
    operation();
  } catch (const Stop& stop) {
    return stop;
  }
  ADD_FAILURE() << "no stop";
  return Stop::math(kMathOverflow);
}

Extended powerOfTwo(int exponent) {
  return scaledByPowerOfTwo(Extended(1), exponent);
}

TEST(ExtendedTest, IsTheSixtyFourBitSignificandFormat) {
  // 1 + 2^-63 is representable only with a 64-bit significand.
  EXPECT_NE(Extended(1) + powerOfTwo(-63), Extended(1));
  EXPECT_EQ(Extended(1) + powerOfTwo(-64), Extended(1));
}

TEST(ExtendedTest, UnsignedIntegersAndPowersOfTwoAreExact) {
  // 2^64 - 1 needs every bit of the significand: less 2^64 it leaves -1.
  const Extended largest = fromUnsigned64(UINT64_MAX);
  EXPECT_EQ(largest - powerOfTwo(64), Extended(-1));
  EXPECT_EQ(fromUnsigned64(0), Extended(0));
  // Far beyond the range of double in both directions, and back.
  EXPECT_EQ(scaledByPowerOfTwo(scaledByPowerOfTwo(largest, 2000), -2000),
            largest);
  EXPECT_EQ(scaledByPowerOfTwo(powerOfTwo(-2000), 2000), Extended(1));
  EXPECT_EQ(scaledByPowerOfTwo(Extended(3), -1), Extended(1.5));
}

TEST(ExtendedTest, RoundedToDoubleOnceToNearestEven) {
  // 1 + 2^-53 lies halfway between two doubles: ties go to the even one;
  // a hair above the halfway point rounds up.
  EXPECT_EQ(roundedToDouble(Extended(1) + powerOfTwo(-53)), 1.0);
  EXPECT_EQ(roundedToDouble(Extended(1) + powerOfTwo(-53) + powerOfTwo(-63)),
            1.0 + DBL_EPSILON);
  EXPECT_EQ(roundedToDouble(Extended(-0.1)), -0.1);
}

TEST(ExtendedTest, StoreSingleRoundsOnceToNearestEven) {
  // 1 + 2^-24 lies halfway between two singles: ties go to the even one.
  EXPECT_EQ(storeSingle(Extended(1) + powerOfTwo(-24)), 1.0f);
  // A hair above the halfway point rounds up; a double rounding through
  // double would lose the hair.
  const Extended aboveHalf = Extended(1) + powerOfTwo(-24) + powerOfTwo(-60);
  EXPECT_EQ(storeSingle(aboveHalf), 1.0f + FLT_EPSILON);
  // Underflow is no fault.
  EXPECT_EQ(storeSingle(powerOfTwo(-160)), 0.0f);
  EXPECT_EQ(storeSingle(powerOfTwo(-149)), FLT_TRUE_MIN);
}

TEST(ExtendedTest, StoreSingleOverflowIsTheOverflowFault) {
  // FLT_MAX and values that round to it are stored.
  EXPECT_EQ(storeSingle(FLT_MAX), FLT_MAX);
  EXPECT_EQ(storeSingle(Extended(FLT_MAX) * (1 + powerOfTwo(-25))), FLT_MAX);
  for (const Extended value :
       {Extended(FLT_MAX) * 2, -Extended(FLT_MAX) * 2, powerOfTwo(128)}) {
    const Stop stop = stopOf([&] { storeSingle(value); });
    EXPECT_EQ(stop.kind(), StopKind::kArithmetic);
    EXPECT_EQ(stop.code(), kOverflow);
  }
}

TEST(ExtendedTest, DivisionFaults) {
  EXPECT_EQ(divide(1, 4), Extended(0.25));
  const Stop byZero = stopOf([] { divide(3, 0); });
  EXPECT_EQ(byZero.kind(), StopKind::kArithmetic);
  EXPECT_EQ(byZero.code(), kDivideByZero);
  EXPECT_EQ(stopOf([] { divide(-3, Extended(-0.0)); }).code(), kDivideByZero);
  const Stop invalid = stopOf([] { divide(0, 0); });
  EXPECT_EQ(invalid.kind(), StopKind::kArithmetic);
  EXPECT_EQ(invalid.code(), kInvalidOperation);
}

TEST(ExtendedTest, SquareRoot) {
  EXPECT_EQ(squareRoot(4), Extended(2));
  EXPECT_EQ(squareRoot(0), Extended(0));
  EXPECT_EQ(squareRoot(Extended(-0.0)), Extended(0));
  EXPECT_FALSE(std::signbit(storeSingle(squareRoot(Extended(-0.0)))));
  // Too small to be a normal number: 0, even when negative.
  EXPECT_EQ(squareRoot(-powerOfTwo(-16400)), 0);
  // Taken with the 64-bit significand: sqrt(2) to 64 bits, not to 53.
  EXPECT_NE(squareRoot(2), Extended(std::sqrt(2.0)));
  const Stop domain = stopOf([] { squareRoot(Extended(-1e-30)); });
  EXPECT_EQ(domain.kind(), StopKind::kMath);
  EXPECT_EQ(domain.code(), kDomain);
}

}  // namespace
}  // namespace pavlex
