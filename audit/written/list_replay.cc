#include "audit/written/list_replay.h"

#include <algorithm>
#include <optional>

namespace pavlex::audit {

namespace {

constexpr int kLineEnd = -1;

// Walks through the traced lines from a read's first line up to `lastLine`;
// the lines the trace does not hold are blank, only line ends.
class Cursor {
 public:
  Cursor(const ReadTrace& trace, long firstLine, long lastLine)
      : lines_(trace.lines), number_(firstLine), lastLine_(lastLine) {
    index_ = static_cast<std::size_t>(
        std::lower_bound(lines_.begin(), lines_.end(), firstLine,
                         [](const TracedLine& line, long wanted) {
                           return line.number < wanted;
                         }) -
        lines_.begin());
  }

  int peek() const {
    const TracedLine* line = current();
    if (line == nullptr || column_ >= line->text.size()) return kLineEnd;
    return static_cast<unsigned char>(line->text[column_]);
  }
  void advance() { ++column_; }
  // To the next line that holds anything, or to the last line; false when
  // the last line has ended.
  bool nextLine() {
    if (number_ >= lastLine_) return false;
    if (current() != nullptr) ++index_;
    number_ = index_ < lines_.size()
                  ? std::min(lines_[index_].number, lastLine_)
                  : lastLine_;
    column_ = 0;
    return true;
  }
  bool cutHere() const {
    const TracedLine* line = current();
    return line != nullptr && line->cut && column_ >= line->text.size();
  }

  long number() const { return number_; }
  std::size_t column() const { return column_; }

 private:
  const TracedLine* current() const {
    return index_ < lines_.size() && lines_[index_].number == number_
               ? &lines_[index_]
               : nullptr;
  }

  const std::vector<TracedLine>& lines_;
  std::size_t index_ = 0;
  long number_;
  std::size_t column_ = 0;
  long lastLine_;
};

bool endsValue(int c) {
  return c == ' ' || c == ',' || c == '/' || c == kLineEnd;
}

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 36;
}

// A repeat count by the integer forms of the list input: [sign] digits, or
// [sign] [radix] # digits of the radix (16 without one). Counts beyond
// any read's variables are all alike.
std::optional<long long> repeatCount(const std::string& text) {
  constexpr long long kBound = 1LL << 40;
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  long long value = 0;
  int radix = 10;
  bool radixSeen = false;
  bool digits = false;
  for (; i < text.size(); ++i) {
    if (text[i] == '#') {
      if (radixSeen) return std::nullopt;
      const long long given = digits ? value : 16;
      if (given < 2 || given > 36) return std::nullopt;
      radix = static_cast<int>(given);
      radixSeen = true;
      value = 0;
      continue;
    }
    const int digit = digitValue(text[i]);
    if (digit >= radix) return std::nullopt;
    value = std::min(kBound, value * radix + digit);
    digits = true;
  }
  return negative ? -value : value;
}

class Replay {
 public:
  Replay(const ReadTrace& trace, const TracedRead& read, int count)
      : cursor_(trace, read.firstLine, read.endLine), count_(count) {
    result_.values.resize(static_cast<std::size_t>(count));
  }

  ReplayedRead run() {
    result_.followed = true;
    while (filled_ < count_ && result_.followed) {
      const int c = cursor_.peek();
      if (c == ' ') {
        cursor_.advance();
      } else if (c == kLineEnd) {
        if (cursor_.cutHere()) return failed();
        if (!cursor_.nextLine()) break;
      } else if (c == ',') {
        cursor_.advance();
        if (afterComma_) setNull();
        afterComma_ = true;
      } else if (c == '/') {
        result_.slash = true;
        break;
      } else {
        readValue();
        afterComma_ = false;
      }
    }
    result_.endLine = cursor_.number();
    result_.endColumn = cursor_.column();
    return result_;
  }

 private:
  ReplayedRead failed() {
    result_.followed = false;
    return result_;
  }

  void setNull() {
    ReplayedValue& value = result_.values[static_cast<std::size_t>(filled_++)];
    value.kind = ReplayedValue::Kind::kNull;
    value.line = cursor_.number();
  }

  // The characters up to a separator or a repeat mark; true when it
  // stopped at a repeat mark, which it passes.
  bool collect(std::string& text) {
    text.clear();
    for (int c = cursor_.peek(); !endsValue(c); c = cursor_.peek()) {
      cursor_.advance();
      if (c == '*') return true;
      text += static_cast<char>(c);
    }
    if (cursor_.cutHere()) result_.followed = false;
    return false;
  }

  void readValue() {
    const long line = cursor_.number();
    long long repeat = 1;
    bool repeated = false;
    std::string text;
    while (collect(text)) {
      const std::optional<long long> count = repeatCount(text);
      if (repeated || !count || *count < 1) {
        result_.followed = false;
        return;
      }
      repeat = *count;
      repeated = true;
    }
    if (repeated && text.empty()) {
      for (long long i = 0; i < repeat && filled_ < count_; ++i) setNull();
      return;
    }
    for (long long i = 0; i < repeat && filled_ < count_; ++i) {
      ReplayedValue& value =
          result_.values[static_cast<std::size_t>(filled_++)];
      value.kind = ReplayedValue::Kind::kValue;
      value.text = text;
      value.line = line;
    }
  }

  Cursor cursor_;
  int count_;
  int filled_ = 0;
  // The start of the read counts as a comma just passed.
  bool afterComma_ = true;
  ReplayedRead result_;
};

}  // namespace

ReplayedRead replayRead(const ReadTrace& trace, const TracedRead& read,
                        int count) {
  return Replay(trace, read, count).run();
}

std::string restOfLine(const ReadTrace& trace, long line, std::size_t column) {
  const TracedLine* traced = trace.line(line);
  if (traced == nullptr || column >= traced->text.size()) return "";
  return traced->text.substr(column);
}

}  // namespace pavlex::audit
