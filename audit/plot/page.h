// The whole page of the picture on a cairo context whose unit is the
// point: the title with the data file, n and k, the residual panel, the
// digits panel and, below them, the verdict's first cause and the count
// of the data warnings.
#ifndef PAVLEX_AUDIT_PLOT_PAGE_H_
#define PAVLEX_AUDIT_PLOT_PAGE_H_

#include <cairo.h>

#include "audit/plot/model.h"

namespace pavlex::audit {

void drawPage(cairo_t* context, const PlotModel& model);

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_PLOT_PAGE_H_
