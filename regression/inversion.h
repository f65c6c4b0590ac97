// The inversion of a matrix of order up to five in place, by Gauss-Jordan
// elimination with partial pivoting by rows. The statistics of the three-
// and four-variable models take the standard errors of the slopes from the
// diagonal of the inverse of the normal matrix.
#ifndef PAVLEX_REGRESSION_INVERSION_H_
#define PAVLEX_REGRESSION_INVERSION_H_

#include <cstdint>

#include "numeric/extended.h"
#include "textio/text_writer.h"

namespace pavlex {

constexpr std::int32_t kMaxMatrixOrder = 5;

// A square matrix of single-precision values with room for order five,
// stored column by column; rows and columns are numbered from 1.
struct SquareMatrix {
  float cell[kMaxMatrixOrder][kMaxMatrixOrder];  // [column - 1][row - 1]

  float& at(std::int32_t i, std::int32_t j) { return cell[j - 1][i - 1]; }
  float at(std::int32_t i, std::int32_t j) const { return cell[j - 1][i - 1]; }
};

// Inverts the leading n x n block of a into ainv; a is reduced towards the
// identity. det receives the product of the pivots in the order they were
// taken (an exchange of rows does not change its sign). It is kept in
// Extended, so that its range never stops an inversion whose inverse is
// representable. A zero pivot draws the message of a zero determinant on
// `console`, and the division by it then stops the run.
void invertMatrix(SquareMatrix& a, SquareMatrix& ainv, std::int32_t n,
                  Extended& det, TextWriter& console);

}  // namespace pavlex

#endif  // PAVLEX_REGRESSION_INVERSION_H_
