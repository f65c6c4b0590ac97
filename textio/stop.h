// The orderly stop of a run: one exception type for every failure the
// program meets (input/output, arithmetic fault, math function). It is
// thrown where the failure is found and turned into the message on the
// standard error stream, the end-of-run steps and the exit status in one
// place only (app/run_program.cc).
#ifndef PAVLEX_TEXTIO_STOP_H_
#define PAVLEX_TEXTIO_STOP_H_

#include <string>
#include <string_view>

namespace pavlex {

enum class StopKind { kInputOutput, kArithmetic, kMath };

// The statement whose failure an input/output stop reports.
enum class Statement { kRead, kWrite, kOpen, kClose };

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

// Arithmetic faults, numbered as in their codes (M6100 + nn).
enum ArithmeticFault { kInvalidOperation = 1, kDivideByZero = 3, kOverflow = 4 };

// Math-function failures, numbered as in their codes (M6200 + n).
enum MathFault { kDomain = 1, kMathOverflow = 3 };

class Stop {
 public:
  static Stop inputOutput(IoCondition condition, Statement statement,
                          std::string_view unit);
  static Stop arithmetic(ArithmeticFault fault);
  static Stop math(MathFault fault);

  StopKind kind() const { return kind_; }
  int code() const { return code_; }
  Statement statement() const { return statement_; }
  const std::string& unit() const { return unit_; }

  // The exact bytes written to the standard error stream.
  std::string message() const;
  int exitStatus() const;

 private:
  Stop(StopKind kind, int code, Statement statement, std::string_view unit)
      : kind_(kind), code_(code), statement_(statement), unit_(unit) {}

  StopKind kind_;
  int code_;
  Statement statement_;
  std::string unit_;
};

// The condition of a write the system refused (errno): a full disk, or
// anything else, which the program reports as a file it may not write.
IoCondition writeFailureCondition(int error);

// The text that follows "- " in the message of an input/output condition.
std::string_view conditionText(int condition);

}  // namespace pavlex

#endif  // PAVLEX_TEXTIO_STOP_H_
