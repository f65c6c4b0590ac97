// The result report of one regression on the console. The three models
// share one layout; what differs is the table kept per k in report.cc.
#ifndef PAVLEX_TEXTIO_REPORT_H_
#define PAVLEX_TEXTIO_REPORT_H_

#include <cstdint>
#include <functional>

#include "textio/console.h"

namespace pavlex {

struct ReportValues {
  int k = 0;
  float b[5] = {};  // b0 ... bk
  float t[5] = {};  // t1 ... tk at index 1 ... k
  std::int32_t residualDf = 0;
  std::int32_t rowCount = 0;
  float multipleR = 0;
  float adjustedRSquared = 0;
  float fValue = 0;
  // Formed when their lines are written.
  std::function<float()> rSquared;
  std::function<float()> residualSd;
};

void writeReport(Console& console, const ReportValues& values);

}  // namespace pavlex

#endif  // PAVLEX_TEXTIO_REPORT_H_
