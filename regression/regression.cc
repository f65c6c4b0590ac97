/*
 * Chains the steps of one regression, with the equations and the mean of y from a single pass over
 * the rows.
 */
#include "regression/regression.h"

#include "regression/fit_statistics.h"
#include "regression/model.h"
#include "regression/normal_equations.h"

namespace pavlex {

void runRegression(int k, const DataTable& table, std::int32_t n,
                   RegressionResults& results) {
  const Model& model = modelFor(k);
  // Also clears a zeroDeterminant left by the previous regression.
  results = RegressionResults();
  LinearSystem equations;
  float yMean = 0;
  buildNormalEquations(model, table, n, equations, &yMean);
  results.k = model.k;
  model.solve(equations, results.b);
  computeFitStatistics(model, table, n, equations, yMean, results);
}

}  // namespace pavlex
