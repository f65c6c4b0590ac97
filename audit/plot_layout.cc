/*
 * Fixes the places of the title, panels and notes, and maps residual points onto the page. One
 * pair of axes is made from the points of both fits, so their marks can be compared; residualPlace
 * must get those same axes for each point.
 */
#include "audit/plot_layout.h"

#include <algorithm>
#include <limits>

namespace pavlex::audit {

PageLayout pageLayout() {
  PageLayout layout;
  layout.title = {36, 14, kPageWidth - 72, 30};
  layout.residualPanel = {78, 72, 300, 240};
  layout.digitsPanel = {488, 72, 204, 240};
  layout.notes = {36, 370, kPageWidth - 72, kPageHeight - 370 - 8};
  return layout;
}

ResidualAxes residualAxes(const PlotModel& model, double headroom) {
  double fittedLow = std::numeric_limits<double>::infinity();
  double fittedHigh = -fittedLow;
  double residualLow = 0;
  double residualHigh = 0;
  for (const std::vector<ResidualPoint>* points : {&model.pavlex, &model.exact}) {
    for (const ResidualPoint& point : *points) {
      fittedLow = std::min(fittedLow, point.fitted);
      fittedHigh = std::max(fittedHigh, point.fitted);
      residualLow = std::min(residualLow, point.residual);
      residualHigh = std::max(residualHigh, point.residual);
    }
  }
  // Only without points is low still above high; the infinities must not reach roundAxis.
  if (fittedLow > fittedHigh) fittedLow = fittedHigh = 0;
  if (headroom > 0 && headroom < 1) {
    const double range = residualHigh - residualLow;
    // With a range of 3 and a headroom of 0.25 this adds 3 * 0.25 / 0.75 = 1, a quarter of the new
    // range of 4.
    residualHigh += (range > 0 ? range : 1) * headroom / (1 - headroom);
  }
  return {roundAxis(fittedLow, fittedHigh), roundAxis(residualLow, residualHigh)};
}

PagePoint residualPlace(const PageLayout& layout, const ResidualAxes& axes,
                        const ResidualPoint& point) {
  const Box& panel = layout.residualPanel;
  // Page y grows downwards, so low residuals go to the bottom.
  return {axes.fitted.place(point.fitted, panel.left, panel.right()),
          axes.residual.place(point.residual, panel.bottom(), panel.top)};
}

}  // namespace pavlex::audit
