#include "regression/slope_t_values.h"

#include "numeric/extended.h"
#include "numeric/running_sum.h"
#include "regression/column_mean.h"
#include "regression/inversion.h"

namespace pavlex {

namespace {

// The centred sums of squares and products of x1, x2 and y.
struct CentredSums {
  float x1x1 = 0;
  float yy = 0;
  float x2x2 = 0;
  float x1y = 0;
  float x2y = 0;
};

CentredSums centredSums(const DataTable& table, std::int32_t n, float x1Mean,
                        float x2Mean, float yMean) {
  CentredSums sums;
  for (std::int32_t i = 1; i <= n; ++i) {
    const Extended dx1 = Extended(table.at(kColumnX1, i)) - x1Mean;
    const Extended dx2 = Extended(table.at(kColumnX2, i)) - x2Mean;
    const Extended dy = Extended(table.at(kColumnY, i)) - yMean;
    addToRunningSum(sums.x1x1, square(dx1));
    addToRunningSum(sums.yy, square(dy));
    addToRunningSum(sums.x2x2, square(dx2));
    addToRunningSum(sums.x1y, dx1 * dy);
    addToRunningSum(sums.x2y, dy * dx2);
  }
  return sums;
}

// t of a slope whose variable raises squared R from the squared correlation
// of the other variable alone to R*R.
float partialT(Extended rr, float otherCorrelation, Extended residualDf,
               float slope) {
  const Extended radicand =
      divide((rr - Extended(otherCorrelation) * otherCorrelation) * residualDf,
             Extended(1.0f) - rr);
  if (radicand < 0) return 0;
  const Extended t = squareRoot(radicand);
  return storeSingle(slope < 0 ? -t : t);
}

}  // namespace

void slopeTFromCorrelations(const DataTable& table, std::int32_t n, float yMean,
                            RegressionResults& results) {
  const float x1Mean = columnMean(table, kColumnX1, n);
  const float x2Mean = columnMean(table, kColumnX2, n);
  const CentredSums c = centredSums(table, n, x1Mean, x2Mean, yMean);
  const float corrX1Y =
      storeSingle(divide(Extended(c.x1y), squareRoot(Extended(c.x1x1) * c.yy)));
  const float corrX2Y =
      storeSingle(divide(Extended(c.x2y), squareRoot(Extended(c.yy) * c.x2x2)));

  // R*R from the stored R, unrounded.
  const Extended rr = Extended(results.multipleR) * results.multipleR;
  const Extended residualDf = results.residualDf;
  results.t[1] = partialT(rr, corrX2Y, residualDf, results.b[1]);
  results.t[2] = partialT(rr, corrX1Y, residualDf, results.b[2]);
}

void slopeTFromInverse(const LinearSystem& equations,
                       RegressionResults& results) {
  const std::int32_t order = equations.order;
  SquareMatrix a = equations.a;  // reduced by the inversion
  SquareMatrix inverse;
  Extended det;  // nothing reads it
  results.zeroDeterminant = invertMatrix(a, inverse, order, det);
  if (results.zeroDeterminant) return;

  // Every standard error first, then every t value: a failing square root
  // of a later slope stops the run before a division by a zero one.
  const Extended residualDf = results.residualDf;
  float se[kMaxOrder];
  for (int j = 1; j < order; ++j) {
    se[j] = storeSingle(squareRoot(divide(
        Extended(inverse.at(j + 1, j + 1)) * results.ssResidual, residualDf)));
  }
  for (int j = 1; j < order; ++j) {
    results.t[j] = storeSingle(divide(Extended(results.b[j]), se[j]));
  }
}

}  // namespace pavlex
