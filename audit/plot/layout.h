// Where everything stands on the picture's page, in points (1/72 inch)
// from its top left corner: the title, the two panels and their axes, and
// the notes below them; and the axes themselves, ranges of round numbers
// with ticks at steps of 1, 2 or 5 times a power of ten and their labels.
// Shared by the drawing and by the tests that look for the marks on it.
#ifndef PAVLEX_AUDIT_PLOT_LAYOUT_H_
#define PAVLEX_AUDIT_PLOT_LAYOUT_H_

#include <string>
#include <vector>

#include "audit/plot/model.h"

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

// 10 by 6 inches.
constexpr double kPageWidth = 720;
constexpr double kPageHeight = 432;
// A PNG has 150 pixels per inch: 1500 by 900.
constexpr int kPngDotsPerInch = 150;
constexpr double kPngPixelsPerPoint = kPngDotsPerInch / 72.0;

struct Box {
  double left;
  double top;
  double width;
  double height;

  double right() const { return left + width; }
  double bottom() const { return top + height; }
};

struct PageLayout {
  Box title;
  Box residualPanel;  // the frame of the residual plot
  Box digitsPanel;    // the frame of the bars
  Box notes;          // the cause and the warnings
};

PageLayout pageLayout();

// The axes of the residual plot: fitted values across, residuals up,
// around every point of both fits and zero.
struct ResidualAxes {
  Axis fitted;
  Axis residual;
};

// `headroom`, 0 to below 1: the part of the panel's height above every
// residual, kept free for notes.
ResidualAxes residualAxes(const PlotModel& model, double headroom = 0);

// Where a point of the residual plot stands on the page.
struct PagePoint {
  double x;
  double y;
};

PagePoint residualPlace(const PageLayout& layout, const ResidualAxes& axes,
                        const ResidualPoint& point);

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_PLOT_LAYOUT_H_
