#include "textio/list_input.h"

#include <cstdint>
#include <cstring>

#include "numeric/extended.h"
#include "numeric/machine.h"
#include "textio/stop.h"

namespace pavlex {

namespace {

// The characters of one value (or of its repeat count) as they are
// collected. Only the first kCapacity are kept; the length goes on
// counting, so a longer value can be told apart without running past the
// buffer.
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
  int length() const { return length_; }
  // The characters kept: all of them, or the first kCapacity.
  int kept() const { return truncated() ? kCapacity : length_; }
  char at(int i) const { return chars_[i]; }

 private:
  char chars_[kCapacity];
  int length_ = 0;
};

[[noreturn]] void fail(IoCondition condition, std::string_view unit) {
  throw Stop::inputOutput(condition, Statement::kRead, unit);
}

bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// The value of a digit in the radixes up to 36, or 36 for anything else.
int digitValue(char c) {
  if (isDecimalDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 36;
}

bool isSign(char c) { return c == '+' || c == '-'; }

bool isBlank(int c) { return c == ' ' || c == '\t'; }

// ---- Integers: [sign] digits, or [sign] [radix] # digits of the radix.

constexpr std::uint64_t kLargestInteger = 2147483647;
// Magnitudes are accumulated up to this bound only: anything above the
// largest integer is an overflow, however far above.
constexpr std::uint64_t kMagnitudeBound = kLargestInteger + 1;

std::uint64_t accumulate(std::uint64_t magnitude, int radix, int digit) {
  const std::uint64_t next = magnitude * static_cast<std::uint64_t>(radix) +
                             static_cast<std::uint64_t>(digit);
  return next > kMagnitudeBound ? kMagnitudeBound : next;
}

bool hasHashFrom(const ValueText& text, int from) {
  for (int i = from; i < text.kept(); ++i) {
    if (text.at(i) == '#') return true;
  }
  return false;
}

// Scans the kept characters left to right and returns the magnitude; the
// stop of the first fault met. The radix is decided at the '#': a second
// '#' anywhere in the value comes first, then the range of the radix.
std::uint64_t scanInteger(const ValueText& text, std::string_view unit,
                          bool* negative) {
  int i = 0;
  *negative = false;
  if (text.kept() > 0 && isSign(text.at(0))) {
    *negative = text.at(0) == '-';
    i = 1;
  }
  std::uint64_t magnitude = 0;
  int radix = 10;
  bool radixSeen = false;
  bool digitsBeforeHash = false;
  for (; i < text.kept(); ++i) {
    const char c = text.at(i);
    if (c == '#') {
      if (radixSeen || hasHashFrom(text, i + 1)) fail(kMultipleRadix, unit);
      if (!digitsBeforeHash) magnitude = 16;
      if (magnitude < 2 || magnitude > 36) fail(kIllegalRadix, unit);
      radix = static_cast<int>(magnitude);
      radixSeen = true;
      magnitude = 0;
      continue;
    }
    const int digit = digitValue(c);
    if (digit >= radix) fail(kInvalidInteger, unit);
    magnitude = accumulate(magnitude, radix, digit);
    if (!radixSeen) digitsBeforeHash = true;
  }
  return magnitude;
}

std::int32_t integerValue(const ValueText& text, std::string_view unit) {
  bool negative = false;
  const std::uint64_t magnitude = scanInteger(text, unit, &negative);
  // A value too long for the buffer has shown no fault in what was kept:
  // its digits cannot fit into an integer.
  if (text.truncated() || magnitude > kLargestInteger) {
    fail(kIntegerOverflow, unit);
  }
  const std::int32_t value = static_cast<std::int32_t>(magnitude);
  return negative ? -value : value;
}

// ---- Reals: [sign] digits with at most one point, then an exponent.

constexpr int kLongestReal = 100;
constexpr int kSignificantDigits = 18;
// The largest single-precision number; a value whose double is beyond it
// is an overflow even where rounding to single would bring it back.
constexpr double kLargestSingle = 3.4028234663852886E38;
// Decimal exponents are followed only this far: beyond it the value is an
// overflow (18 digits at most and 10^39 is already too large) or reads as
// 0 (below 10^18 / 10^71 = 10^-53, far under half the smallest single).
constexpr long kLargestPositivePower = 38;
constexpr int kLargestNegativePower = 70;
constexpr long kExponentBound = 100000;

// The digits of a real as read: the significant ones as an integer and the
// power of ten that places them.
struct DecimalDigits {
  std::uint64_t significand = 0;
  int significantCount = 0;
  long power = 0;
  bool anyDigit = false;
  bool negative = false;
};

// 10^q as the Extended value nearest to it, from exact integer arithmetic:
// exact up to 10^27, correctly rounded (ties to even) above.
class PowersOfTen {
 public:
  PowersOfTen() {
    // 10^70 needs 233 bits.
    constexpr int kWords = 8;
    std::uint32_t words[kWords] = {1};
    for (int q = 0; q <= kLargestNegativePower; ++q) {
      powers_[q] = nearestExtended(words, kWords);
      std::uint64_t carry = 0;
      for (std::uint32_t& word : words) {
        const std::uint64_t product = std::uint64_t{word} * 10 + carry;
        word = static_cast<std::uint32_t>(product);
        carry = product >> 32;
      }
    }
  }

  Extended operator[](int q) const { return powers_[q]; }

 private:
  static bool bitAt(const std::uint32_t* words, int bit) {
    return (words[bit / 32] >> (bit % 32)) & 1u;
  }

  // Whether a bit below `bit` is set.
  static bool anyBitBelow(const std::uint32_t* words, int bit) {
    for (int i = 0; i < bit / 32; ++i) {
      if (words[i] != 0) return true;
    }
    return (words[bit / 32] & ((std::uint32_t{1} << (bit % 32)) - 1)) != 0;
  }

  // The 64 bits of the number from bit `from` on.
  static std::uint64_t bitsFrom(const std::uint32_t* words, int count,
                                int from) {
    const auto word = [&](int i) -> std::uint64_t {
      return i < count ? words[i] : 0;
    };
    const int first = from / 32;
    const int offset = from % 32;
    const std::uint64_t low = word(first) | word(first + 1) << 32;
    if (offset == 0) return low;
    return low >> offset | word(first + 2) << (64 - offset);
  }

  // Word by word: the table is built at the first read of a real, and bit
  // by bit it would cost that read as much as a few thousand values.
  static Extended nearestExtended(const std::uint32_t* words, int count) {
    int top = count - 1;
    while (words[top] == 0) --top;  // a power of ten is never zero
    const int length = 32 * top + 64 - countLeadingZeros64(words[top]);
    const int shift = length > 64 ? length - 64 : 0;
    std::uint64_t significand = bitsFrom(words, count, shift);
    int exponent = shift;
    if (shift > 0 && bitAt(words, shift - 1)) {
      if (anyBitBelow(words, shift - 1) || (significand & 1u)) {
        ++significand;
        if (significand == 0) {
          significand = std::uint64_t{1} << 63;
          ++exponent;
        }
      }
    }
    return scaledByPowerOfTwo(fromUnsigned64(significand), exponent);
  }

  Extended powers_[kLargestNegativePower + 1];
};

const PowersOfTen& powersOfTen() {
  static const PowersOfTen powers;
  return powers;
}

void addDigit(DecimalDigits* digits, char c, bool afterPoint) {
  const int digit = c - '0';
  digits->anyDigit = true;
  if (digits->significand == 0 && digit == 0) {
    // A leading zero only places the point.
    if (afterPoint) --digits->power;
    return;
  }
  if (digits->significantCount < kSignificantDigits) {
    digits->significand = digits->significand * 10 + static_cast<unsigned>(digit);
    ++digits->significantCount;
    if (afterPoint) --digits->power;
  } else if (!afterPoint) {
    ++digits->power;
  }
}

// Reads the exponent digits from position i on; every character after
// the exponent's letter or sign must be a digit, at least one.
long scanExponent(const ValueText& text, int i, std::string_view unit) {
  bool negative = false;
  if (i < text.kept() && isSign(text.at(i))) {
    negative = text.at(i) == '-';
    ++i;
  }
  if (i == text.kept()) fail(kInvalidReal, unit);
  long exponent = 0;
  for (; i < text.kept(); ++i) {
    if (!isDecimalDigit(text.at(i))) fail(kInvalidReal, unit);
    exponent = exponent * 10 + (text.at(i) - '0');
    if (exponent > kExponentBound) exponent = kExponentBound;
  }
  return negative ? -exponent : exponent;
}

DecimalDigits scanReal(const ValueText& text, std::string_view unit) {
  // Checked first: a value this long is invalid whatever it holds.
  if (text.length() > kLongestReal) fail(kInvalidReal, unit);
  DecimalDigits digits;
  int i = 0;
  if (text.kept() > 0 && isSign(text.at(0))) {
    digits.negative = text.at(0) == '-';
    i = 1;
  }
  bool pointSeen = false;
  for (; i < text.kept(); ++i) {
    const char c = text.at(i);
    if (isDecimalDigit(c)) {
      addDigit(&digits, c, pointSeen);
    } else if (c == '.') {
      if (pointSeen) fail(digits.anyDigit ? kInvalidReal : kRealIndefinite, unit);
      pointSeen = true;
    } else if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
      digits.power += scanExponent(text, i + 1, unit);
      break;
    } else if (isSign(c)) {
      digits.power += scanExponent(text, i, unit);
      break;
    } else {
      fail(kInvalidReal, unit);
    }
  }
  return digits;
}

// The digits times 10^power in Extended: the exact integer of the digits
// scaled once by the power of ten.
inline Extended scaleDigits(std::uint64_t significand, int power,
                            const PowersOfTen& powers = powersOfTen()) {
  const Extended value = fromUnsigned64(significand);
  return power >= 0 ? value * powers[power] : divide(value, powers[-power]);
}

// The digits converted in Extended with the power of ten applied, rounded
// to double, and the double rounded to single. The two roundings can give
// a value one unit in the last place away from a direct rounding to
// single; that is how this program reads reals, so both stay. This is the
// one place where a real is not stored through storeSingle: its overflow
// is an input condition, not an arithmetic fault.
float realValue(const ValueText& text, std::string_view unit) {
  const DecimalDigits digits = scanReal(text, unit);
  const float zero = digits.negative ? -0.0f : 0.0f;
  if (digits.significand == 0) return zero;
  if (digits.power > kLargestPositivePower) fail(kRealOverflow, unit);
  if (digits.power < -kLargestNegativePower) return zero;
  const double rounded = roundedToDouble(
      scaleDigits(digits.significand, static_cast<int>(digits.power)));
  if (rounded > kLargestSingle) fail(kRealOverflow, unit);
  const float single = static_cast<float>(rounded);
  return digits.negative ? -single : single;
}

// ---- Plain decimals: what data files are made of.
//
// They are read from the text of plainLines(), which ends with a line
// feed: every scan below stops at the latest at that line feed, which is
// no digit, point, sign or blank, and needs no other bound. The scans go
// one character at a time: the processor follows their predicted branches
// ahead, where a computation on whole words would have to be done before
// the next value could be looked at.

// No more digits than this in a plain decimal: its digits are then all
// significant, their integer is exact, and the value is far from any limit.
constexpr int kPlainDigits = kSignificantDigits;

// realValue of a plain decimal: its power of ten lies between
// -kPlainDigits and 0, so it is far from both ends of the range, and a zero
// significand gives a zero of the value's sign as it is.
float plainValue(const DecimalDigits& digits, const PowersOfTen& powers) {
  const float single = static_cast<float>(roundedToDouble(
      scaleDigits(digits.significand, static_cast<int>(digits.power), powers)));
  return digits.negative ? -single : single;
}

// The length of the line end at p in the text of plainLines(): 1 for a line
// feed, 2 for a return and a line feed, 0 for anything else.
int lineEndAt(const char* p) {
  if (*p == '\n') return 1;
  return *p == '\r' && p[1] == '\n' ? 2 : 0;
}

// The first character from p on that is not a blank or a line end, or the
// start of the text's last line end, which ends with `last`. Spaces and
// line feeds, what lies between the values of a data file, are passed in
// the inner loop.
const char* skipBlanksTo(const char* p, const char* last) {
  for (;;) {
    while (*p == ' ' || (*p == '\n' && p != last)) ++p;
    if (*p == '\t') {
      ++p;
      continue;
    }
    const int lineEnd = lineEndAt(p);
    if (lineEnd == 0 || p + lineEnd > last) return p;
    p += lineEnd;
  }
}

// The value of a decimal digit; 10 or more for any other character.
unsigned decimalValue(char c) { return static_cast<unsigned char>(c - '0'); }

// The digits from p on added to the significand; where they end.
const char* addDigits(const char* p, std::uint64_t* significand) {
  for (unsigned digit; (digit = decimalValue(*p)) < 10; ++p) {
    *significand = *significand * 10 + digit;
  }
  return p;
}

// Digits [. digits] from q on: sets the significand and the power and
// returns where they end; nullptr when there is no digit, or more than
// kPlainDigits.
const char* scanDecimal(const char* q, DecimalDigits* digits) {
  std::uint64_t significand = 0;
  const char* p = addDigits(q, &significand);
  int count = static_cast<int>(p - q);
  digits->power = 0;
  if (*p == '.') {
    const char* const point = p;
    p = addDigits(p + 1, &significand);
    const int decimals = static_cast<int>(p - point - 1);
    count += decimals;
    digits->power = -decimals;
  }
  if (count == 0 || count > kPlainDigits) return nullptr;
  digits->significand = significand;
  return p;
}

// Scans [sign] digits [. digits] from p (before the text's last line feed)
// on and returns where it stopped, at the first other character; nullptr
// when what it read is not a complete plain decimal. Whether the value ends
// where the scan stopped is the caller's to decide.
const char* scanPlainDecimal(const char* p, DecimalDigits* digits) {
  digits->negative = *p == '-';
  digits->anyDigit = true;
  // A branch, not a computed address: the digits are scanned at once
  // where the branch predictor expects them.
  const char* q = p;
  if (isSign(*p)) q = p + 1;
  return scanDecimal(q, digits);
}

// ---- The read.

constexpr char kRepeatMark = '*';

bool endsValue(int c) {
  return isBlank(c) || c == ',' || c == '/' || c == ListSource::kLineEnd;
}

bool beginsTextOrPair(int c) { return c == '\'' || c == '('; }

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
        readValue(false);
        afterComma_ = false;
      }
    }
    // Values beyond the read's last are passed unread with the rest of the
    // line.
    if (!ended_) source_.endRead();
  }

 private:
  // The quick way through what data files are made of: plain decimals for
  // real variables and the blanks, tabs, commas and line ends between
  // them, taken straight from the lines of plainLines(). It stops, leaving
  // the character unread, at the first one that needs the full grammar (a
  // slash, a repeat count, an exponent, a text, anything unusual, anything
  // the source must decode), and at the last line feed of the text. When
  // the read is complete and its line ends right after its last value, the
  // read ends there. Returns false when it took nothing.
  bool takePlainValues() {
    const std::string_view text = source_.plainLines();
    if (text.empty()) return false;
    const char* const start = text.data();
    const char* const last = start + text.size() - 1;
    const char* p = start;
    // Kept here while the text is read, so that they stay in registers.
    int filled = filled_;
    bool afterComma = afterComma_;
    const PowersOfTen& powers = powersOfTen();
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
      DecimalDigits digits;
      const char* const stop = scanPlainDecimal(p, &digits);
      if (stop == nullptr) break;
      if (!endsValue(static_cast<unsigned char>(*stop)) &&
          lineEndAt(stop) == 0) {
        break;
      }
      *static_cast<float*>(variables_[filled].place) =
          plainValue(digits, powers);
      ++filled;
      afterComma = false;
      p = stop;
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

  // Collects characters up to a separator or a repeat mark; returns true
  // when it stopped at a repeat mark (which it passes). Plain runs are
  // taken whole; line ends and what else needs decoding come one by one.
  // `continuing`: the value's first characters are already in text_.
  bool collect(bool continuing) {
    if (!continuing) {
      text_.clear();
      if (beginsTextOrPair(source_.peek())) fail(kInvalidListNumber, unit_);
    }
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

  void readValue(bool continuing) {
    int repeat = 1;
    bool repeated = false;
    while (collect(continuing)) {
      if (repeated) fail(kMultipleRepeat, unit_);
      repeat = integerValue(text_, unit_);
      if (repeat < 1) fail(kRepeatNotPositive, unit_);
      repeated = true;
      continuing = false;
    }
    if (repeated && text_.empty()) {
      // r* before a separator: r null values.
      filled_ += repeat < count_ - filled_ ? repeat : count_ - filled_;
      return;
    }
    for (int i = 0; i < repeat && filled_ < count_; ++i) {
      store(variables_[filled_]);
      ++filled_;
    }
  }

  void store(const ListVariable& variable) {
    if (variable.type == ListVariable::Type::kInteger) {
      *static_cast<std::int32_t*>(variable.place) = integerValue(text_, unit_);
    } else {
      *static_cast<float*>(variable.place) = realValue(text_, unit_);
    }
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
