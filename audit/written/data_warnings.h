// What the reading itself puts in doubt, found in the lines PAVLEX's reads
// passed: rows that take values from the next line, values a row does not
// take, lines after the last row, values without any digit or left empty,
// decimal commas, a heading. PAVLEX reads all of these without a word;
// each warning says where (the lines) and what to do.
#ifndef PAVLEX_AUDIT_WRITTEN_DATA_WARNINGS_H_
#define PAVLEX_AUDIT_WRITTEN_DATA_WARNINGS_H_

#include <string>
#include <vector>

#include "audit/written/read_trace.h"
#include "audit/written/written_reading.h"

namespace pavlex::audit {

struct DataWarning {
  std::string id;           // stable, for scripts: "row-over-lines", ...
  std::vector<long> lines;  // the lines it concerns, the first kListedLines
  long lineCount = 0;       // all of them
  std::string text;         // what was found and what to do
};

constexpr std::size_t kListedLines = 100;

// The reading of `rows` rows (0: counted) with k variables; `rowsRead` of
// them were read before the end, or before a stop.
std::vector<DataWarning> dataWarnings(const ReadTrace& trace,
                                      const WrittenReading& reading, int k,
                                      int rows, int rowsRead);

// The data as written could not be read again (a line too long to be
// traced): the written fit is that of the stored values.
DataWarning unfollowedWarning();

// What the line a read stopped on is like, when it is written as another
// program writes data PAVLEX cannot read: a missing value as NA, values in
// quotes, values separated by semicolons (with decimal commas); with what
// to do. Empty for any other line.
std::string readStopHint(const std::string& line);

// "3", "3 and 5", "1 to 12", "1 to 4, 7 and 9 to 12": lines or rows.
std::string rangesText(const std::vector<long>& numbers);

// The name of the value at position `column` of a row: x1 y x2 x3 x4.
std::string columnName(std::size_t column);

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_WRITTEN_DATA_WARNINGS_H_
