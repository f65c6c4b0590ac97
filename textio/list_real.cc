#include "textio/list_real.h"

#include "textio/stop.h"

namespace pavlex {

namespace list_real {

namespace {

using Fault = ParsedReal::Fault;

// The largest single-precision number; a value whose double is beyond it
// is an overflow even where rounding to single would bring it back.
constexpr double kLargestSingle = 3.4028234663852886E38;
// Decimal exponents are followed only from kSmallestSafePower to this:
// beyond it the value is an overflow (18 digits at most and 10^39 is
// already too large), below it reads as 0 (below 10^18 / 10^71 = 10^-53,
// far under half the smallest single).
constexpr long kLargestPower = 38;
// The exponent written is held at this bound, far beyond both.
constexpr long kExponentBound = 100000;

bool isExponentLetter(char c) {
  return c == 'E' || c == 'e' || c == 'D' || c == 'd';
}

bool isSign(char c) { return c == '+' || c == '-'; }

[[noreturn]] void fail(IoCondition condition, std::string_view unit) {
  throw Stop::inputOutput(condition, Statement::kRead, unit);
}

// [sign] and at least one digit from p on, added to the exponent when the
// value ends after them; false otherwise, with p where the form ends.
bool scanExponentDigits(const char*& p, ParsedReal* real) {
  const bool negative = *p == '-';
  if (isSign(*p)) ++p;
  if (decimalValue(*p) >= 10) return false;
  long exponent = 0;
  for (unsigned digit; (digit = decimalValue(*p)) < 10; ++p) {
    exponent = exponent * 10 + digit;
    if (exponent > kExponentBound) exponent = kExponentBound;
  }
  if (!endsValueAt(p)) return false;
  real->exponent += negative ? -exponent : exponent;
  return true;
}

// The digits from `first` to `end` (a point among them) once more, by the
// rule of significant digits.
void keepSignificantDigits(const char* first, const char* end,
                           ParsedReal* real) {
  std::uint64_t digits = 0;
  int significant = 0;
  long exponent = 0;
  bool afterPoint = false;
  for (const char* p = first; p < end; ++p) {
    if (*p == '.') {
      afterPoint = true;
      continue;
    }
    const unsigned digit = decimalValue(*p);
    if (digits == 0 && digit == 0) {
      // A leading zero only places the point.
      if (afterPoint) --exponent;
    } else if (significant < ParsedReal::kSignificantDigits) {
      digits = digits * 10 + digit;
      ++significant;
      if (afterPoint) --exponent;
    } else if (!afterPoint) {
      ++exponent;
    }
  }
  real->digits = digits;
  real->exponent = exponent;
}

// From p, the first character after the digits, which is no separator:
// the exponent, or the fault of a character outside the form; returns
// where the value ends.
const char* scanExponentOrFault(const char* p, ParsedReal* real) {
  const char c = *p;
  if (isExponentLetter(c) || isSign(c)) {
    real->dExponent = c == 'D' || c == 'd';
    if (!isSign(c)) ++p;
    if (scanExponentDigits(p, real)) return p;
    real->fault = Fault::kOutsideForm;
  } else {
    // Only a second point can stop the digits at a point.
    real->fault = c == '.' && real->digitCount == 0
                      ? Fault::kSecondPointBeforeDigit
                      : Fault::kOutsideForm;
  }
  while (!endsValueAt(p)) ++p;
  return p;
}

}  // namespace

const char* finishScan(const char* text, const char* end, ParsedReal* real) {
  if (real->digitCount > ParsedReal::kSignificantDigits) {
    keepSignificantDigits(isSign(*text) ? text + 1 : text, end, real);
  }
  if (!endsValueAt(end)) end = scanExponentOrFault(end, real);
  real->tooLong = end - text > ParsedReal::kLongestValue;
  return end;
}

void stopInvalid(ParsedReal::Fault fault, bool tooLong, std::string_view unit) {
  // A value this long is invalid whatever it holds.
  if (tooLong) fail(kInvalidReal, unit);
  fail(fault == Fault::kSecondPointBeforeDigit ? kRealIndefinite : kInvalidReal,
       unit);
}

float valueBeyondSafePowers(bool negative, std::uint64_t digits, long exponent,
                            std::string_view unit) {
  const float zero = negative ? -0.0f : 0.0f;
  if (digits == 0) return zero;
  if (exponent > kLargestPower) fail(kRealOverflow, unit);
  if (exponent < kSmallestSafePower) return zero;
  const double rounded =
      roundedToDouble(scaledDigits(digits, static_cast<int>(exponent)));
  if (rounded > kLargestSingle) fail(kRealOverflow, unit);
  const auto single = static_cast<float>(rounded);
  return negative ? -single : single;
}

}  // namespace list_real

}  // namespace pavlex
