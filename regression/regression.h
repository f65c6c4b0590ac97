// One regression after its data is loaded: the sums of the normal
// equations, the solution b0 ... bk and the fit statistics, all complete
// before anything of the result is shown; then the values the report and
// the residual file need.
#ifndef PAVLEX_REGRESSION_REGRESSION_H_
#define PAVLEX_REGRESSION_REGRESSION_H_

#include <cstdint>

#include "regression/data_table.h"
#include "textio/text_writer.h"

namespace pavlex {

constexpr int kMaxCoefficients = 5;

// The results of the last regression; they live for the whole run and are
// overwritten by the next one.
struct RegressionResults {
  int k = 0;
  float b[kMaxCoefficients] = {};       // b0 ... bk
  float t[kMaxCoefficients] = {};       // t1 ... tk at index 1 ... k
  std::int32_t residualDf = 0;
  float multipleR = 0;
  float adjustedRSquared = 0;
  float ssResidual = 0;
  float fValue = 0;
};

// Runs sums, solver and statistics for k = 2, 3 or 4 over rows 1 ... n.
// `console` receives the message of a zero determinant in the inversion.
// Every arithmetic fault stops the run where it happens.
void runRegression(int k, const DataTable& table, std::int32_t n,
                   TextWriter& console, RegressionResults& results);

struct FittedRow {
  float yFit;
  float yRes;
};

// The fitted value and the residual of row i, 1 <= i <= n.
FittedRow fitRow(const RegressionResults& results, const DataTable& table,
                 std::int32_t i);

// Formed when the report needs them.
float rSquared(const RegressionResults& results);
float residualSd(const RegressionResults& results);

}  // namespace pavlex

#endif  // PAVLEX_REGRESSION_REGRESSION_H_
