// The orderly stop of a run: one exception type for every failure the
// program meets (input/output, arithmetic fault, math function). It is
// thrown where the failure is found and turned into the message on the
// standard error stream, the end-of-run steps and the exit status in one
// place only (app/run_program.cc, with the texts of textio/stop.h). It is
// defined here, below everything else, so that the checked operations of
// the arithmetic throw the same stop as the input and output.
#ifndef PAVLEX_NUMERIC_STOP_H_
#define PAVLEX_NUMERIC_STOP_H_

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace pavlex {

enum class StopKind { kInputOutput, kArithmetic, kMath };

// The statement whose failure an input/output stop reports.
enum class Statement { kRead, kWrite, kOpen, kClose };

// Arithmetic faults, numbered as in their codes (M6100 + nn).
enum ArithmeticFault {
  kInvalidOperation = 1,
  kDivideByZero = 3,
  kOverflow = 4
};

// Math-function failures, numbered as in their codes (M6200 + n).
enum MathFault { kDomain = 1, kMathOverflow = 3 };

class Stop {
 public:
  // `condition` is one of the input/output conditions of textio/stop.h.
  static Stop inputOutput(int condition, Statement statement,
                          std::string_view unit) {
    return Stop(StopKind::kInputOutput, condition,
                Site{statement, std::string(unit)});
  }
  static Stop arithmetic(ArithmeticFault fault) {
    return Stop(StopKind::kArithmetic, fault, std::nullopt);
  }
  static Stop math(MathFault fault) {
    return Stop(StopKind::kMath, fault, std::nullopt);
  }

  StopKind kind() const { return kind_; }
  int code() const { return code_; }
  // The statement and the unit an input/output stop names; the other stops
  // name neither.
  Statement statement() const { return site_.value().statement; }
  const std::string& unit() const { return site_.value().unit; }

 private:
  struct Site {
    Statement statement;
    std::string unit;
  };

  Stop(StopKind kind, int code, std::optional<Site> site)
      : kind_(kind), code_(code), site_(std::move(site)) {}

  StopKind kind_;
  int code_;
  std::optional<Site> site_;  // input/output stops only
};

}  // namespace pavlex

#endif  // PAVLEX_NUMERIC_STOP_H_
