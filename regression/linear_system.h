// The system a(i,1)*x1 + ... + a(i,m)*xm = r(i), i = 1 ... m, of order up
// to five: the normal equations of a model, as they are built and solved.
#ifndef PAVLEX_REGRESSION_LINEAR_SYSTEM_H_
#define PAVLEX_REGRESSION_LINEAR_SYSTEM_H_

#include <cstdint>

#include "regression/regression_results.h"
#include "regression/square_matrix.h"

namespace pavlex {

struct LinearSystem {
  std::int32_t order = 0;   // m
  SquareMatrix a = {};      // a(i, j), i, j = 1 ... m
  float r[kMaxOrder] = {};  // r(i) at r[i - 1]
};

}  // namespace pavlex

#endif  // PAVLEX_REGRESSION_LINEAR_SYSTEM_H_
