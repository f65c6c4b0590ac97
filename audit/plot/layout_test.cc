/*
 * Checks the axes and tick labels as numbers, with no drawing. The axes are tested by the
 * properties they must have over a spread of ranges, then on empty, non-finite and reversed input;
 * the labels are compared with exact texts.
 */
#include "audit/plot/layout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pavlex::audit {
namespace {

// The ticks are round multiples of a step of 1, 2 or 5 times a power of
// ten, inside the axis, four to ten of them, and the values stand off
// the axis's ends.
TEST(PlotScale, AxesHoldTheirValuesBetweenRoundTicks) {
  // Ranges across zero, far from it, very small and very large. The one at -17 is narrow, but its
  // width of 0.001 is well above a billionth of 17, so it is not widened as an empty one.
  const std::pair<double, double> ranges[] = {
      {0, 1},       {-0.5, 1},      {2046.6, 2051.1}, {-3.2e-7, 4.1e-7},
      {1e30, 3e30}, {-17, -16.999}, {0, 48.7},        {-2e6, 5e6},
  };
  for (const auto& [low, high] : ranges) {
    const Axis axis = roundAxis(low, high);
    EXPECT_LT(axis.low, low) << low;
    EXPECT_GT(axis.high, high) << high;
    EXPECT_GE(axis.ticks.size(), 4u) << low << " " << high;
    EXPECT_LE(axis.ticks.size(), 10u) << low << " " << high;
    // The step without its power of ten: 0.2 / 0.1 gives 2.
    const double mantissa =
        axis.step / std::pow(10.0, std::floor(std::log10(axis.step)));
    EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-9 ||
                std::fabs(mantissa - 2) < 1e-9 ||
                std::fabs(mantissa - 5) < 1e-9)
        << axis.step;
    for (const double tick : axis.ticks) {
      EXPECT_GE(tick, axis.low);
      EXPECT_LE(tick, axis.high);
      // A tick divided by its step need not come out whole in doubles, so it is compared with the
      // nearest whole number.
      EXPECT_NEAR(tick / axis.step, std::round(tick / axis.step), 1e-6) << tick;
    }
    EXPECT_DOUBLE_EQ(axis.place(axis.low, 10, 20), 10);
    EXPECT_DOUBLE_EQ(axis.place(axis.high, 10, 20), 20);
  }
}

TEST(PlotScale, EmptyAndBrokenRangesAreWidened) {
  // Zero is widened by a fixed amount, the others by a part of their size: adding 1 to -1e20 would
  // not change the double at all.
  for (const double value : {0.0, 7.5, -1e20}) {
    const Axis axis = roundAxis(value, value);
    EXPECT_LT(axis.low, value);
    EXPECT_GT(axis.high, value);
    EXPECT_GE(axis.ticks.size(), 4u);
  }
  // Neither end can be used, so the axis must fall back to a finite range of its own.
  const Axis broken = roundAxis(NAN, INFINITY);
  EXPECT_TRUE(std::isfinite(broken.low) && std::isfinite(broken.high));
  const Axis swapped = roundAxis(3, 1);
  EXPECT_LT(swapped.low, 1);
  EXPECT_GT(swapped.high, 3);
}

TEST(PlotScale, TickLabels) {
  struct Case {
    double value;
    double step;
    const char* label;
  };
  // The step decides the decimals, and 1e6 or a step below 1e-4 brings the exponent form. 3e30
  // with a step of 5e29 is first printed as "3.0e+30" and must lose its zero.
  const Case cases[] = {
      {0, 0.2, "0"},
      {0.4, 0.2, "0.4"},
      {-0.6, 0.2, "-0.6"},
      {2048, 1, "2048"},
      {1000.5, 0.5, "1000.5"},
      {-3, 1, "-3"},
      {0.25, 0.05, "0.25"},
      {40, 20, "40"},
      {2e6, 1e6, "2e+06"},
      {2.5e6, 5e5, "2.5e+06"},
      {-1.5e-5, 5e-6, "-1.5e-05"},
      {3e30, 5e29, "3e+30"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tickLabel(c.value, c.step), c.label) << c.value;
}

}  // namespace
}  // namespace pavlex::audit
