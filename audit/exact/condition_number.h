// The 2-norm condition number of a symmetric positive definite matrix:
// its largest eigenvalue over its smallest. It is formed as
// λmax(A) · λmax(A⁻¹) from the exact inverse, because Jacobi's method finds
// the largest eigenvalue of a symmetric matrix to nearly the full relative
// precision of its arithmetic, however small the smallest one is: the
// ratio stays right for condition numbers far beyond 1e20. For the same
// reason the eigenvector of A's smallest eigenvalue is taken as that of
// A⁻¹'s largest.
#ifndef PAVLEX_AUDIT_EXACT_CONDITION_NUMBER_H_
#define PAVLEX_AUDIT_EXACT_CONDITION_NUMBER_H_

#include <vector>

#include "audit/exact/big_float.h"
#include "audit/exact/rational_matrix.h"

namespace pavlex::audit {

using FloatMatrix = std::vector<std::vector<BigFloat>>;

FloatMatrix floatMatrixOf(const RationalMatrix& matrix);

BigFloat conditionNumber(const RationalMatrix& matrix,
                         const RationalMatrix& inverse);

struct Eigenpair {
  BigFloat value;
  std::vector<BigFloat> vector;  // of length 1
};

// The largest eigenvalue of a symmetric matrix and its eigenvector, by
// cyclic Jacobi rotations at 256 bits.
Eigenpair largestEigenpair(FloatMatrix matrix);
BigFloat largestEigenvalue(const RationalMatrix& matrix);

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_EXACT_CONDITION_NUMBER_H_
