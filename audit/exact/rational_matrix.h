// Square matrices of rationals and the exact elimination on them: the
// rank, and the inverse of a regular matrix.
#ifndef PAVLEX_AUDIT_EXACT_RATIONAL_MATRIX_H_
#define PAVLEX_AUDIT_EXACT_RATIONAL_MATRIX_H_

#include <gmpxx.h>

#include <optional>
#include <vector>

namespace pavlex::audit {

using RationalVector = std::vector<mpq_class>;
using RationalMatrix = std::vector<RationalVector>;

int exactRank(RationalMatrix matrix);

// Gauss-Jordan in exact arithmetic; none when the matrix is singular.
std::optional<RationalMatrix> exactInverse(RationalMatrix matrix);

RationalVector multiply(const RationalMatrix& matrix,
                        const RationalVector& vector);

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_EXACT_RATIONAL_MATRIX_H_
