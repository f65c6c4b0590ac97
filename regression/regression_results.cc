/*
 * Derives two figures from stored singles, working in Extended and rounding to single only on
 * return.
 */
#include "regression/regression_results.h"

#include "numeric/extended.h"

namespace pavlex {

float rSquared(const RegressionResults& results) {
  return storeSingle(Extended(results.multipleR) * results.multipleR);
}

float residualSd(const RegressionResults& results) {
  // ssResidual 8 with residualDf 2 gives 2.
  return storeSingle(squareRoot(
      divide(Extended(results.ssResidual), Extended(results.residualDf))));
}

}  // namespace pavlex
