/*
 * Turns a stop into the message and exit status that end the run, and a file failure's cause into
 * the condition to stop with. Texts and conditions are looked up in the header's two tables;
 * stopMessage joins the results of stopCode and stopDetail.
 */
#include "textio/stop.h"

#include <iterator>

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

// Keeps a leading zero, so 4 becomes "04"; digits above the tens are dropped.
std::string twoDigits(int value) {
  return {static_cast<char>('0' + value / 10 % 10),
          static_cast<char>('0' + value % 10)};
}

}  // namespace

std::string_view stopText(StopKind kind, int code) {
  for (const StopTableEntry& entry : kStopTable) {
    if (entry.kind == kind && entry.code == code) return entry.text;
  }
  return "";
}

namespace {

// A cause without a row takes the last one, so the kOther row must stay at the end of the table.
const FileCauseStop& stopsOf(FileCause cause) {
  for (const FileCauseStop& entry : kFileCauseStops) {
    if (entry.cause == cause) return entry;
  }
  return kFileCauseStops[std::size(kFileCauseStops) - 1];
}

}  // namespace

IoCondition openFailureCondition(FileCause cause) {
  return stopsOf(cause).atOpen;
}

IoCondition readFailureCondition(FileCause cause) {
  return stopsOf(cause).atRead;
}

IoCondition writeFailureCondition(FileCause cause) {
  return stopsOf(cause).atWrite;
}

// Input/output codes are added to 6000, so 103 gives "F6103". A math code is appended without
// padding and must be one digit to keep the form of "M6201".
std::string stopCode(const Stop& stop) {
  const int code = stop.code();
  switch (stop.kind()) {
    case StopKind::kInputOutput: return "F" + std::to_string(6000 + code);
    case StopKind::kArithmetic: return "M61" + twoDigits(code);
    case StopKind::kMath: return "M620" + std::to_string(code);
  }
  return "";
}

std::string stopDetail(const Stop& stop) {
  const std::string text(stopText(stop.kind(), stop.code()));
  switch (stop.kind()) {
    case StopKind::kInputOutput: return text;
    case StopKind::kArithmetic: return "floating-point error: " + text;
    case StopKind::kMath: return "sqrt: " + text;
  }
  return text;
}

// Only an input/output stop has its statement and unit named, as in "READ(CON)".
std::string stopMessage(const Stop& stop) {
  std::string text = "\r\nrun-time error " + stopCode(stop) + ": ";
  if (stop.kind() == StopKind::kInputOutput) {
    text += statementName(stop.statement());
    text += "(" + stop.unit() + ")";
  } else {
    text += "MATH";
  }
  return text + "\r\n- " + stopDetail(stop) + "\r\n";
}

int stopExitStatus(const Stop& stop) {
  return stop.kind() == StopKind::kArithmetic ? 128 + stop.code() : 1;
}

}  // namespace pavlex
