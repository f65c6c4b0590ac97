#include "regression/fitted_values.h"

#include <type_traits>

namespace pavlex {

namespace {

struct UnroundedRow {
  Extended yFit;
  Extended yRes;
};

template <typename Order>
inline UnroundedRow unroundedRow(const float (&b)[kMaxOrder], Order k,
                                 const DataTable& table, std::int32_t i) {
  UnroundedRow row;
  row.yFit = fittedValueOf(b, k, table, i);
  // From y and the coefficients directly, not y less the stored yFit.
  Extended residual = Extended(table.at(kColumnY, i));
  for (int j = 1; j <= k; ++j) {
    residual = residual - Extended(table.at(xColumn(j), i)) * b[j];
  }
  row.yRes = residual - b[0];
  return row;
}

template <int K>
FittedBatch fitRowsOf(const float (&b)[kMaxOrder], const DataTable& table,
                      std::int32_t first, int count, FittedRow* rows) {
  const std::integral_constant<int, K> k;
  for (int r = 0; r < count; ++r) {
    const UnroundedRow unrounded = unroundedRow(b, k, table, first + r);
    const FittedRow row{roundedToSingle(unrounded.yFit),
                        roundedToSingle(unrounded.yRes)};
    if (!isStorable(row.yFit) || !isStorable(row.yRes)) {
      // The fitted value is stored first, as fitRow stores it.
      return {r, DeferredStop::store(isStorable(row.yFit) ? unrounded.yRes
                                                          : unrounded.yFit)};
    }
    rows[r] = row;
  }
  return {count, std::nullopt};
}

}  // namespace

FittedRow fitRow(const RegressionResults& results, const DataTable& table,
                 std::int32_t i) {
  const UnroundedRow unrounded =
      unroundedRow(results.b, results.k, table, i);
  FittedRow row;
  row.yFit = storeSingle(unrounded.yFit);
  row.yRes = storeSingle(unrounded.yRes);
  return row;
}

FittedBatch fitRows(const RegressionResults& results, const DataTable& table,
                    std::int32_t first, int count, FittedRow* rows) {
  switch (results.k) {
    case 2:
      return fitRowsOf<2>(results.b, table, first, count, rows);
    case 3:
      return fitRowsOf<3>(results.b, table, first, count, rows);
    default:
      return fitRowsOf<4>(results.b, table, first, count, rows);
  }
}

}  // namespace pavlex
