// The one matrix of the engine: the normal matrix, the working copy of an
// elimination and the matrix inverted for the t values.
#ifndef PAVLEX_REGRESSION_SQUARE_MATRIX_H_
#define PAVLEX_REGRESSION_SQUARE_MATRIX_H_

#include <cstdint>

#include "regression/regression_results.h"

namespace pavlex {

// A square matrix of single-precision values with room for order five,
// stored column by column; rows and columns are numbered from 1, as in
// a(i, j).
struct SquareMatrix {
  float cell[kMaxOrder][kMaxOrder];  // [column - 1][row - 1]

  float& at(std::int32_t i, std::int32_t j) { return cell[j - 1][i - 1]; }
  float at(std::int32_t i, std::int32_t j) const { return cell[j - 1][i - 1]; }
};

}  // namespace pavlex

#endif  // PAVLEX_REGRESSION_SQUARE_MATRIX_H_
