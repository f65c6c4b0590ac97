#include "regression/solvers.h"

#include <gtest/gtest.h>

#include "numeric/extended.h"
#include "tests/support/regression_helpers.h"

namespace pavlex {
namespace {

using testing_support::stopOf;
using testing_support::systemOf;

TEST(SolveCramer3, DiagonalSystemIsSolvedExactly) {
  const LinearSystem system =
      systemOf({{2, 0, 0}, {0, 3, 0}, {0, 0, 4}}, {2, 6, 12});
  float x[kMaxOrder];
  solveCramer3(system, x);
  EXPECT_EQ(x[0], 1.0f);
  EXPECT_EQ(x[1], 2.0f);
  EXPECT_EQ(x[2], 3.0f);
}

TEST(SolveCramer3, GeneralSystemKeepsItsSolution) {
  // 2a + b - c = 3, a + 3b + 2c = 13, -a + b + 4c = 13: a = 1, b = 2, c = 3.
  // Small integers keep every product exact, so each determinant is.
  const LinearSystem system =
      systemOf({{2, 1, -1}, {1, 3, 2}, {-1, 1, 4}}, {1, 13, 13});
  float x[kMaxOrder];
  solveCramer3(system, x);
  EXPECT_EQ(x[0], 1.0f);
  EXPECT_EQ(x[1], 2.0f);
  EXPECT_EQ(x[2], 3.0f);
}

// D = 0 for rows (1, 1, 0), (1, 1, 0), (0, 0, 1); D1 = r(1) - r(2) decides
// between the division by zero and 0/0.
TEST(SolveCramer3, ZeroDeterminantIsTheDivisionFaultOfTheFirstQuotient) {
  const struct {
    float r[3];
    int code;
  } cases[] = {{{1, 0, 0}, kDivideByZero}, {{1, 1, 0}, kInvalidOperation}};
  for (const auto& c : cases) {
    const LinearSystem system =
        systemOf({{1, 1, 0}, {1, 1, 0}, {0, 0, 1}}, {c.r[0], c.r[1], c.r[2]});
    float x[kMaxOrder] = {-7, -7, -7};
    const auto stop = stopOf([&] { solveCramer3(system, x); });
    ASSERT_TRUE(stop.has_value());
    EXPECT_EQ(stop->kind(), StopKind::kArithmetic);
    EXPECT_EQ(stop->code(), c.code);
    EXPECT_EQ(x[0], -7.0f);  // nothing written
  }
}

TEST(SolveCramer3, DeterminantBeyondSingleRangeIsTheOverflowFault) {
  const LinearSystem system =
      systemOf({{1e13f, 0, 0}, {0, 1e13f, 0}, {0, 0, 1e13f}}, {1, 1, 1});
  float x[kMaxOrder];
  const auto stop = stopOf([&] { solveCramer3(system, x); });
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->code(), kOverflow);
}

TEST(SolveGaussJordan, DiagonalSystemsGiveRightHandSideOverDiagonal) {
  LinearSystem four;
  LinearSystem five;
  four.order = 4;
  five.order = 5;
  const float diagonal[5] = {2, -4, 0.5f, 3, 10};
  const float rhs[5] = {1, 8, 3, 1, -5};
  for (int i = 0; i < 5; ++i) {
    five.a.at(i + 1, i + 1) = diagonal[i];
    five.r[i] = rhs[i];
    if (i < 4) {
      four.a.at(i + 1, i + 1) = diagonal[i];
      four.r[i] = rhs[i];
    }
  }
  float x4[kMaxOrder];
  float x5[kMaxOrder];
  solveGaussJordan(four, x4);
  solveGaussJordan(five, x5);
  for (int i = 0; i < 5; ++i) {
    const float expected = storeSingle(divide(Extended(rhs[i]), diagonal[i]));
    if (i < 4) {
      EXPECT_EQ(x4[i], expected) << i;
    }
    EXPECT_EQ(x5[i], expected) << i;
  }
}

TEST(SolveGaussJordan, GeneralSystemAndTheInputsStayUnchanged) {
  // x = (1, -1, 2, 0.5) of a system with small integer coefficients.
  const LinearSystem system =
      systemOf({{4, 1, 0, 2}, {1, 5, 1, 0}, {0, 1, 6, 2}, {2, 0, 2, 8}},
               {4, -2, 12, 10});
  const LinearSystem copy = system;
  float x[kMaxOrder];
  solveGaussJordan(system, x);
  EXPECT_NEAR(x[0], 1.0f, 1e-6f);
  EXPECT_NEAR(x[1], -1.0f, 1e-6f);
  EXPECT_NEAR(x[2], 2.0f, 1e-6f);
  EXPECT_NEAR(x[3], 0.5f, 1e-6f);
  EXPECT_EQ(0, std::memcmp(&copy, &system, sizeof system));
}

// Rows are never exchanged: the permutation that swaps the first two
// components is invertible, but its first pivot is 0. The first division
// of the pivot row is W(1,1) / 0, which is 0/0.
TEST(SolveGaussJordan, ZeroFirstPivotStopsEvenAnInvertibleSystem) {
  const LinearSystem system = systemOf(
      {{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}, {1, 2, 3, 4});
  float x[kMaxOrder];
  const auto stop = stopOf([&] { solveGaussJordan(system, x); });
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->kind(), StopKind::kArithmetic);
  EXPECT_EQ(stop->code(), kInvalidOperation);
}

// Row 2 is row 1 twice over: the elimination leaves 0 at W(2,2). Column 1
// is then 0 below its pivot, so this division is 0/0 as well.
TEST(SolveGaussJordan, ZeroPivotOfALaterStepStops) {
  const LinearSystem system = systemOf({{1, 2, 0, 0, 0},
                                        {2, 4, 0, 0, 0},
                                        {0, 0, 1, 0, 0},
                                        {0, 0, 0, 1, 0},
                                        {0, 0, 0, 0, 1}},
                                       {1, 1, 1, 1, 1});
  float x[kMaxOrder];
  const auto stop = stopOf([&] { solveGaussJordan(system, x); });
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->kind(), StopKind::kArithmetic);
  EXPECT_EQ(stop->code(), kInvalidOperation);
}

}  // namespace
}  // namespace pavlex
