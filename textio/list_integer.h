// Integer values of list input (32-bit signed): the grammar of a value,
// scanned into its parsed form, and the form converted to the value or to
// the read's stop. Repeat counts are written in it too.
#ifndef PAVLEX_TEXTIO_LIST_INTEGER_H_
#define PAVLEX_TEXTIO_LIST_INTEGER_H_

#include <cstdint>
#include <string_view>

namespace pavlex {

// [sign] digits, or [sign] [radix] # digits of the radix: a radix of 2 to
// 36 written in decimal (16 when it is left out), letters of either case
// standing for the digits 10 to 35. A sign alone is 0.
struct ParsedInteger {
  // The first fault met from left to right: a character outside the form,
  // or at the first '#', a second one anywhere after it, then a radix out
  // of range.
  enum class Fault { kNone, kInvalid, kMultipleRadix, kIllegalRadix };

  bool negative = false;
  // In its radix; magnitudes above the largest integer are all held as
  // kMagnitudeBound, which is one more.
  std::uint64_t magnitude = 0;
  int radix = 10;
  bool radixGiven = false;
  // The value did not fit into the read's value buffer: what was kept of
  // it shows no fault, but its digits cannot fit into an integer.
  bool tooLong = false;
  Fault fault = Fault::kNone;

  static constexpr std::uint64_t kLargest = 2147483647;
  static constexpr std::uint64_t kMagnitudeBound = kLargest + 1;
};

// Scans the value at `text` up to the separator that ends it, which the
// text must hold (see list_separators.h).
ParsedInteger scanInteger(const char* text);

// The value of the form, or its stop (F6101, F6302, F6303, then F6100 for
// a magnitude too large) for a read of the unit named `unit`.
std::int32_t integerValue(const ParsedInteger& integer, std::string_view unit);

}  // namespace pavlex

#endif  // PAVLEX_TEXTIO_LIST_INTEGER_H_
