#include "audit/exact/rational_matrix.h"

#include <utility>

namespace pavlex::audit {

namespace {

// The first row from `from` on with a non-zero entry in `column`, or -1.
// In exact arithmetic any non-zero pivot will do.
int pivotRow(const RationalMatrix& matrix, int column, int from) {
  for (int row = from; row < static_cast<int>(matrix.size()); ++row) {
    if (sgn(matrix[row][column]) != 0) return row;
  }
  return -1;
}

// Subtracts multiples of row `pivot` from every other row (all rows when
// `everyRow`, else those below it) so that column `column` is zero there.
void eliminate(RationalMatrix& matrix, RationalMatrix* companion, int pivot,
               int column, bool everyRow) {
  const int size = static_cast<int>(matrix.size());
  for (int row = everyRow ? 0 : pivot + 1; row < size; ++row) {
    if (row == pivot || sgn(matrix[row][column]) == 0) continue;
    const mpq_class factor = matrix[row][column] / matrix[pivot][column];
    for (std::size_t j = 0; j < matrix[row].size(); ++j) {
      matrix[row][j] -= factor * matrix[pivot][j];
    }
    if (companion != nullptr) {
      for (std::size_t j = 0; j < (*companion)[row].size(); ++j) {
        (*companion)[row][j] -= factor * (*companion)[pivot][j];
      }
    }
  }
}

}  // namespace

int exactRank(RationalMatrix matrix) {
  const int size = static_cast<int>(matrix.size());
  int rank = 0;
  for (int column = 0; column < size && rank < size; ++column) {
    const int row = pivotRow(matrix, column, rank);
    if (row < 0) continue;
    std::swap(matrix[row], matrix[rank]);
    eliminate(matrix, nullptr, rank, column, false);
    ++rank;
  }
  return rank;
}

std::optional<RationalMatrix> exactInverse(RationalMatrix matrix) {
  const int size = static_cast<int>(matrix.size());
  RationalMatrix inverse(size, RationalVector(size));
  for (int i = 0; i < size; ++i) inverse[i][i] = 1;
  for (int column = 0; column < size; ++column) {
    const int row = pivotRow(matrix, column, column);
    if (row < 0) return std::nullopt;
    std::swap(matrix[row], matrix[column]);
    std::swap(inverse[row], inverse[column]);
    eliminate(matrix, &inverse, column, column, true);
  }
  for (int i = 0; i < size; ++i) {
    for (int j = 0; j < size; ++j) inverse[i][j] /= matrix[i][i];
  }
  return inverse;
}

RationalVector multiply(const RationalMatrix& matrix,
                        const RationalVector& vector) {
  RationalVector product(matrix.size());
  for (std::size_t i = 0; i < matrix.size(); ++i) {
    for (std::size_t j = 0; j < vector.size(); ++j) {
      product[i] += matrix[i][j] * vector[j];
    }
  }
  return product;
}

}  // namespace pavlex::audit
