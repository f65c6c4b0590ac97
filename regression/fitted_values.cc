/*
 * Computes fitted values and residuals by two routes: fitRow takes one row and lets storeSingle
 * throw, while fitRows takes a run of rows and hands the stop back. Both go through unroundedRow,
 * which forms the two values separately in extended precision before either is rounded, so a
 * change there reaches both routes.
 */
#include "regression/fitted_values.h"

#include <type_traits>

namespace pavlex {

namespace {

// y - x1*b1 - ... - xk*bk - b0, from y and the coefficients directly, not
// y less the stored yFit: as a sum, y * 1 + x1 * (-b1) + ... + (-b0) * 1,
// which gives the same bits.
template <int K>
inline Extended residualOfOrder(const float (&b)[kMaxOrder],
                                const DataTable& table, std::int32_t i) {
  // Room for y, the K products and the intercept: four terms when K is 2.
  float x[K + 2];
  float c[K + 2];
  x[0] = table.at(kColumnY, i);
  c[0] = 1;
  PAVLEX_UNROLL(4)
  for (int j = 1; j <= K; ++j) {
    x[j] = table.at(xColumn(j), i);
    c[j] = -b[j];
  }
  x[K + 1] = -b[0];
  c[K + 1] = 1;
  return sumOfProducts(x, c);
}

template <typename Order>
inline Extended residualOf(const float (&b)[kMaxOrder], Order k,
                           const DataTable& table, std::int32_t i) {
  switch (static_cast<int>(k)) {
    case 2: return residualOfOrder<2>(b, table, i);
    case 3: return residualOfOrder<3>(b, table, i);
    default: return residualOfOrder<4>(b, table, i);
  }
}

struct UnroundedRow {
  Extended yFit;
  Extended yRes;
};

template <typename Order>
inline UnroundedRow unroundedRow(const float (&b)[kMaxOrder], Order k,
                                 const DataTable& table, std::int32_t i) {
  UnroundedRow row;
  row.yFit = fittedValueOf(b, k, table, i);
  row.yRes = residualOf(b, k, table, i);
  return row;
}

template <int K>
FittedBatch fitRowsOf(const float (&b)[kMaxOrder], const DataTable& table,
                      std::int32_t first, int count, FittedRow* rows) {
  // Carries the order in its type, so that the switches on k inside the loop can be settled at
  // compile time.
  const std::integral_constant<int, K> k;
  for (int r = 0; r < count; ++r) {
    const UnroundedRow unrounded = unroundedRow(b, k, table, first + r);
    const FittedRow row{roundedToSingle(unrounded.yFit),
                        roundedToSingle(unrounded.yRes)};
    // Checked before the row is copied out, so r counts just the good rows: starting at row 1 with
    // row 3 refused, count is 2 and rows[2] stays untouched.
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
  const UnroundedRow unrounded = unroundedRow(results.b, results.k, table, i);
  FittedRow row;
  // The order matters when neither value stores: the stop is then that of the fitted value, and
  // fitRowsOf picks its operand to match.
  row.yFit = storeSingle(unrounded.yFit);
  row.yRes = storeSingle(unrounded.yRes);
  return row;
}

FittedBatch fitRows(const RegressionResults& results, const DataTable& table,
                    std::int32_t first, int count, FittedRow* rows) {
  // The order is chosen once here, outside the loop over the rows; any k other than 2 or 3 is
  // taken as 4.
  switch (results.k) {
    case 2: return fitRowsOf<2>(results.b, table, first, count, rows);
    case 3: return fitRowsOf<3>(results.b, table, first, count, rows);
    default: return fitRowsOf<4>(results.b, table, first, count, rows);
  }
}

}  // namespace pavlex
