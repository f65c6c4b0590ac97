// The data of one regression: five columns of single-precision values with
// room for 9000 rows, named by the file column they come from.
#ifndef PAVLEX_REGRESSION_DATA_TABLE_H_
#define PAVLEX_REGRESSION_DATA_TABLE_H_

#include <cstdint>

namespace pavlex {

// The row limit; the table's columns are built with exactly this room.
constexpr std::int32_t kMaxRows = 9000;

// The columns in the order of a data-file row: x1 y x2 x3 x4.
enum Column { kColumnX1, kColumnY, kColumnX2, kColumnX3, kColumnX4 };
constexpr int kColumnCount = 5;

struct DataTable {
  float column[kColumnCount][kMaxRows];

  // Rows are numbered from 1.
  float& at(Column c, std::int32_t row) { return column[c][row - 1]; }
  float at(Column c, std::int32_t row) const { return column[c][row - 1]; }
};

// The column of independent variable xj, j = 1 ... 4.
constexpr Column xColumn(int j) {
  return j == 1 ? kColumnX1 : static_cast<Column>(kColumnX2 + (j - 2));
}

}  // namespace pavlex

#endif  // PAVLEX_REGRESSION_DATA_TABLE_H_
