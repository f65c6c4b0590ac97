// The left panel: the residuals of PAVLEX's run (the rows of its residual
// file) and of the exact fit against their fitted values, with a zero
// line, both axes, a legend and what is missing and why.
#ifndef PAVLEX_AUDIT_PLOT_RESIDUAL_PANEL_H_
#define PAVLEX_AUDIT_PLOT_RESIDUAL_PANEL_H_

#include "audit/plot_canvas.h"
#include "audit/plot_layout.h"
#include "audit/plot_model.h"

namespace pavlex::audit {

void drawResidualPanel(Canvas& canvas, const PageLayout& layout,
                       const PlotModel& model);

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_PLOT_RESIDUAL_PANEL_H_
