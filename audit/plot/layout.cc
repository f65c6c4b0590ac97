/*
 * Computes axes, labels and places as plain numbers, without drawing and without state.
 * residualAxes gathers the extremes of both fits and has roundAxis widen each range and set its
 * ticks; residualPlace then maps a point through these axes into the panel that pageLayout gives.
 * A tick's label depends on its axis's step as well as on its value, so the two must come from the
 * same axis.
 */
#include "audit/plot/layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace pavlex::audit {

namespace {

// At least this many steps between the ends: with steps of 1, 2 and 5
// there are then four to ten ticks.
constexpr int kFewestSteps = 4;
// The part of the range added at each end: 0 to 1 becomes -0.04 to 1.04.
constexpr double kMargin = 0.04;
// A range narrower than this part of its values' size is taken as empty.
constexpr double kEmptyRange = 1e-9;

// `value` must be above zero. The small addition keeps a power of ten whose logarithm comes out a
// hair too low from falling to the power below.
int powerOfTenBelow(double value) {
  return static_cast<int>(std::floor(std::log10(value) + 1e-9));
}

// 1, 2 or 5 times a power of ten, the largest at or below `raw`.
double roundStep(double raw) {
  // For 0.27 the power is 0.1: 0.5 is too large, 0.2 fits and is the step.
  const double power = std::pow(10.0, powerOfTenBelow(raw));
  for (const double factor : {5.0, 2.0}) {
    if (factor * power <= raw * (1 + 1e-9)) return factor * power;
  }
  return power;
}

std::string withoutTrailingZeros(std::string mantissa) {
  // Zeros are cut only after a decimal point: "2.50" becomes "2.5" and "2.00" becomes "2", but a
  // whole number keeps its own.
  if (mantissa.find('.') == std::string::npos) return mantissa;
  mantissa.erase(mantissa.find_last_not_of('0') + 1);
  if (mantissa.back() == '.') mantissa.pop_back();
  return mantissa;
}

}  // namespace

Axis roundAxis(double low, double high) {
  // Tested first, as comparisons with NaN are false and would let it through the steps below. One
  // such end replaces both.
  if (!std::isfinite(low) || !std::isfinite(high)) {
    low = -1;
    high = 1;
  }
  if (low > high) std::swap(low, high);
  const double size = std::max(std::fabs(low), std::fabs(high));
  // 7.5 alone becomes 7.425 to 7.575. Zero has no size to take a part of and becomes -1 to 1.
  if (high - low <= size * kEmptyRange) {
    const double half = size > 0 ? size * 0.01 : 1;
    low -= half;
    high += half;
  }
  const double margin = (high - low) * kMargin;
  low -= margin;
  high += margin;

  Axis axis;
  axis.low = low;
  axis.high = high;
  // For 0 to 1 the widened range is 1.08, a quarter of it 0.27 and the step 0.2, which gives six
  // ticks from 0 to 1.
  axis.step = roundStep((high - low) / kFewestSteps);
  const double first = std::ceil(low / axis.step);
  const double last = std::floor(high / axis.step);
  for (double i = first; i <= last; ++i) {
    // Each tick is multiplied out from its index, so rounding errors do not add up along the axis.
    // What is zero but for rounding, or a negative zero, becomes plain 0.
    const double tick = i * axis.step;
    axis.ticks.push_back(std::fabs(tick) < axis.step * 1e-9 ? 0 : tick);
  }
  return axis;
}

std::string tickLabel(double value, double step) {
  if (value == 0) return "0";
  char text[48];
  const int stepPower = powerOfTenBelow(step);
  const double size = std::fabs(value);
  if (size >= 1e6 || step < 1e-4) {
    const int valuePower = powerOfTenBelow(size);
    // As many digits as tell neighbouring ticks apart: 2.5e6 with a step of 5e5 has the powers 6
    // and 5, so one digit.
    const int digits = std::clamp(valuePower - stepPower, 0, 9);
    std::snprintf(text, sizeof text, "%.*e", digits, value);
    const std::string label = text;
    const std::size_t e = label.find('e');
    return withoutTrailingZeros(label.substr(0, e)) + label.substr(e);
  }
  // A step of 0.05 has the power -2 and gives two decimals; a step of 20 gives none. Steps here
  // are at least 1e-4, so four decimals are the most.
  std::snprintf(text, sizeof text, "%.*f", std::max(0, -stepPower), value);
  return text;
}

PageLayout pageLayout() {
  PageLayout layout;
  layout.title = {36, 14, kPageWidth - 72, 30};
  layout.residualPanel = {78, 72, 300, 240};
  layout.digitsPanel = {488, 72, 204, 240};
  layout.notes = {36, 370, kPageWidth - 72, kPageHeight - 370 - 8};
  return layout;
}

ResidualAxes residualAxes(const PlotModel& model, double headroom) {
  // The fitted range starts inside out, so that a model without points is known below by low above
  // high. The residuals start at 0, which keeps zero on their axis.
  double fittedLow = std::numeric_limits<double>::infinity();
  double fittedHigh = -fittedLow;
  double residualLow = 0;
  double residualHigh = 0;
  for (const std::vector<ResidualPoint>* points :
       {&model.pavlex, &model.exact}) {
    for (const ResidualPoint& point : *points) {
      fittedLow = std::min(fittedLow, point.fitted);
      fittedHigh = std::max(fittedHigh, point.fitted);
      residualLow = std::min(residualLow, point.residual);
      residualHigh = std::max(residualHigh, point.residual);
    }
  }
  if (fittedLow > fittedHigh) fittedLow = fittedHigh = 0;
  if (headroom > 0 && headroom < 1) {
    const double range = residualHigh - residualLow;
    // Dividing by 1 - headroom makes the added part a share of the new range, not of the old: a
    // range of 1.5 with a headroom of 0.25 grows by 0.5, a quarter of 2.
    residualHigh += (range > 0 ? range : 1) * headroom / (1 - headroom);
  }
  return {roundAxis(fittedLow, fittedHigh),
          roundAxis(residualLow, residualHigh)};
}

PagePoint residualPlace(const PageLayout& layout, const ResidualAxes& axes,
                        const ResidualPoint& point) {
  const Box& panel = layout.residualPanel;
  // The residual axis runs from the panel's bottom to its top, as y grows downwards on the page.
  return {axes.fitted.place(point.fitted, panel.left, panel.right()),
          axes.residual.place(point.residual, panel.bottom(), panel.top)};
}

}  // namespace pavlex::audit
