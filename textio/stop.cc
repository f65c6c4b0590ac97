#include "textio/stop.h"

#include <errno.h>

namespace pavlex {

namespace {

std::string_view statementName(Statement statement) {
  switch (statement) {
    case Statement::kRead: return "READ";
    case Statement::kWrite: return "WRITE";
    case Statement::kOpen: return "OPEN";
    case Statement::kClose: return "CLOSE";
  }
  return "";
}

std::string_view faultText(int fault) {
  switch (fault) {
    case kInvalidOperation: return "invalid";
    case kDivideByZero: return "divide by 0";
    case kOverflow: return "overflow";
  }
  return "";
}

std::string twoDigits(int value) {
  return {static_cast<char>('0' + value / 10 % 10),
          static_cast<char>('0' + value % 10)};
}

}  // namespace

std::string_view conditionText(int condition) {
  switch (condition) {
    case kIntegerOverflow: return "INTEGER overflow on input";
    case kInvalidInteger: return "invalid INTEGER";
    case kRealIndefinite:
      return "REAL indefinite ( uninitialized or previous error )";
    case kInvalidReal: return "invalid REAL";
    case kRealOverflow: return "REAL math overflow";
    case kMultipleRadix: return "multiple radix specifiers";
    case kIllegalRadix: return "illegal radix specifier";
    case kTerminalOverflow: return "terminal buffer overflow";
    case kAccessNotAllowed: return "access not allowed";
    case kFileNotFound: return "file not found";
    case kTooManyOpenFiles: return "too many open files";
    case kReadOnlyFile: return "file read-only or locked against writing";
    case kNoSpace: return "no space left on device";
    case kNotOpenForReading: return "file not open for reading or file locked";
    case kEndOfFile: return "end of file encountered";
    case kRepeatNotPositive: return "positive integer expected in repeat field";
    case kMultipleRepeat: return "multiple repeat field";
    case kInvalidListNumber: return "invalid number in list-directed input";
    case kHeapExhausted: return "heap space limit exceeded";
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
      text += conditionText(code);
      break;
    case StopKind::kArithmetic:
      text += "M61" + twoDigits(code) + ": MATH\r\n- floating-point error: ";
      text += faultText(code);
      break;
    case StopKind::kMath:
      text += "M620" + std::to_string(code) + ": MATH\r\n- sqrt: ";
      text += code == kDomain ? "DOMAIN error" : "OVERFLOW error";
      break;
  }
  return text + "\r\n";
}

int stopExitStatus(const Stop& stop) {
  return stop.kind() == StopKind::kArithmetic ? 128 + stop.code() : 1;
}

}  // namespace pavlex
