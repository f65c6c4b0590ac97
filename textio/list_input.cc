#include "textio/list_input.h"

#include <cstdint>

#include "textio/list_integer.h"
#include "textio/list_real.h"
#include "textio/list_separators.h"
#include "textio/stop.h"

namespace pavlex {

namespace {

// The characters of one value (or of its repeat count) as they are
// collected. Only the first kCapacity are kept; the length goes on
// counting, so a longer value can be told apart without running past the
// buffer. The kept characters are followed by a blank for the scans, which
// stop at a separator.
class ValueText {
 public:
  static constexpr int kCapacity = 256;

  void clear() { length_ = 0; }
  void append(char c) {
    if (length_ < kCapacity) chars_[length_] = c;
    if (length_ <= kCapacity) ++length_;
  }
  bool empty() const { return length_ == 0; }
  // True when the value did not fit into the buffer.
  bool truncated() const { return length_ > kCapacity; }
  // The characters kept, then the blank.
  const char* text() {
    chars_[truncated() ? kCapacity : length_] = ' ';
    return chars_;
  }

 private:
  char chars_[kCapacity + 1];
  int length_ = 0;
};

[[noreturn]] void fail(IoCondition condition, std::string_view unit) {
  throw Stop::inputOutput(condition, Statement::kRead, unit);
}

// One list-directed read: the variables filled in order from the source,
// by the separators, null values, repeat counts and the slash; each value
// through the value buffer, or real values straight from the plain lines
// the source offers.
class ListRead {
 public:
  ListRead(ListSource& source, std::string_view unit,
           const ListVariable* variables, int count)
      : source_(source), unit_(unit), variables_(variables), count_(count) {}

  void run() {
    source_.beginRead();
    while (filled_ < count_) {
      if (takePlainValues() || skipBlanks()) continue;
      const int c = source_.peek();
      if (c == ',') {
        source_.advance();
        if (afterComma_) ++filled_;
        afterComma_ = true;
      } else if (c == '/') {
        break;
      } else {
        readItem();
        afterComma_ = false;
      }
    }
    // Values beyond the read's last are passed unread with the rest of the
    // line.
    if (!ended_) source_.endRead();
  }

 private:
  // The quick way through what data files are made of: real values for
  // real variables and the blanks, tabs, commas and line ends between
  // them, taken straight from the lines of plainLines(), whose last line
  // feed ends every scan. It stops, leaving the value unread, at the first
  // one that is not a valid real of its own (a slash, a repeat count, a
  // text, anything invalid or that the source must decode, which the read
  // takes through the value buffer), and at the last line feed of the
  // text. When the read is complete and its line ends right after its last
  // value, the read ends there. Returns false when it took nothing.
  bool takePlainValues() {
    const std::string_view text = source_.plainLines();
    if (text.empty()) return false;
    const char* const start = text.data();
    const char* const last = start + text.size() - 1;
    const char* p = start;
    // Kept here while the text is read, so that they stay in registers.
    int filled = filled_;
    bool afterComma = afterComma_;
    // The variables from `filled` up to `reals` are real ones: the values
    // this text may give.
    int reals = filled;
    while (reals < count_ &&
           variables_[reals].type == ListVariable::Type::kReal) {
      ++reals;
    }
    while (filled < reals) {
      // At the text's last line end no value can be read: it stops there.
      p = skipBlanksTo(p, last);
      if (*p == ',') {
        ++p;
        if (afterComma) ++filled;
        afterComma = true;
        continue;
      }
      // The first step of the scan of a real; values that need the
      // second go through the value buffer.
      ParsedReal real;
      const char* const end = scanRealDigits(p, &real);
      if (end == p || !completeAfterDigits(real, end)) break;
      *static_cast<float*>(variables_[filled].place) = realValue(real, unit_);
      ++filled;
      afterComma = false;
      p = end;
    }
    filled_ = filled;
    afterComma_ = afterComma;
    const std::size_t taken = static_cast<std::size_t>(p - start);
    if (filled == count_ && lineEndAt(p) > 0) {
      source_.endReadAt(taken);
      ended_ = true;
      return true;
    }
    source_.skipLines(taken);
    return taken > 0;
  }

