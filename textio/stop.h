// The error stop: the input/output conditions a stop (numeric/stop.h)
// reports, the message it writes on the standard error stream and the exit
// status it ends the run with.
#ifndef PAVLEX_TEXTIO_STOP_H_
#define PAVLEX_TEXTIO_STOP_H_

#include <string>
#include <string_view>

#include "numeric/stop.h"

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

// The condition of a write the system refused (errno): a full disk, or
// anything else, which the program reports as a file it may not write.
IoCondition writeFailureCondition(int error);

// The text that follows "- " in the message of an input/output condition.
std::string_view conditionText(int condition);

// The exact bytes written to the standard error stream.
std::string stopMessage(const Stop& stop);

// 128 plus the fault's number after an arithmetic fault, 1 after any other
// stop.
int stopExitStatus(const Stop& stop);

}  // namespace pavlex

#endif  // PAVLEX_TEXTIO_STOP_H_
