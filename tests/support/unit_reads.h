// What the tests of the file unit read from a unit and write to it, shared
// by those on the in-memory platform and those on real files.
#ifndef PAVLEX_TESTS_SUPPORT_UNIT_READS_H_
#define PAVLEX_TESTS_SUPPORT_UNIT_READS_H_

#include <cstddef>
#include <string>
#include <vector>

#include "tests/support/read_stop.h"
#include "textio/file_unit.h"
#include "textio/list_input.h"

namespace pavlex {
namespace testing_support {

// A record of the residual file: two fields of 14 characters.
inline const std::string kResidualRecord = "     .1235E+01    -.1235E-01";
// What a file holds before an output connection writes it.
inline const std::string kEarlier = "earlier contents\r\n";

// One real per read until the reads stop; the values read and the stop.
inline std::vector<float> readAll(FileUnit& unit, StopSeen* end) {
  std::vector<float> values;
  *end = stopOf([&] {
    for (;;) {
      float value = 0;
      const ListVariable variable = ListVariable::real(value);
      readListValues(unit.listSource(), unit.name(), &variable, 1);
      values.push_back(value);
    }
  });
  return values;
}

// `count` copies of a record, each with its CR LF.
inline std::string records(int count, const std::string& record) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += record + "\r\n";
  return bytes;
}

inline std::string repeated(std::size_t count, char c) {
  return std::string(count, c);
}

}  // namespace testing_support
}  // namespace pavlex

#endif  // PAVLEX_TESTS_SUPPORT_UNIT_READS_H_
