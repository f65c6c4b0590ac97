/*
 * Scans an integer of list input in one pass from left to right, then turns the parsed form into a
 * 32-bit value or a thrown Stop. scanInteger records the first fault in the form and returns
 * early; integerValue later throws the condition that matches it. Digits are taken in radix 10
 * until a '#' makes their sum the radix and starts the magnitude again at 0, so 16#1F gives 31.
 */
#include "textio/list_integer.h"

#include "textio/list_separators.h"
#include "textio/stop.h"

namespace pavlex {

namespace {

using Fault = ParsedInteger::Fault;

constexpr char kRadixMark = '#';

bool isSign(char c) { return c == '+' || c == '-'; }

// The value of a digit in the radixes up to 36, or 36 for anything else.
int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 36;
}

// Magnitudes are accumulated up to the bound only: anything above the
// largest integer is an overflow, however far above.
std::uint64_t accumulate(std::uint64_t magnitude, int radix, int digit) {
  // Cannot wrap in 64 bits: at most 2^31 × 36 + 35. Once at the bound the magnitude stays there,
  // since the radix is at least 2.
  const std::uint64_t next = magnitude * static_cast<std::uint64_t>(radix) +
                             static_cast<std::uint64_t>(digit);
  return next > ParsedInteger::kMagnitudeBound ? ParsedInteger::kMagnitudeBound
                                               : next;
}

bool radixMarkBefore(const char* p) {
  for (; !endsValueAt(p); ++p) {
    if (*p == kRadixMark) return true;
  }
  return false;
}

// The digits before a '#' are the radix: 16 when there are none.
Fault takeRadix(const char* afterMark, bool digitsBefore,
                ParsedInteger* integer) {
  // Looking ahead comes before the range check, so 99#1#2 is a multiple radix, not an illegal one.
  if (integer->radixGiven || radixMarkBefore(afterMark)) {
    return Fault::kMultipleRadix;
  }
  const std::uint64_t radix = digitsBefore ? integer->magnitude : 16;
  if (radix < 2 || radix > 36) return Fault::kIllegalRadix;
  integer->radix = static_cast<int>(radix);
  integer->radixGiven = true;
  integer->magnitude = 0;
  return Fault::kNone;
}

[[noreturn]] void fail(IoCondition condition, std::string_view unit) {
  throw Stop::inputOutput(condition, Statement::kRead, unit);
}

}  // namespace

ParsedInteger scanInteger(const char* text) {
  ParsedInteger integer;
  const char* p = text;
  if (isSign(*p)) {
    integer.negative = *p == '-';
    ++p;
  }
  bool digitsBeforeMark = false;
  for (; !endsValueAt(p); ++p) {
    if (*p == kRadixMark) {
      integer.fault = takeRadix(p + 1, digitsBeforeMark, &integer);
      if (integer.fault != Fault::kNone) return integer;
      continue;
    }
    const int digit = digitValue(*p);
    // Before the '#' the radix is still 10, so 1F#2 is invalid at the F.
    if (digit >= integer.radix) {
      integer.fault = Fault::kInvalid;
      return integer;
    }
    integer.magnitude = accumulate(integer.magnitude, integer.radix, digit);
    if (!integer.radixGiven) digitsBeforeMark = true;
  }
  return integer;
}

std::int32_t integerValue(const ParsedInteger& integer, std::string_view unit) {
  switch (integer.fault) {
    case Fault::kNone: break;
    case Fault::kInvalid: fail(kInvalidInteger, unit);
    case Fault::kMultipleRadix: fail(kMultipleRadix, unit);
    case Fault::kIllegalRadix: fail(kIllegalRadix, unit);
  }
  // Faults were dealt with above, so they win over an overflow.
  if (integer.tooLong || integer.magnitude > ParsedInteger::kLargest) {
    fail(kIntegerOverflow, unit);
  }
  const auto value = static_cast<std::int32_t>(integer.magnitude);
  // The negation cannot overflow, but -2147483648 has already stopped as too large.
  return integer.negative ? -value : value;
}

}  // namespace pavlex
