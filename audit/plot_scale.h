// The axes of the picture: a range of round numbers around the values an
// axis must show, its ticks at steps of 1, 2 or 5 times a power of ten,
// and the labels of those ticks.
#ifndef PAVLEX_AUDIT_PLOT_SCALE_H_
#define PAVLEX_AUDIT_PLOT_SCALE_H_

#include <string>
#include <vector>

namespace pavlex::audit {

struct Axis {
  double low;
  double high;
  double step;                // between two ticks
  std::vector<double> ticks;  // the multiples of step from low to high

  // Where `value` stands between `from` (for low) and `to` (for high).
  double place(double value, double from, double to) const {
    return from + (value - low) / (high - low) * (to - from);
  }
};

// An axis from a little below `low` to a little above `high`, so that
// marks at the values stay off its ends, with four to ten ticks; an
// empty range is widened around its value.
Axis roundAxis(double low, double high);

// A tick's label with as many decimals as the step needs ("0.25", "-3",
// "1000.5"), or in exponent form ("2e+06", "-1.5e-05") for very large or
// very small ticks.
std::string tickLabel(double value, double step);

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_PLOT_SCALE_H_
