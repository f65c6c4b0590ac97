/*
 * Checks the two stages apart: one test compares the fields of scanned forms, the other converts
 * forms and compares the values or stop codes. Both scan through one helper that supplies the
 * separator a value must end with.
 */
#include "textio/list_integer.h"

#include <string>

#include <gtest/gtest.h>

#include "textio/stop.h"

namespace pavlex {
namespace {

using Fault = ParsedInteger::Fault;

ParsedInteger scanned(const std::string& value) {
  // The blank ends the value, as the scan needs; the string only has to outlive the call, because
  // the form keeps no pointer into it.
  const std::string text = value + " ";
  return scanInteger(text.c_str());
}

// The form of an integer taken apart, and the first fault met from left
// to right (what the reads' tests give as stops).
TEST(ListIntegerTest, ValuesAreTakenApart) {
  // In 36#zZ both letters count 35, giving 35 * 36 + 35 = 1295. In 1x#5 the x is met before the
  // mark, so the fault is an invalid character.
  struct {
    const char* text;
    bool negative;
    std::uint64_t magnitude;
    int radix;
    Fault fault;
  } const cases[] = {
      {"-17", true, 17, 10, Fault::kNone},
      {"+", false, 0, 10, Fault::kNone},
      {"-16#1f", true, 31, 16, Fault::kNone},
      {"#FF", false, 255, 16, Fault::kNone},
      {"36#zZ", false, 35 * 36 + 35, 36, Fault::kNone},
      {"99999999999999999999", false, ParsedInteger::kMagnitudeBound, 10,
       Fault::kNone},
      {"2.5", false, 0, 10, Fault::kInvalid},
      {"8#8", false, 0, 8, Fault::kInvalid},
      {"1x#5", false, 0, 10, Fault::kInvalid},
      {"1#2#3", false, 0, 10, Fault::kMultipleRadix},
      {"16#1#", false, 0, 10, Fault::kMultipleRadix},
      {"40#$", false, 0, 10, Fault::kIllegalRadix},
      {"99999999999#1", false, 0, 10, Fault::kIllegalRadix},
  };
  for (const auto& c : cases) {
    const ParsedInteger integer = scanned(c.text);
    EXPECT_EQ(integer.fault, c.fault) << c.text;
    EXPECT_EQ(integer.negative, c.negative) << c.text;
    // After a fault the magnitude and radix are whatever the scan had reached: 40#$ leaves
    // magnitude 40, not the 0 of its row.
    if (c.fault != Fault::kNone) continue;
    EXPECT_EQ(integer.magnitude, c.magnitude) << c.text;
    EXPECT_EQ(integer.radix, c.radix) << c.text;
    EXPECT_EQ(integer.radixGiven,
              std::string(c.text).find('#') != std::string::npos)
        << c.text;
  }
}

TEST(ListIntegerTest, StopsAndValuesOfTheForm) {
  // Gives 0 when the conversion returns without a stop.
  const auto stopOf = [](const ParsedInteger& integer) {
    try {
      integerValue(integer, "U");
    } catch (const Stop& stop) {
      return stop.code();
    }
    return 0;
  };
  EXPECT_EQ(integerValue(scanned("2147483647"), "U"), 2147483647);
  EXPECT_EQ(integerValue(scanned("-2147483647"), "U"), -2147483647);
  EXPECT_EQ(stopOf(scanned("2147483648")), kIntegerOverflow);
  EXPECT_EQ(stopOf(scanned("abc")), kInvalidInteger);
  EXPECT_EQ(stopOf(scanned("1#2#")), kMultipleRadix);
  EXPECT_EQ(stopOf(scanned("1#0")), kIllegalRadix);
  // What was kept of a value too long for the buffer: no fault, but no
  // integer either.
  ParsedInteger zeros = scanned(std::string(256, '0'));
  // The zeros alone convert to 0, so the overflow below comes from the flag, which the scan itself
  // does not set.
  EXPECT_EQ(stopOf(zeros), 0);
  zeros.tooLong = true;
  EXPECT_EQ(stopOf(zeros), kIntegerOverflow);
}

}  // namespace
}  // namespace pavlex