  // Blanks, tabs and line ends before a value; empty lines are passed.
  // Returns false when there were none.
  bool skipBlanks() {
    bool passed = false;
    for (;;) {
      const std::string_view run = source_.plainRun();
      std::size_t blanks = 0;
      while (blanks < run.size() && isBlank(run[blanks])) ++blanks;
      source_.skip(blanks);
      passed = passed || blanks > 0;
      if (blanks < run.size()) return passed;
      const int c = source_.peek();
      if (isBlank(c)) {
        source_.advance();
      } else if (c == ListSource::kLineEnd) {
        source_.nextLine();
      } else {
        return passed;
      }
      passed = true;
    }
  }

  // Collects the characters of a value into text_, up to a separator or a
  // repeat mark; returns true when it stopped at a repeat mark (which it
  // passes). Plain runs are taken whole; line ends and what else needs
  // decoding come one by one.
  bool collect() {
    text_.clear();
    if (beginsTextOrPair(source_.peek())) fail(kInvalidListNumber, unit_);
    for (;;) {
      const std::string_view run = source_.plainRun();
      for (std::size_t i = 0; i < run.size(); ++i) {
        const char c = run[i];
        if (endsValue(static_cast<unsigned char>(c))) {
          source_.skip(i);
          return false;
        }
        if (c == kRepeatMark) {
          source_.skip(i + 1);
          return true;
        }
        text_.append(c);
      }
      source_.skip(run.size());
      const int c = source_.peek();
      if (endsValue(c)) return false;
      source_.advance();
      if (c == kRepeatMark) return true;
      text_.append(static_cast<char>(c));
    }
  }

  // One item of the list: a value, r* and a value for r variables, or r*
  // alone for r null values.
  void readItem() {
    int repeat = 1;
    bool repeated = false;
    while (collect()) {
      if (repeated) fail(kMultipleRepeat, unit_);
      repeat = integerValue(scannedInteger(), unit_);
      if (repeat < 1) fail(kRepeatNotPositive, unit_);
      repeated = true;
    }
    if (repeated && text_.empty()) {
      filled_ += repeat < count_ - filled_ ? repeat : count_ - filled_;
      return;
    }
    storeRepeated(repeat);
  }

  // The value of text_ in the variables from filled_ on, `repeat` of them
  // at most; scanned once for each type of variable it goes to.
  void storeRepeated(int repeat) {
    bool realKnown = false;
    bool integerKnown = false;
    float real = 0;
    std::int32_t integer = 0;
    for (int i = 0; i < repeat && filled_ < count_; ++i, ++filled_) {
      const ListVariable& variable = variables_[filled_];
      if (variable.type == ListVariable::Type::kInteger) {
        if (!integerKnown) integer = integerValue(scannedInteger(), unit_);
        integerKnown = true;
        *static_cast<std::int32_t*>(variable.place) = integer;
      } else {
        if (!realKnown) real = realValue(scannedReal(), unit_);
        realKnown = true;
        *static_cast<float*>(variable.place) = real;
      }
    }
  }

  ParsedInteger scannedInteger() {
    ParsedInteger integer = scanInteger(text_.text());
    integer.tooLong = text_.truncated();
    return integer;
  }

  ParsedReal scannedReal() {
    ParsedReal real;
    scanReal(text_.text(), &real);
    return real;
  }

  ListSource& source_;
  std::string_view unit_;
  const ListVariable* variables_;
  int count_;
  int filled_ = 0;
  // The start of the read counts as a comma just passed: a comma there is
  // a null value.
  bool afterComma_ = true;
  // The read has passed the end of its line.
  bool ended_ = false;
  ValueText text_;
};

}  // namespace

void readListValues(ListSource& source, std::string_view unit,
                    const ListVariable* variables, int count) {
  ListRead(source, unit, variables, count).run();
}

}  // namespace pavlex
