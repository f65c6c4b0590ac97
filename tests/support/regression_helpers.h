// Helpers shared by the tests of the regression engine: the stop a piece of
// code ends with, the bits of a stored single, rows to load into a table,
// and matrices and systems written out row by row.
#ifndef PAVLEX_TESTS_SUPPORT_REGRESSION_HELPERS_H_
#define PAVLEX_TESTS_SUPPORT_REGRESSION_HELPERS_H_

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <utility>

#include "numeric/stop.h"
#include "regression/data_table.h"
#include "regression/linear_system.h"
#include "regression/square_matrix.h"

namespace pavlex {
namespace testing_support {

// The stop that `action` ends with, or nothing when it returns.
template <typename Action>
std::optional<Stop> stopOf(Action&& action) {
  try {
    std::forward<Action>(action)();
  } catch (const Stop& stop) {
    return stop;
  }
  return std::nullopt;
}

inline std::uint32_t bitsOf(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

inline float floatOf(std::uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// One data row in file column order; the columns a model does not use
// stay 0.
struct TestRow {
  float x1 = 0, y = 0, x2 = 0, x3 = 0, x4 = 0;
};

// A data table with every cell 0; one table serves a whole test binary,
// as it is too large for the stack.
inline DataTable& clearedTable() {
  static DataTable table;
  table = DataTable();
  return table;
}

template <std::size_t N>
void loadRows(DataTable& table, const TestRow (&rows)[N]) {
  for (std::size_t r = 0; r < N; ++r) {
    const auto i = static_cast<std::int32_t>(r + 1);
    table.at(kColumnX1, i) = rows[r].x1;
    table.at(kColumnY, i) = rows[r].y;
    table.at(kColumnX2, i) = rows[r].x2;
    table.at(kColumnX3, i) = rows[r].x3;
    table.at(kColumnX4, i) = rows[r].x4;
  }
}

using Rows = std::initializer_list<std::initializer_list<float>>;

// A matrix from its rows; the cells not given are 0.
inline SquareMatrix matrixOf(Rows rows) {
  SquareMatrix m = {};
  std::int32_t i = 1;
  for (const auto& row : rows) {
    std::int32_t j = 1;
    for (const float value : row) m.at(i, j++) = value;
    ++i;
  }
  return m;
}

// The system of the rows of its matrix and its right-hand sides; its order
// is the number of rows.
inline LinearSystem systemOf(Rows rows, std::initializer_list<float> r) {
  LinearSystem system;
  system.order = static_cast<std::int32_t>(rows.size());
  system.a = matrixOf(rows);
  std::size_t i = 0;
  for (const float value : r) system.r[i++] = value;
  return system;
}

}  // namespace testing_support
}  // namespace pavlex

#endif  // PAVLEX_TESTS_SUPPORT_REGRESSION_HELPERS_H_
