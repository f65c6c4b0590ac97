#include "regression/fitted_values.h"

namespace pavlex {

FittedRow fitRow(const RegressionResults& results, const DataTable& table,
                 std::int32_t i) {
  FittedRow row;
  row.yFit = storeSingle(fittedValue(results, table, i));
  // From y and the coefficients directly, not y less the stored yFit.
  Extended residual = Extended(table.at(kColumnY, i));
  for (int j = 1; j <= results.k; ++j) {
    residual = residual - Extended(table.at(xColumn(j), i)) * results.b[j];
  }
  row.yRes = storeSingle(residual - results.b[0]);
  return row;
}

}  // namespace pavlex
