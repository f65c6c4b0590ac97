// The stop that a read in a test ends with: the tests of the line reader and
// of the list input ask the same question of every failing read.
#ifndef PAVLEX_TESTS_SUPPORT_READ_STOP_H_
#define PAVLEX_TESTS_SUPPORT_READ_STOP_H_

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

}  // namespace testing_support
}  // namespace pavlex

#endif  // PAVLEX_TESTS_SUPPORT_READ_STOP_H_
