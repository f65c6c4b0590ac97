// The normal equations of the stored values, exactly: X'X, X'y and y'y
// with X = [1 x1 ... xk]. Nothing is rounded: every single-precision value
// is an integer times 2^-149, so the sums are formed in integers.
#ifndef PAVLEX_AUDIT_EXACT_SUMS_H_
#define PAVLEX_AUDIT_EXACT_SUMS_H_

#include "audit/rational_matrix.h"
#include "audit/stored_data.h"

namespace pavlex::audit {

struct ExactSums {
  RationalMatrix gram;  // X'X, (k+1) x (k+1); index 0 is the constant
  RationalVector xy;    // X'y; xy[0] is the sum of y
  mpq_class yy;         // y'y
};

ExactSums exactSums(const StoredData& data);

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_EXACT_SUMS_H_
