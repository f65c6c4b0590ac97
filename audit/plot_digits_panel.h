// The right panel: for each printed figure, bars of its right digits
// against the data as written and against the stored values, a mark at
// the digits its field prints, and the bars of wrong prints in red.
#ifndef PAVLEX_AUDIT_PLOT_DIGITS_PANEL_H_
#define PAVLEX_AUDIT_PLOT_DIGITS_PANEL_H_

#include "audit/plot_canvas.h"
#include "audit/plot_layout.h"
#include "audit/plot_model.h"

namespace pavlex::audit {

void drawDigitsPanel(Canvas& canvas, const PageLayout& layout,
                     const PlotModel& model);

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_PLOT_DIGITS_PANEL_H_
