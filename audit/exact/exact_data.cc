#include "audit/exact/exact_data.h"

namespace pavlex::audit {

// The row in the order of the file: x1 y x2 x3 x4.
void ExactData::appendRow(const mpq_class (&row)[kMaxVariables + 1]) {
  x[0].push_back(row[0]);
  y.push_back(row[1]);
  for (int j = 2; j <= k; ++j) x[j - 1].push_back(row[j]);
  ++n;
}

ExactData exactDataOf(const StoredData& data) {
  ExactData exact;
  exact.k = data.k;
  exact.n = data.n;
  // A float converts to a double exactly, and a double to a rational.
  const auto rational = [](float value) {
    return mpq_class(static_cast<double>(value));
  };
  for (int i = 0; i < data.n; ++i) {
    exact.y.push_back(rational(data.y[i]));
    for (int j = 0; j < data.k; ++j)
      exact.x[j].push_back(rational(data.x[j][i]));
  }
  return exact;
}

}  // namespace pavlex::audit
