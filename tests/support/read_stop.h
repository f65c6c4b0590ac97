// The stop that a read or another action in a test ends with: the tests of
// the line reader and of the list input ask the same question of every
// failing read, those of the file units of every failing open, write and
// close.
#ifndef PAVLEX_TESTS_SUPPORT_READ_STOP_H_
#define PAVLEX_TESTS_SUPPORT_READ_STOP_H_

#include <string>
#include <string_view>

#include "gtest/gtest.h"
#include "textio/stop.h"

namespace pavlex {
namespace testing_support {

// The condition of the stop that `read` ends in, which must be a READ stop
// on `unit`; 0 when it ends without one.
template <typename Read>
int readStopCode(std::string_view unit, Read read) {
  try {
    read();
  } catch (const Stop& stop) {
    EXPECT_EQ(stop.kind(), StopKind::kInputOutput);
    EXPECT_EQ(stop.statement(), Statement::kRead);
    EXPECT_EQ(stop.unit(), unit);
    return stop.code();
  }
  return 0;
}

// What an input/output stop names; `stopped` is false when there was none.
struct StopSeen {
  bool stopped = false;
  int code = 0;
  Statement statement = Statement::kRead;
  std::string unit;
};

// The input/output stop that `action` ends with, if any.
template <typename Action>
StopSeen stopOf(Action action) {
  StopSeen seen;
  try {
    action();
  } catch (const Stop& stop) {
    EXPECT_EQ(stop.kind(), StopKind::kInputOutput);
    seen.stopped = true;
    seen.code = stop.code();
    seen.statement = stop.statement();
    seen.unit = stop.unit();
  }
  return seen;
}

inline void expectStop(const StopSeen& seen, int code, Statement statement,
                       const std::string& unit) {
  EXPECT_TRUE(seen.stopped);
  EXPECT_EQ(seen.code, code);
  EXPECT_EQ(seen.statement, statement);
  EXPECT_EQ(seen.unit, unit);
}

}  // namespace testing_support
}  // namespace pavlex

#endif  // PAVLEX_TESTS_SUPPORT_READ_STOP_H_
