// Rows of an audit as exact rationals, x1 ... xk and y of rows 1 ... n:
// either the single-precision values PAVLEX stores, each exactly, or the
// values as the file writes them. The exact fits start from these.
#ifndef PAVLEX_AUDIT_EXACT_EXACT_DATA_H_
#define PAVLEX_AUDIT_EXACT_EXACT_DATA_H_

#include <gmpxx.h>

#include <vector>

#include "audit/exact/stored_data.h"

namespace pavlex::audit {

struct ExactData {
  int k = 0;
  int n = 0;
  std::vector<mpq_class> y;                 // y of row i at y[i - 1]
  std::vector<mpq_class> x[kMaxVariables];  // xj of row i at x[j - 1][i - 1]

  void appendRow(const mpq_class (&row)[kMaxVariables + 1]);
};

// Every single-precision value is a rational: exactly that one.
ExactData exactDataOf(const StoredData& data);

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_EXACT_EXACT_DATA_H_
