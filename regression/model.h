// The three models, k = 2, 3 and 4 independent variables, are one scheme;
// what sets them apart is the data of this table.
#ifndef PAVLEX_REGRESSION_MODEL_H_
#define PAVLEX_REGRESSION_MODEL_H_

#include <cstdint>

#include "regression/linear_system.h"
#include "regression/regression_results.h"

namespace pavlex {

// How the t values of the slopes are obtained.
enum class SlopeTMethod {
  kCorrelations,  // from simple correlations and squared R, no inversion
  kInverse,       // from the diagonal of the inverted normal matrix
};

// Writes b0 ... bk at b[0] ... b[k] and nothing else.
using NormalSolver = void (*)(const LinearSystem& equations,
                              float (&b)[kMaxOrder]);

// One model's part of the scheme.
struct Model {
  int k;  // the independent variables: the terms of a fitted value
  NormalSolver solve;
  float fDivisor;        // divides the regression sum of squares in F
  int residualDfOffset;  // residual degrees of freedom: n less this
  SlopeTMethod slopeT;
};

// k is 2, 3 or 4.
const Model& modelFor(int k);

}  // namespace pavlex

#endif  // PAVLEX_REGRESSION_MODEL_H_
