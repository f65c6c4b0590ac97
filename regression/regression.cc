#include "regression/regression.h"

#include <cstdlib>

namespace pavlex {

// Placeholder until the engine lands.
void runRegression(int, const DataTable&, std::int32_t, TextWriter&,
                   RegressionResults&) {
  std::abort();
}
FittedRow fitRow(const RegressionResults&, const DataTable&, std::int32_t) {
  std::abort();
}
float rSquared(const RegressionResults&) { std::abort(); }
float residualSd(const RegressionResults&) { std::abort(); }

}  // namespace pavlex
