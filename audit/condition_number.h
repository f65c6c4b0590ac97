// The 2-norm condition number of a symmetric positive definite matrix:
// its largest eigenvalue over its smallest. It is formed as
// λmax(A) · λmax(A⁻¹) from the exact inverse, because Jacobi's method finds
// the largest eigenvalue of a symmetric matrix to nearly the full relative
// precision of its arithmetic, however small the smallest one is: the
// ratio stays right for condition numbers far beyond 1e20.
#ifndef PAVLEX_AUDIT_CONDITION_NUMBER_H_
#define PAVLEX_AUDIT_CONDITION_NUMBER_H_

#include "audit/big_float.h"
#include "audit/rational_matrix.h"

namespace pavlex::audit {

BigFloat conditionNumber(const RationalMatrix& matrix,
                         const RationalMatrix& inverse);

// The largest eigenvalue of a symmetric matrix, by cyclic Jacobi rotations
// at 256 bits.
BigFloat largestEigenvalue(const RationalMatrix& matrix);

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_CONDITION_NUMBER_H_
