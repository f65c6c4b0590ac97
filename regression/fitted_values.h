// The fitted value of a row: unrounded for the sums of squares of the fit
// statistics, stored with its residual for the residual file.
#ifndef PAVLEX_REGRESSION_FITTED_VALUES_H_
#define PAVLEX_REGRESSION_FITTED_VALUES_H_

#include <cstdint>
#include <optional>

#include "numeric/extended.h"
#include "numeric/machine.h"
#include "regression/data_table.h"
#include "regression/deferred_stop.h"
#include "regression/regression_results.h"

namespace pavlex {

// The fitted value of row i for the coefficients b of a model of k
// independent variables, unrounded: the products xj*bj added from left to
// right, the intercept last. k is an int, or a std::integral_constant for
// a loop over the rows that is made once for each number of variables, so
// that the loop over j unrolls into straight code. Inline, as the sums of
// squares and the residual file take it for every row.
template <int K>
inline Extended fittedValueOfOrder(const float (&b)[kMaxOrder],
                                   const DataTable& table, std::int32_t i) {
  float x[K + 1];
  float c[K + 1];
  // Unrolled, so that the row's copies into the arrays fold away.
  PAVLEX_UNROLL(4)
  for (int j = 1; j <= K; ++j) {
    x[j - 1] = table.at(xColumn(j), i);
    c[j - 1] = b[j];
  }
  x[K] = b[0];  // the intercept, as b0 * 1
  c[K] = 1;
  return sumOfProducts(x, c);
}

template <typename Order>
inline Extended fittedValueOf(const float (&b)[kMaxOrder], Order k,
                              const DataTable& table, std::int32_t i) {
  switch (static_cast<int>(k)) {
    case 2: return fittedValueOfOrder<2>(b, table, i);
    case 3: return fittedValueOfOrder<3>(b, table, i);
    default: return fittedValueOfOrder<4>(b, table, i);
  }
}

inline Extended fittedValue(const RegressionResults& results,
                            const DataTable& table, std::int32_t i) {
  return fittedValueOf(results.b, results.k, table, i);
}

struct FittedRow {
  float yFit;
  float yRes;
};

// The stored fitted value and the residual of row i, 1 <= i <= n.
FittedRow fitRow(const RegressionResults& results, const DataTable& table,
                 std::int32_t i);

// The rows fitRows did, and what ended it early.
struct FittedBatch {
  int count;
  // The stop of row first + count, whose fitted value or residual does not
  // store: fitRow's at that row, left to the caller so that the records of
  // the rows before it are written first.
  std::optional<DeferredStop> refused;
};

// fitRow of rows first ... first + count - 1 into rows[0 ... count - 1],
// in one loop with no stop in it, so that the arithmetic of one row
// overlaps that of the next: the residual file's. Ends before the first row
// whose fitted value or residual does not store.
FittedBatch fitRows(const RegressionResults& results, const DataTable& table,
                    std::int32_t first, int count, FittedRow* rows);

}  // namespace pavlex

#endif  // PAVLEX_REGRESSION_FITTED_VALUES_H_
