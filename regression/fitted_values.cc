#include "regression/fitted_values.h"

namespace pavlex {

namespace {

struct UnroundedRow {
  Extended yFit;
  Extended yRes;
};

inline UnroundedRow unroundedRow(const RegressionResults& results,
                                 const DataTable& table, std::int32_t i) {
  UnroundedRow row;
  row.yFit = fittedValue(results, table, i);
  // From y and the coefficients directly, not y less the stored yFit.
  Extended residual = Extended(table.at(kColumnY, i));
  for (int j = 1; j <= results.k; ++j) {
    residual = residual - Extended(table.at(xColumn(j), i)) * results.b[j];
  }
  row.yRes = residual - results.b[0];
  return row;
}

}  // namespace

FittedRow fitRow(const RegressionResults& results, const DataTable& table,
                 std::int32_t i) {
  const UnroundedRow unrounded = unroundedRow(results, table, i);
  FittedRow row;
  row.yFit = storeSingle(unrounded.yFit);
  row.yRes = storeSingle(unrounded.yRes);
  return row;
}

int fitRows(const RegressionResults& results, const DataTable& table,
            std::int32_t first, int count, FittedRow* rows) {
  for (int r = 0; r < count; ++r) {
    const UnroundedRow unrounded = unroundedRow(results, table, first + r);
    const FittedRow row{roundedToSingle(unrounded.yFit),
                        roundedToSingle(unrounded.yRes)};
    if (!isStorable(row.yFit) || !isStorable(row.yRes)) return r;
    rows[r] = row;
  }
  return count;
}

}  // namespace pavlex
