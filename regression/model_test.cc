#include "regression/model.h"

#include <gtest/gtest.h>

namespace pavlex {
namespace {

// Each model hands the leading (k+1) x (k+1) block of the normal equations
// to its solver and writes b0 ... bk only. The cells outside the block hold
// values that would change the solution if they were read.
TEST(Model, SolverTakesTheLeadingBlockAndWritesOnlyItsCoefficients) {
  for (const int k : {2, 3, 4}) {
    const Model& model = modelFor(k);
    EXPECT_EQ(model.k, k);
    NormalEquations equations;
    equations.order = k + 1;
    for (int i = 0; i < kMaxOrder; ++i) {
      for (int j = 0; j < kMaxOrder; ++j) equations.matrix[i][j] = 7;
      equations.rhs[i] = 99;
    }
    for (int i = 0; i <= k; ++i) {
      for (int j = 0; j <= k; ++j)
        equations.matrix[i][j] = i == j ? 2.0f : 0.0f;
      equations.rhs[i] = static_cast<float>(2 * (i + 1));
    }
    float b[kMaxOrder] = {-1, -1, -1, -1, -1};
    model.solve(equations, b);
    for (int i = 0; i < kMaxOrder; ++i) {
      EXPECT_EQ(b[i], i <= k ? static_cast<float>(i + 1) : -1.0f)
          << "k=" << k << " b" << i;
    }
  }
}

}  // namespace
}  // namespace pavlex
