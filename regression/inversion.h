// The inversion of a matrix of order up to five in place, by Gauss-Jordan
// elimination with partial pivoting by rows. The statistics of the three-
// and four-variable models take the standard errors of the slopes from the
// diagonal of the inverse of the normal matrix.
#ifndef PAVLEX_REGRESSION_INVERSION_H_
#define PAVLEX_REGRESSION_INVERSION_H_

#include <cstdint>
#include <optional>

#include "numeric/extended.h"
#include "regression/deferred_stop.h"
#include "regression/square_matrix.h"

namespace pavlex {

// Inverts the leading n x n block of a into ainv; a is reduced towards the
// identity. det receives the product of the pivots in the order they were
// taken (an exchange of rows does not change its sign). It is kept in
// Extended, so that its range never stops an inversion whose inverse is
// representable.
//
// A zero pivot is a zero determinant, whose message the run shows before
// the division by that pivot stops it. The inversion ends there and
// returns that division's stop, for its caller to raise once the message
// is written; it returns nothing when it completes.
[[nodiscard]] std::optional<DeferredStop> invertMatrix(SquareMatrix& a,
                                                       SquareMatrix& ainv,
                                                       std::int32_t n,
                                                       Extended& det);

}  // namespace pavlex

#endif  // PAVLEX_REGRESSION_INVERSION_H_
