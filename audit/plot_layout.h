// Where everything stands on the picture's page, in points (1/72 inch)
// from its top left corner: the title, the two panels and their axes, and
// the notes below them. Shared by the drawing and by the tests that look
// for the marks on it.
#ifndef PAVLEX_AUDIT_PLOT_LAYOUT_H_
#define PAVLEX_AUDIT_PLOT_LAYOUT_H_

#include "audit/plot_model.h"
#include "audit/plot_scale.h"

namespace pavlex::audit {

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
  Box residualPanel;   // the frame of the residual plot
  Box digitsPanel;     // the frame of the bars
  Box notes;           // the cause and the warnings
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
