// The results of one regression, as the engine stores them and the report
// and the residual file read them.
#ifndef PAVLEX_REGRESSION_REGRESSION_RESULTS_H_
#define PAVLEX_REGRESSION_REGRESSION_RESULTS_H_

#include <cstdint>
#include <optional>

#include "regression/deferred_stop.h"

namespace pavlex {

// The order of the largest model, k + 1 = 5: its coefficients b0 ... b4,
// and the rows and columns of its normal equations.
constexpr int kMaxOrder = 5;

// The results of the last regression; they live for the whole run and are
// overwritten by the next one.
struct RegressionResults {
  int k = 0;
  float b[kMaxOrder] = {};  // b0 ... bk
  float t[kMaxOrder] = {};  // t1 ... tk at index 1 ... k
  std::int32_t residualDf = 0;
  float multipleR = 0;
  float adjustedRSquared = 0;
  float ssResidual = 0;
  float fValue = 0;
  // A pivot of zero in the inversion of the t values: the message of a
  // zero determinant is due, and after it this stop, of the division by
  // that pivot. The t values are not formed then.
  std::optional<DeferredStop> zeroDeterminant;
};

// Formed from the stored results when the report writes their lines, not
// with the other statistics: multipleR * multipleR, and the square root
// of ssResidual / residualDf.
float rSquared(const RegressionResults& results);
float residualSd(const RegressionResults& results);

}  // namespace pavlex

#endif  // PAVLEX_REGRESSION_REGRESSION_RESULTS_H_
