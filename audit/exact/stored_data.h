// The rows of one audit: the single-precision values PAVLEX stores for
// them, x1 ... xk and y of rows 1 ... n. Both sides of the audit start
// from these same values.
#ifndef PAVLEX_AUDIT_EXACT_STORED_DATA_H_
#define PAVLEX_AUDIT_EXACT_STORED_DATA_H_

#include <vector>

namespace pavlex::audit {

constexpr int kMaxVariables = 4;
// The rows a regression of PAVLEX takes: 6 to 9000.
constexpr int kMinRows = 6;
constexpr int kMaxRows = 9000;

struct StoredData {
  int k = 0;
  int n = 0;
  std::vector<float> y;                 // y of row i at y[i - 1]
  std::vector<float> x[kMaxVariables];  // xj of row i at x[j - 1][i - 1]
};

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_EXACT_STORED_DATA_H_
