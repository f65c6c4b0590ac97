#include "regression/fit_statistics.h"

#include "numeric/extended.h"
#include "numeric/running_sum.h"
#include "regression/fitted_values.h"
#include "regression/slope_t_values.h"

namespace pavlex {

namespace {

// The two sums of squares of one pass over the fitted values.
struct SumsOfSquares {
  float regression = 0;  // of the fitted values about the mean of y
  float residual = 0;    // of y about the fitted values
};

SumsOfSquares sumsOfSquares(const RegressionResults& results,
                            const DataTable& table, std::int32_t n,
                            float yMean) {
  SumsOfSquares sums;
  for (std::int32_t i = 1; i <= n; ++i) {
    const Extended f = fittedValue(results, table, i);
    const float stored = storeSingle(f);
    // The regression sum takes f unrounded, the residual sum the stored one.
    addSquareToRunningSum(sums.regression, f - yMean);
    addSquaredDifferenceToRunningSum(sums.residual, table.at(kColumnY, i),
                                     stored);
  }
  return sums;
}

}  // namespace

float adjustedRSquaredOf(float ssRegression, float ssTotal, std::int32_t n,
                         std::int32_t residualDf) {
  return storeSingle(
      Extended(1.0f) -
      divide((Extended(1.0f) - divide(Extended(ssRegression), ssTotal)) *
                 Extended(n - 1),
             Extended(residualDf)));
}

void computeFitStatistics(const Model& model, const DataTable& table,
                          std::int32_t n, const LinearSystem& equations,
                          float yMean, RegressionResults& results) {
  results.residualDf = n - model.residualDfOffset;
  const Extended residualDf = results.residualDf;

  const SumsOfSquares sums = sumsOfSquares(results, table, n, yMean);
  results.ssResidual = sums.residual;

  // An exact fit leaves the residual sum zero: F is then the division
  // fault (0/0 when the regression sum is zero too).
  results.fValue =
      storeSingle(divide(divide(Extended(sums.regression), model.fDivisor),
                         divide(Extended(sums.residual), residualDf)));

  const float ssTotal = storeSingle(Extended(sums.regression) + sums.residual);
  results.multipleR = storeSingle(squareRoot(divide(
      Extended(sums.regression), Extended(sums.regression) + sums.residual)));
  results.adjustedRSquared =
      adjustedRSquaredOf(sums.regression, ssTotal, n, results.residualDf);

  switch (model.slopeT) {
    case SlopeTMethod::kCorrelations:
      slopeTFromCorrelations(table, n, yMean, results);
      break;
    case SlopeTMethod::kInverse: slopeTFromInverse(equations, results); break;
  }
}

}  // namespace pavlex
