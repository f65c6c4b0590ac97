#include "textio/extended.h"

#include <cfloat>
#include <cmath>

#include <gtest/gtest.h>

#include "textio/stop.h"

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

TEST(ExtendedTest, IsTheSixtyFourBitSignificandFormat) {
  // 1 + 2^-63 is representable only with a 64-bit significand.
  const Extended tiny = std::ldexp(Extended(1), -63);
  EXPECT_NE(Extended(1) + tiny, Extended(1));
}

TEST(ExtendedTest, StoreSingleRoundsOnceToNearestEven) {
  // 1 + 2^-24 lies halfway between two singles: ties go to the even one.
  EXPECT_EQ(storeSingle(Extended(1) + std::ldexp(Extended(1), -24)), 1.0f);
  // A hair above the halfway point rounds up; a double rounding through
  // double would lose the hair.
  const Extended aboveHalf =
      Extended(1) + std::ldexp(Extended(1), -24) + std::ldexp(Extended(1), -60);
  EXPECT_EQ(storeSingle(aboveHalf), 1.0f + FLT_EPSILON);
  // Underflow is no fault.
  EXPECT_EQ(storeSingle(std::ldexp(Extended(1), -160)), 0.0f);
  EXPECT_EQ(storeSingle(std::ldexp(Extended(1), -149)), FLT_TRUE_MIN);
}

TEST(ExtendedTest, StoreSingleOverflowIsTheOverflowFault) {
  // FLT_MAX and values that round to it are stored.
  EXPECT_EQ(storeSingle(FLT_MAX), FLT_MAX);
  EXPECT_EQ(storeSingle(Extended(FLT_MAX) * (1 + std::ldexp(Extended(1), -25))),
            FLT_MAX);
  for (const Extended value : {Extended(FLT_MAX) * 2, -Extended(FLT_MAX) * 2,
                               std::ldexp(Extended(1), 128)}) {
    const Stop stop = stopOf([&] { storeSingle(value); });
    EXPECT_EQ(stop.kind(), StopKind::kArithmetic);
    EXPECT_EQ(stop.code(), kOverflow);
    EXPECT_EQ(stop.exitStatus(), 132);
  }
}

TEST(ExtendedTest, DivisionFaults) {
  EXPECT_EQ(divide(1, 4), Extended(0.25));
  const Stop byZero = stopOf([] { divide(3, 0); });
  EXPECT_EQ(byZero.code(), kDivideByZero);
  EXPECT_EQ(byZero.exitStatus(), 131);
  EXPECT_EQ(stopOf([] { divide(-3, -0.0L); }).code(), kDivideByZero);
  const Stop invalid = stopOf([] { divide(0, 0); });
  EXPECT_EQ(invalid.code(), kInvalidOperation);
  EXPECT_EQ(invalid.exitStatus(), 129);
}

TEST(ExtendedTest, SquareRoot) {
  EXPECT_EQ(squareRoot(4), Extended(2));
  EXPECT_EQ(squareRoot(0), Extended(0));
  EXPECT_EQ(squareRoot(-0.0L), Extended(0));
  EXPECT_FALSE(std::signbit(squareRoot(-0.0L)));
  // Too small to be a normal number: 0, even when negative.
  EXPECT_EQ(squareRoot(-std::numeric_limits<Extended>::denorm_min()), 0);
  // Taken with the 64-bit significand: sqrt(2) to 64 bits, not to 53.
  EXPECT_NE(squareRoot(2), Extended(std::sqrt(2.0)));
  const Stop domain = stopOf([] { squareRoot(-1e-30L); });
  EXPECT_EQ(domain.kind(), StopKind::kMath);
  EXPECT_EQ(domain.code(), kDomain);
  EXPECT_EQ(domain.exitStatus(), 1);
}

}  // namespace
}  // namespace pavlex
