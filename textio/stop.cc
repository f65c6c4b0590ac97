/*
 * Turns a stop into the bytes of its message and the exit status of the run, and the errno of a
 * refused write into an input/output condition. stopMessage forms the heading from the stop's kind
 * and code, then takes the closing text from kStopTable through stopText.
 */
#include "textio/stop.h"

#include <errno.h>

namespace pavlex {

std::string_view statementName(Statement statement) {
  switch (statement) {
    case Statement::kRead: return "READ";
    case Statement::kWrite: return "WRITE";
    case Statement::kOpen: return "OPEN";
    case Statement::kClose: return "CLOSE";
  }
  return "";
}

namespace {

std::string twoDigits(int value) {
  return {static_cast<char>('0' + value / 10 % 10),
          static_cast<char>('0' + value % 10)};
}

}  // namespace

// Kind and code form the key together, because codes repeat between kinds: 1 is both
// kInvalidOperation and kDomain.
std::string_view stopText(StopKind kind, int code) {
  for (const StopTableEntry& entry : kStopTable) {
    if (entry.kind == kind && entry.code == code) return entry.text;
  }
  return "";
}

IoCondition writeFailureCondition(int error) {
#ifdef EDQUOT  // not on Windows, where a quota is a full disk
  if (error == EDQUOT) return kNoSpace;
#endif
  return error == ENOSPC || error == EFBIG ? kNoSpace : kReadOnlyFile;
}

std::string stopMessage(const Stop& stop) {
  const int code = stop.code();
  std::string text = "\r\nrun-time error ";
  switch (stop.kind()) {
    case StopKind::kInputOutput:
      text += "F" + std::to_string(6000 + code) + ": ";
      text += statementName(stop.statement());
      text += "(" + stop.unit() + ")\r\n- ";
      break;
    case StopKind::kArithmetic:
      // Padded to two digits, so that code 3 gives M6103.
      text += "M61" + twoDigits(code) + ": MATH\r\n- floating-point error: ";
      break;
    case StopKind::kMath:
      text += "M620" + std::to_string(code) + ": MATH\r\n- sqrt: ";
      break;
  }
  text += stopText(stop.kind(), code);
  return text + "\r\n";
}

int stopExitStatus(const Stop& stop) {
  return stop.kind() == StopKind::kArithmetic ? 128 + stop.code() : 1;
}

}  // namespace pavlex
