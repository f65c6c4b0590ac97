#include "audit/written/read_trace.h"

#include <algorithm>

namespace pavlex::audit {

namespace {

bool isBlank(int c) { return c == ' ' || c == '\t'; }

}  // namespace

const TracedLine* ReadTrace::line(long number) const {
  const auto found = std::lower_bound(
      lines.begin(), lines.end(), number,
      [](const TracedLine& line, long wanted) { return line.number < wanted; });
  return found != lines.end() && found->number == number ? &*found : nullptr;
}

bool TraceRecorder::readOpen() const {
  return !trace_.reads.empty() && trace_.reads.back().endLine == 0;
}

void TraceRecorder::beginRead() {
  TracedRead read;
  read.firstLine = number_;
  trace_.reads.push_back(read);
}

void TraceRecorder::take(int c) {
  if (isBlank(c)) {
    if (!text_.empty() && text_.back() != ' ' && !cut_) text_ += ' ';
    return;
  }
  if (text_.size() >= kLongestTracedLine) {
    cut_ = true;
    return;
  }
  text_ += static_cast<char>(c);
}

void TraceRecorder::endRead() {
  if (!readOpen()) return;
  TracedRead& read = trace_.reads.back();
  read.endLine = number_;
  read.endColumn = text_.size();
  read.complete = true;
}

void TraceRecorder::abandonRead() {
  if (!readOpen()) return;
  TracedRead& read = trace_.reads.back();
  read.endLine = number_;
  read.endColumn = text_.size();
}

void TraceRecorder::stopHere() { trace_.stopLine = number_; }

void TraceRecorder::endLine() {
  if (!text_.empty()) trace_.lines.push_back({number_, text_, cut_});
  text_.clear();
  cut_ = false;
  ++number_;
}

void TraceRecorder::takeUnread(int c) {
  if (!isBlank(c)) unreadContent_ = true;
}

void TraceRecorder::endUnreadLine() {
  UnreadLines& unread = trace_.unread;
  if (unreadContent_) {
    if (unread.numbers.size() < kListedUnreadLines)
      unread.numbers.push_back(number_);
    unread.last = number_;
    ++unread.count;
  }
  unreadContent_ = false;
  ++number_;
}

void TraceRecorder::giveUpUnread() { trace_.unread.searchedToTheEnd = false; }

}  // namespace pavlex::audit
