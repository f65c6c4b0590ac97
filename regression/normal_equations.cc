#include "regression/normal_equations.h"

#include "numeric/machine.h"
#include "numeric/running_sum.h"

namespace pavlex {

namespace {

// One single-precision accumulator per distinct sum. Index 0 stands for
// the intercept's column of ones in `cross`: cross[0][j] is the sum of xj
// and cross[j][l], j <= l, the sum of xj*xl; xy[0] is the sum of y.
struct Sums {
  float cross[kMaxOrder][kMaxOrder] = {};
  float xy[kMaxOrder] = {};
};

// The terms of rows 1 ... n added to the sums, row after row, for a model
// of K independent variables. K is fixed at compile time so that the loops
// of a row unroll into straight code and its values stay in registers; the
// terms of a row go in the same order for every K. With kMean, each row
// ends with its term of the mean of y.
template <int K, bool kMean>
void addRows(const DataTable& table, std::int32_t n, Sums& sums, float& yMean) {
  float mean = 0;
  for (std::int32_t i = 1; i <= n; ++i) {
    float x[K + 1];
    for (int j = 1; j <= K; ++j) x[j] = table.at(xColumn(j), i);
    const float y = table.at(kColumnY, i);
    PAVLEX_UNROLL(4)
    for (int j = 1; j <= K; ++j) {
      addToRunningSum(sums.cross[0][j], x[j]);
      PAVLEX_UNROLL(4)
      for (int l = j; l <= K; ++l) {
        addProductToRunningSum(sums.cross[j][l], x[j], x[l]);
      }
      addProductToRunningSum(sums.xy[j], x[j], y);
    }
    addToRunningSum(sums.xy[0], y);
    if (kMean) addToRunningSum(mean, divide(Extended(y), Extended(n)));
  }
  if (kMean) yMean = mean;
}

template <bool kMean>
void addAllRows(int k, const DataTable& table, std::int32_t n, Sums& sums,
                float& yMean) {
  switch (k) {
    case 2: addRows<2, kMean>(table, n, sums, yMean); break;
    case 3: addRows<3, kMean>(table, n, sums, yMean); break;
    default: addRows<4, kMean>(table, n, sums, yMean); break;
  }
}

}  // namespace

void buildNormalEquations(const Model& model, const DataTable& table,
                          std::int32_t n, LinearSystem& equations,
                          float* yMean) {
  const int k = model.k;
  Sums sums;
  if (yMean != nullptr) {
    addAllRows<true>(k, table, n, sums, *yMean);
  } else {
    float unused;
    addAllRows<false>(k, table, n, sums, unused);
  }

  equations = LinearSystem();
  equations.order = k + 1;
  // n <= 9000 converts exactly.
  sums.cross[0][0] = storeSingle(Extended(n));
  for (int j = 0; j <= k; ++j) {
    for (int l = j; l <= k; ++l) {
      equations.a.at(j + 1, l + 1) = sums.cross[j][l];
      equations.a.at(l + 1, j + 1) = sums.cross[j][l];
    }
    equations.r[j] = sums.xy[j];
  }
}

}  // namespace pavlex
