// The result report of one regression on the console. The three models
// share one layout; what differs is the table kept per k in report.cc.
#ifndef PAVLEX_TEXTIO_REPORT_H_
#define PAVLEX_TEXTIO_REPORT_H_

#include <cstdint>

#include "regression/regression_results.h"
#include "textio/console.h"

namespace pavlex {

// The report of a regression over rows 1 ... rowCount.
void writeReport(Console& console, const RegressionResults& results,
                 std::int32_t rowCount);

}  // namespace pavlex

#endif  // PAVLEX_TEXTIO_REPORT_H_
