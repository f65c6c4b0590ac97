// The error stop: the input/output conditions a stop (numeric/stop.h)
// reports, the message it writes on the standard error stream and the exit
// status it ends the run with.
#ifndef PAVLEX_TEXTIO_STOP_H_
#define PAVLEX_TEXTIO_STOP_H_

#include <string>
#include <string_view>

#include "numeric/stop.h"
#include "platform/file_status.h"

namespace pavlex {

// Input/output conditions, numbered as in their codes (F6000 + n).
enum IoCondition {
  kIntegerOverflow = 100,
  kInvalidInteger = 101,
  kRealIndefinite = 102,
  kInvalidReal = 103,
  kRealOverflow = 104,
  kMultipleRadix = 302,
  kIllegalRadix = 303,
  kTerminalOverflow = 407,
  kAccessNotAllowed = 414,
  kFileNotFound = 416,
  kTooManyOpenFiles = 417,
  kReadOnlyFile = 421,
  kNoSpace = 422,
  kNotOpenForReading = 500,
  kEndOfFile = 501,
  kRepeatNotPositive = 502,
  kMultipleRepeat = 503,
  kInvalidListNumber = 504,
  kHeapExhausted = 700,
};

// What a failure of a file or of a console stream stops the run with, by
// its cause: at an OPEN, at a READ, and at a WRITE or CLOSE. A cause the
// program has no condition of its own for is reported at an open as
// access not allowed (whatever it is, the program may not use the file),
// and at a write as a file it may not write; every failed read is a file
// not open for reading.
struct FileCauseStop {
  FileCause cause;
  IoCondition atOpen;
  IoCondition atRead;
  IoCondition atWrite;
};

// clang-format off
inline constexpr FileCauseStop kFileCauseStops[] = {
    {FileCause::kMissing, kFileNotFound, kNotOpenForReading, kReadOnlyFile},
    {FileCause::kDenied, kAccessNotAllowed, kNotOpenForReading,
     kReadOnlyFile},
    {FileCause::kReadOnly, kAccessNotAllowed, kNotOpenForReading,
     kReadOnlyFile},
    {FileCause::kTooManyOpenFiles, kTooManyOpenFiles, kNotOpenForReading,
     kReadOnlyFile},
    {FileCause::kNoSpace, kNoSpace, kNotOpenForReading, kNoSpace},
    {FileCause::kNoMemory, kHeapExhausted, kNotOpenForReading,
     kReadOnlyFile},
    {FileCause::kNotReplaceable, kAccessNotAllowed, kNotOpenForReading,
     kReadOnlyFile},
    {FileCause::kOther, kAccessNotAllowed, kNotOpenForReading,
     kReadOnlyFile},
};
// clang-format on

IoCondition openFailureCondition(FileCause cause);
IoCondition readFailureCondition(FileCause cause);
IoCondition writeFailureCondition(FileCause cause);

// One stop the program can end a run with: its kind, its number and the
// text its message ends with (after "- " for an input/output condition,
// after "- floating-point error: " for an arithmetic fault, after
// "- sqrt: " for a math-function failure).
struct StopTableEntry {
  StopKind kind;
  int code;
  std::string_view text;
};

// Every stop of the program, by kind and in the order of the codes: the
// one place that holds their texts. The tests' reference of the messages
// and the README's table of error stops are checked against it.
inline constexpr StopTableEntry kStopTable[] = {
    {StopKind::kInputOutput, kIntegerOverflow, "INTEGER overflow on input"},
    {StopKind::kInputOutput, kInvalidInteger, "invalid INTEGER"},
    {StopKind::kInputOutput, kRealIndefinite,
     "REAL indefinite ( uninitialized or previous error )"},
    {StopKind::kInputOutput, kInvalidReal, "invalid REAL"},
    {StopKind::kInputOutput, kRealOverflow, "REAL math overflow"},
    {StopKind::kInputOutput, kMultipleRadix, "multiple radix specifiers"},
    {StopKind::kInputOutput, kIllegalRadix, "illegal radix specifier"},
    {StopKind::kInputOutput, kTerminalOverflow, "terminal buffer overflow"},
    {StopKind::kInputOutput, kAccessNotAllowed, "access not allowed"},
    {StopKind::kInputOutput, kFileNotFound, "file not found"},
    {StopKind::kInputOutput, kTooManyOpenFiles, "too many open files"},
    {StopKind::kInputOutput, kReadOnlyFile,
     "file read-only or locked against writing"},
    {StopKind::kInputOutput, kNoSpace, "no space left on device"},
    {StopKind::kInputOutput, kNotOpenForReading,
     "file not open for reading or file locked"},
    {StopKind::kInputOutput, kEndOfFile, "end of file encountered"},
    {StopKind::kInputOutput, kRepeatNotPositive,
     "positive integer expected in repeat field"},
    {StopKind::kInputOutput, kMultipleRepeat, "multiple repeat field"},
    {StopKind::kInputOutput, kInvalidListNumber,
     "invalid number in list-directed input"},
    {StopKind::kInputOutput, kHeapExhausted, "heap space limit exceeded"},
    {StopKind::kArithmetic, kInvalidOperation, "invalid"},
    {StopKind::kArithmetic, kDivideByZero, "divide by 0"},
    {StopKind::kArithmetic, kOverflow, "overflow"},
    {StopKind::kMath, kDomain, "DOMAIN error"},
    {StopKind::kMath, kMathOverflow, "OVERFLOW error"},
};

// The text of a stop from the table ("" for a stop it does not hold).
std::string_view stopText(StopKind kind, int code);

// The statement as a message names it: READ, WRITE, OPEN or CLOSE.
std::string_view statementName(Statement statement);

// The code its message names: "F6103", "M6103", "M6201".
std::string stopCode(const Stop& stop);

// What its message's last line says after "- ": "invalid REAL",
// "floating-point error: divide by 0", "sqrt: DOMAIN error".
std::string stopDetail(const Stop& stop);

// The exact bytes written to the standard error stream.
std::string stopMessage(const Stop& stop);

// 128 plus the fault's number after an arithmetic fault, 1 after any other
// stop.
int stopExitStatus(const Stop& stop);

}  // namespace pavlex

#endif  // PAVLEX_TEXTIO_STOP_H_
