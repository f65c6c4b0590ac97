#include "textio/list_real.h"

#include <string>

#include <gtest/gtest.h>

#include "textio/stop.h"

namespace pavlex {
namespace {

using Fault = ParsedReal::Fault;

// A value followed by the blank that ends it.
ParsedReal scanned(const std::string& value, const char** end = nullptr) {
  static std::string text;
  text = value + " ";
  ParsedReal real;
  const char* const stop = scanReal(text.c_str(), &real);
  if (end != nullptr) *end = stop;
  EXPECT_EQ(stop, text.c_str() + value.size()) << "[" << value << "]";
  return real;
}

struct FormCase {
  const char* text;
  bool negative;
  std::uint64_t digits;
  long exponent;
  Fault fault;
};

// What the reads' tests read as values, taken apart: the digits and the
// power of ten that places them, and the first character outside the form.
// clang-format off
const FormCase kForms[] = {
    {"-0.25", true, 25, -2, Fault::kNone},
    {"5.", false, 5, 0, Fault::kNone},
    {"+.5", false, 5, -1, Fault::kNone},
    {"000120.0300", false, 1200300, -4, Fault::kNone},
    {"1.5D-2", false, 15, -3, Fault::kNone},
    {"1.5+3", false, 15, 2, Fault::kNone},
    {"15-1", false, 15, -1, Fault::kNone},
    {"-E5", true, 0, 5, Fault::kNone},
    {"1E999999999", false, 1, 100000, Fault::kNone},
    {"1E-999999999", false, 1, -100000, Fault::kNone},
    // 18 significant digits; leading zeros are not among them, and further
    // digits only place the point.
    {"1234567890123456789", false, 123456789012345678, 1, Fault::kNone},
    {"0.00000000000000000001234567890123456789", false, 123456789012345678,
     -37, Fault::kNone},
    {"12345678901234567.891", false, 123456789012345678, -1, Fault::kNone},
    {"..5", false, 0, 0, Fault::kSecondPointBeforeDigit},
    {"-..", true, 0, 0, Fault::kSecondPointBeforeDigit},
    {".5.", false, 5, -1, Fault::kOutsideForm},
    {"1e", false, 1, 0, Fault::kOutsideForm},
    {"1E+", false, 1, 0, Fault::kOutsideForm},
    {"1e5.0", false, 1, 0, Fault::kOutsideForm},
    {"16#1F", false, 16, 0, Fault::kOutsideForm},
    {"2*3", false, 2, 0, Fault::kOutsideForm},
    {"1\r", false, 1, 0, Fault::kOutsideForm},
};
// clang-format on

TEST(ListRealTest, ValuesAreTakenApart) {
  for (const FormCase& c : kForms) {
    const ParsedReal real = scanned(c.text);
    EXPECT_EQ(real.negative, c.negative) << c.text;
    EXPECT_EQ(real.fault, c.fault) << c.text;
    if (c.fault != Fault::kNone) continue;
    EXPECT_EQ(real.digits, c.digits) << c.text;
    EXPECT_EQ(real.exponent, c.exponent) << c.text;
    EXPECT_FALSE(real.tooLong) << c.text;
  }
  EXPECT_TRUE(scanned("1.5d-2").dExponent);
  EXPECT_FALSE(scanned("1.5e-2").dExponent);
}

// A real has at most 100 characters, whatever they are; the scan still
// ends at the separator.
TEST(ListRealTest, LongValuesAreTooLong) {
  EXPECT_FALSE(scanned("0." + std::string(98, '5')).tooLong);
  EXPECT_TRUE(scanned("0." + std::string(99, '5')).tooLong);
  EXPECT_TRUE(scanned(".." + std::string(99, 'x')).tooLong);
  EXPECT_TRUE(scanned("1E" + std::string(99, '1')).tooLong);
}

// The scan ends at every separator, and at a return only before a line
// feed.
TEST(ListRealTest, ScanEndsAtTheSeparator) {
  for (const std::string separator : {" ", "\t", ",", "/", "\n", "\r\n"}) {
    const std::string text = "-1.5E2" + separator + "9";
    ParsedReal real;
    EXPECT_EQ(scanReal(text.c_str(), &real), text.c_str() + 6);
    EXPECT_TRUE(real.valid());
  }
}

// The first step alone gives the whole form whenever it says the scan is
// complete, which it is for the decimals of a data file.
TEST(ListRealTest, FirstStepIsTheScanWhereItIsComplete) {
  for (const std::string value :
       {"0", "-7", "+12.5", "3.", ".25", "-0.000", "123456789012345678",
        "1234567890.12345678", "-", "."}) {
    const std::string text = value + "\n";
    ParsedReal first;
    const char* const end = scanRealDigits(text.c_str(), &first);
    ASSERT_TRUE(completeAfterDigits(first, end)) << value;
    ParsedReal whole;
    EXPECT_EQ(scanReal(text.c_str(), &whole), end) << value;
    EXPECT_EQ(first.negative, whole.negative) << value;
    EXPECT_EQ(first.digits, whole.digits) << value;
    EXPECT_EQ(first.exponent, whole.exponent) << value;
    EXPECT_TRUE(first.valid()) << value;
  }
  for (const std::string value : {"1234567890123456789", "1e5", "1+5", "1x"}) {
    const std::string text = value + "\n";
    ParsedReal first;
    EXPECT_FALSE(
        completeAfterDigits(first, scanRealDigits(text.c_str(), &first)))
        << value;
  }
}

// The powers of ten built at compile time: exact up to 10^27, and 10^28,
// the first that is not, the exact product 10^27 × 10 rounded once.
TEST(ListRealTest, PowersOfTenAreTheNearest) {
  Extended exact = 1;
  for (int q = 0; q <= 27; ++q) {
    EXPECT_TRUE(list_real::kPowersOfTen[q] == exact) << q;
    exact = exact * Extended(10);
  }
  EXPECT_TRUE(list_real::kPowersOfTen[28] == exact);
}

TEST(ListRealTest, StopsAndValuesOfTheForm) {
  const auto stopOf = [](const std::string& value) {
    try {
      realValue(scanned(value), "U");
    } catch (const Stop& stop) {
      return stop.code();
    }
    return 0;
  };
  EXPECT_EQ(stopOf("..5"), kRealIndefinite);
  EXPECT_EQ(stopOf("1.5.2"), kInvalidReal);
  EXPECT_EQ(stopOf(".." + std::string(99, '5')), kInvalidReal);
  EXPECT_EQ(stopOf("3.5E39"), kRealOverflow);
  EXPECT_EQ(stopOf("3.4028235E38"), kRealOverflow);
  EXPECT_EQ(stopOf("0E99999"), 0);
  EXPECT_EQ(realValue(scanned("1e-50"), "U"), 0.0f);
  EXPECT_EQ(realValue(scanned("1.5D-2"), "U"), 0.015f);
  EXPECT_EQ(realValue(scanned("-1E-45"), "U"), -0x1p-149f);
}

}  // namespace
}  // namespace pavlex
