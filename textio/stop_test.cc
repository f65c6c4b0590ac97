#include "textio/stop.h"

#include <iterator>

#include <gtest/gtest.h>

namespace pavlex {
namespace {

// The code and the detail a message is made of, which a caller may take
// without reading the message back.
TEST(StopTest, CodeAndDetailAsTheMessageNamesThem) {
  const struct {
    Stop stop;
    const char* code;
    const char* detail;
  } cases[] = {
      {Stop::inputOutput(kInvalidReal, Statement::kRead, "d.dat"), "F6103",
       "invalid REAL"},
      {Stop::arithmetic(kDivideByZero), "M6103",
       "floating-point error: divide by 0"},
      {Stop::math(kDomain), "M6201", "sqrt: DOMAIN error"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(stopCode(c.stop), c.code);
    EXPECT_EQ(stopDetail(c.stop), c.detail);
    const std::string message = stopMessage(c.stop);
    EXPECT_EQ(message.find(std::string("run-time error ") + c.code + ": "), 2u);
    EXPECT_EQ(message.substr(message.rfind("\r\n- ")),
              std::string("\r\n- ") + c.detail + "\r\n");
  }
}

TEST(StopTest, MessagesAreThreeLinesWithCarriageReturns) {
  EXPECT_EQ(stopMessage(Stop::inputOutput(kEndOfFile, Statement::kRead, "CON")),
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
  EXPECT_EQ(
      stopExitStatus(Stop::inputOutput(kInvalidReal, Statement::kRead, "d")),
      1);
  EXPECT_EQ(stopExitStatus(Stop::math(kDomain)), 1);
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

// Each cause of a failed file operation has one row, and its conditions
// are stops of the table: the named ones as the refusals of a file are
// documented, the others as the program's choice for what it cannot use.
TEST(StopTest, FileCausesStopWithTheirConditions) {
  const struct {
    FileCause cause;
    IoCondition atOpen;
    IoCondition atWrite;
  } expected[] = {
      {FileCause::kMissing, kFileNotFound, kReadOnlyFile},
      {FileCause::kDenied, kAccessNotAllowed, kReadOnlyFile},
      {FileCause::kReadOnly, kAccessNotAllowed, kReadOnlyFile},
      {FileCause::kTooManyOpenFiles, kTooManyOpenFiles, kReadOnlyFile},
      {FileCause::kNoSpace, kNoSpace, kNoSpace},
      {FileCause::kNoMemory, kHeapExhausted, kReadOnlyFile},
      {FileCause::kNotReplaceable, kAccessNotAllowed, kReadOnlyFile},
      {FileCause::kOther, kAccessNotAllowed, kReadOnlyFile},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(static_cast<int>(e.cause));
    EXPECT_EQ(openFailureCondition(e.cause), e.atOpen);
    // A read fails one way, whatever the cause.
    EXPECT_EQ(readFailureCondition(e.cause), kNotOpenForReading);
    EXPECT_EQ(writeFailureCondition(e.cause), e.atWrite);
  }
  for (const FileCauseStop& row : kFileCauseStops) {
    SCOPED_TRACE(static_cast<int>(row.cause));
    EXPECT_NE(row.cause, FileCause::kNone);
    int rows = 0;
    for (const FileCauseStop& other : kFileCauseStops) {
      rows += other.cause == row.cause ? 1 : 0;
    }
    EXPECT_EQ(rows, 1);
    EXPECT_NE(stopText(StopKind::kInputOutput, row.atOpen), "");
    EXPECT_NE(stopText(StopKind::kInputOutput, row.atRead), "");
    EXPECT_NE(stopText(StopKind::kInputOutput, row.atWrite), "");
  }
  EXPECT_EQ(std::size(kFileCauseStops), std::size(expected));
}

}  // namespace
}  // namespace pavlex
