#include "textio/list_input.h"

#include <cstdint>

#include "numeric/extended.h"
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

  static Extended nearestExtended(const std::uint32_t* words, int count) {
    int length = count * 32;
    while (length > 0 && !bitAt(words, length - 1)) --length;
    const int shift = length > 64 ? length - 64 : 0;
    std::uint64_t significand = 0;
    for (int bit = length - 1; bit >= shift; --bit) {
      significand = significand << 1 | (bitAt(words, bit) ? 1u : 0u);
    }
    int exponent = shift;
    if (shift > 0 && bitAt(words, shift - 1)) {
      bool sticky = false;
      for (int bit = 0; bit < shift - 1 && !sticky; ++bit) {
        sticky = bitAt(words, bit);
      }
      if (sticky || (significand & 1u)) {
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
  const Extended significand = fromUnsigned64(digits.significand);
  const int power = static_cast<int>(digits.power);
  const Extended exact =
      power >= 0 ? significand * powersOfTen()[power]
                 : divide(significand, powersOfTen()[-power]);
  const double rounded = roundedToDouble(exact);
  if (rounded > kLargestSingle) fail(kRealOverflow, unit);
  const float single = static_cast<float>(rounded);
  return digits.negative ? -single : single;
}

// ---- The read.

constexpr char kRepeatMark = '*';

bool isBlank(int c) { return c == ' ' || c == '\t'; }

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
    // The start of the read counts as a comma just passed: a comma there
    // is a null value.
    bool afterComma = true;
    while (filled_ < count_) {
      skipBlanks();
      const int c = source_.peek();
      if (c == ',') {
        source_.advance();
        if (afterComma) ++filled_;
        afterComma = true;
      } else if (c == '/') {
        break;
      } else {
        readValue();
        afterComma = false;
      }
    }
    source_.endRead();
  }

 private:
  // Blanks, tabs and line ends before a value; empty lines are passed.
  void skipBlanks() {
    for (;;) {
      const std::string_view run = source_.plainRun();
      std::size_t blanks = 0;
      while (blanks < run.size() && isBlank(run[blanks])) ++blanks;
      source_.skip(blanks);
      if (blanks < run.size()) return;
      const int c = source_.peek();
      if (isBlank(c)) {
        source_.advance();
      } else if (c == ListSource::kLineEnd) {
        source_.nextLine();
      } else {
        return;
      }
    }
  }

  // Collects characters up to a separator or a repeat mark; returns true
  // when it stopped at a repeat mark (which it passes). Plain runs are
  // taken whole; line ends and what else needs decoding come one by one.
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

  void readValue() {
    int repeat = 1;
    bool repeated = false;
    while (collect()) {
      if (repeated) fail(kMultipleRepeat, unit_);
      repeat = integerValue(text_, unit_);
      if (repeat < 1) fail(kRepeatNotPositive, unit_);
      repeated = true;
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
  ValueText text_;
};

}  // namespace

void readListValues(ListSource& source, std::string_view unit,
                    const ListVariable* variables, int count) {
  ListRead(source, unit, variables, count).run();
}

}  // namespace pavlex
