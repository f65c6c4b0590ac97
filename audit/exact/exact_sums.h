// The normal equations of a data set, exactly: X'X, X'y and y'y with
// X = [1 x1 ... xk]. Nothing is rounded: each column is brought to one
// common denominator, so the sums are formed in integers.
#ifndef PAVLEX_AUDIT_EXACT_EXACT_SUMS_H_
#define PAVLEX_AUDIT_EXACT_EXACT_SUMS_H_

#include "audit/exact/exact_data.h"
#include "audit/exact/rational_matrix.h"

namespace pavlex::audit {

struct ExactSums {
  int n = 0;
  RationalMatrix gram;  // X'X, (k+1) x (k+1); index 0 is the constant
  RationalVector xy;    // X'y; xy[0] is the sum of y
  mpq_class yy;         // y'y
};

ExactSums exactSums(const ExactData& data);

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_EXACT_EXACT_SUMS_H_
