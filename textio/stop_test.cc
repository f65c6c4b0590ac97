/*
 * Pins down the messages, exit statuses and errno mapping of the error stops. The message tests
 * spell out whole texts, so a change to a heading, a line end or a table entry they use shows up
 * here. A further test walks kStopTable itself and checks the order that keeps its entries unique.
 */
#include "textio/stop.h"

#include <errno.h>

#include <iterator>

#include <gtest/gtest.h>

namespace pavlex {
namespace {

TEST(StopTest, MessagesAreThreeLinesWithCarriageReturns) {
  // The heading carries 6000 plus the condition, so kEndOfFile (501) reads F6501. The empty first
  // line comes from the line end that starts the message.
  EXPECT_EQ(
      stopMessage(Stop::inputOutput(kEndOfFile, Statement::kRead, "CON")),
      "\r\nrun-time error F6501: READ(CON)\r\n"
      "- end of file encountered\r\n");
  EXPECT_EQ(stopMessage(Stop::inputOutput(kFileNotFound, Statement::kOpen,
                                          "out/res.txt")),
            "\r\nrun-time error F6416: OPEN(out/res.txt)\r\n"
            "- file not found\r\n");
  EXPECT_EQ(stopMessage(Stop::inputOutput(kNoSpace, Statement::kClose, "r")),
            "\r\nrun-time error F6422: CLOSE(r)\r\n"
            "- no space left on device\r\n");
  EXPECT_EQ(stopMessage(Stop::arithmetic(kDivideByZero)),
            "\r\nrun-time error M6103: MATH\r\n"
            "- floating-point error: divide by 0\r\n");
  EXPECT_EQ(stopMessage(Stop::arithmetic(kInvalidOperation)),
            "\r\nrun-time error M6101: MATH\r\n"
            "- floating-point error: invalid\r\n");
  EXPECT_EQ(stopMessage(Stop::arithmetic(kOverflow)),
            "\r\nrun-time error M6104: MATH\r\n"
            "- floating-point error: overflow\r\n");
  EXPECT_EQ(stopMessage(Stop::math(kDomain)),
            "\r\nrun-time error M6201: MATH\r\n- sqrt: DOMAIN error\r\n");
  EXPECT_EQ(stopMessage(Stop::math(kMathOverflow)),
            "\r\nrun-time error M6203: MATH\r\n- sqrt: OVERFLOW error\r\n");
}

TEST(StopTest, ExitStatuses) {
  EXPECT_EQ(stopExitStatus(
                Stop::inputOutput(kInvalidReal, Statement::kRead, "d")),
            1);
  EXPECT_EQ(stopExitStatus(Stop::math(kDomain)), 1);
  // 128 plus the fault's number: 1 for invalid, 3 for divide by 0, 4 for overflow.
  EXPECT_EQ(stopExitStatus(Stop::arithmetic(kInvalidOperation)), 129);
  EXPECT_EQ(stopExitStatus(Stop::arithmetic(kDivideByZero)), 131);
  EXPECT_EQ(stopExitStatus(Stop::arithmetic(kOverflow)), 132);
}

// Each stop once, in the order of its code within its kind, with a text:
// a code held twice would leave one of its texts unreachable.
TEST(StopTest, TheTableHoldsEachStopOnceInOrder) {
  for (std::size_t i = 0; i < std::size(kStopTable); ++i) {
    const StopTableEntry& entry = kStopTable[i];
    EXPECT_FALSE(entry.text.empty()) << entry.code;
    // The first entry has no predecessor to compare with, but its text has been checked above.
    if (i == 0) continue;
    const StopTableEntry& before = kStopTable[i - 1];
    // Strictly increasing by kind, then by code, so an equal pair fails. Codes may start again at
    // a new kind: 700 is followed by 1 where the arithmetic faults begin. The kinds must stand in
    // the table in the order of their enumerators.
    EXPECT_TRUE(before.kind < entry.kind ||
                (before.kind == entry.kind && before.code < entry.code))
        << entry.code;
  }
  EXPECT_EQ(stopText(StopKind::kInputOutput, kHeapExhausted),
            "heap space limit exceeded");
  // 501 is in the table, but as an input/output condition; the kind has to match too.
  EXPECT_EQ(stopText(StopKind::kArithmetic, kEndOfFile), "");
}

TEST(StopTest, WriteFailures) {
  EXPECT_EQ(writeFailureCondition(ENOSPC), kNoSpace);
  EXPECT_EQ(writeFailureCondition(EDQUOT), kNoSpace);
  EXPECT_EQ(writeFailureCondition(EBADF), kReadOnlyFile);
  EXPECT_EQ(writeFailureCondition(EROFS), kReadOnlyFile);
}

}  // namespace
}  // namespace pavlex
