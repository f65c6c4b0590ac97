#include "textio/list_input.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "textio/stop.h"

namespace pavlex {
namespace {

constexpr const char* kUnit = "DATA";

// Lines held in memory; a read continues with the line after the last one
// an earlier read touched, as unit 13 does.
class LineSource : public ListSource {
 public:
  explicit LineSource(std::vector<std::string> lines)
      : lines_(std::move(lines)) {}

  void beginRead() override { requireLine(); }
  int peek() override {
    const std::string& line = lines_[line_];
    return column_ < line.size() ? static_cast<unsigned char>(line[column_])
                                 : kLineEnd;
  }
  void advance() override { ++column_; }
  void nextLine() override {
    endRead();
    requireLine();
  }
  void endRead() override {
    ++line_;
    column_ = 0;
  }

  std::size_t linesDone() const { return line_; }

 private:
  void requireLine() {
    if (line_ >= lines_.size()) {
      throw Stop::inputOutput(kEndOfFile, Statement::kRead, kUnit);
    }
  }

  std::vector<std::string> lines_;
  std::size_t line_ = 0;
  std::size_t column_ = 0;
};

// The condition of the stop a read ends in, or 0 when it succeeds.
template <typename Read>
int stopCode(Read read) {
  try {
    read();
  } catch (const Stop& stop) {
    EXPECT_EQ(stop.kind(), StopKind::kInputOutput);
    EXPECT_EQ(stop.statement(), Statement::kRead);
    EXPECT_EQ(stop.unit(), kUnit);
    return stop.code();
  }
  return 0;
}

constexpr std::int32_t kUnchanged = 1234;

struct IntegerCase {
  const char* line;
  std::int32_t value;  // when code is 0
  int code;
};

const IntegerCase kIntegerCases[] = {
    {"  25  ", 25, 0},
    {"25 99", 25, 0},
    {"-17,", -17, 0},
    {"+8/", 8, 0},
    {"2*7", 7, 0},
    {",", kUnchanged, 0},
    {"/", kUnchanged, 0},
    {"  /  5", kUnchanged, 0},
    {"3*", kUnchanged, 0},
    {",5", kUnchanged, 0},
    {"+", 0, 0},
    {"-", 0, 0},
    {"2147483647", 2147483647, 0},
    {"-2147483647", -2147483647, 0},
    {"2147483648", 0, kIntegerOverflow},
    {"-2147483648", 0, kIntegerOverflow},
    {"99999999999999999999999", 0, kIntegerOverflow},
    {"2.5", 0, kInvalidInteger},
    {"abc", 0, kInvalidInteger},
    {"25x", 0, kInvalidInteger},
    {"1-2", 0, kInvalidInteger},
    {"\t9\t", 9, 0},
    // The radix form: 16 when left out, letters in either case.
    {"16#1F", 31, 0},
    {"-16#1f", -31, 0},
    {"#ff", 255, 0},
    {"2#1011", 11, 0},
    {"36#zZ", 35 * 36 + 35, 0},
    {"8#", 0, 0},
    {"16#7FFFFFFF", 2147483647, 0},
    {"16#80000000", 0, kIntegerOverflow},
    {"8#8", 0, kInvalidInteger},
    {"16#-1", 0, kInvalidInteger},
    {"1#2#3", 0, kMultipleRadix},
    {"16#1#", 0, kMultipleRadix},
    {"40#1", 0, kIllegalRadix},
    {"1#0", 0, kIllegalRadix},
    {"99999999999#1", 0, kIllegalRadix},
    // The radix is decided at the '#': what comes before it is checked
    // first, the digits after it later.
    {"1x#5", 0, kInvalidInteger},
    {"40#$", 0, kIllegalRadix},
    // Repeat counts.
    {"0*5", 0, kRepeatNotPositive},
    {"-1*5", 0, kRepeatNotPositive},
    {"*5", 0, kRepeatNotPositive},
    {"2*3*4", 0, kMultipleRepeat},
    {"x*4", 0, kInvalidInteger},
    {"16#2*9", 9, 0},
    // Texts and pairs are not numbers.
    {"'a'", 0, kInvalidListNumber},
    {"(1,2)", 0, kInvalidListNumber},
    {"2*'a'", 0, kInvalidListNumber},
};

TEST(ListInputTest, OneIntegerFromOneLine) {
  for (const IntegerCase& c : kIntegerCases) {
    SCOPED_TRACE(std::string("[") + c.line + "]");
    LineSource source({c.line});
    std::int32_t value = kUnchanged;
    const ListVariable variable = ListVariable::integer(value);
    const int code =
        stopCode([&] { readListValues(source, kUnit, &variable, 1); });
    EXPECT_EQ(code, c.code);
    if (c.code == 0) {
      EXPECT_EQ(value, c.value);
      EXPECT_EQ(source.linesDone(), 1u);
    }
  }
}

struct RealCase {
  const char* line;
  float value;  // when code is 0
  int code;
};

const RealCase kRealCases[] = {
    {"5", 5.0f, 0},
    {"5.", 5.0f, 0},
    {".5", 0.5f, 0},
    {"-0.25", -0.25f, 0},
    {"1.5D-2", 0.015f, 0},
    {"1.5d-2", 0.015f, 0},
    {"1.5e+2", 150.0f, 0},
    {"1.5+3", 1500.0f, 0},
    {"15-1", 1.5f, 0},
    {"0.000123", 0.000123f, 0},
    {"123456789012345678901234", 1.23456789e23f, 0},
    {"1E30", 1e30f, 0},
    {"3.4028234663852886E38", FLT_MAX, 0},
    {"1E-45", 0x1p-149f, 0},
    {"1e-50", 0.0f, 0},
    {"1E-99999999999999", 0.0f, 0},
    {"0E99999", 0.0f, 0},
    {"E5", 0.0f, 0},
    {"+", 0.0f, 0},
    {".", 0.0f, 0},
    {"-.E7", 0.0f, 0},
    {"3.5E39", 0, kRealOverflow},
    {"-3.5E39", 0, kRealOverflow},
    // Above the largest single although rounding to single would give it.
    {"3.4028235E38", 0, kRealOverflow},
    {"1E99999999999999", 0, kRealOverflow},
    {"..5", 0, kRealIndefinite},
    {"-..", 0, kRealIndefinite},
    {"1.5.2", 0, kInvalidReal},
    {".5.", 0, kInvalidReal},
    {"1e", 0, kInvalidReal},
    {"1E+", 0, kInvalidReal},
    {"1+", 0, kInvalidReal},
    {"1e5.0", 0, kInvalidReal},
    {"x", 0, kInvalidReal},
    {"16#1F", 0, kInvalidReal},
    {"1.5q", 0, kInvalidReal},
    {"'1.5'", 0, kInvalidListNumber},
    {"(1.5,2)", 0, kInvalidListNumber},
};

TEST(ListInputTest, OneRealFromOneLine) {
  for (const RealCase& c : kRealCases) {
    SCOPED_TRACE(std::string("[") + c.line + "]");
    LineSource source({c.line});
    float value = -99.0f;
    const ListVariable variable = ListVariable::real(value);
    const int code =
        stopCode([&] { readListValues(source, kUnit, &variable, 1); });
    EXPECT_EQ(code, c.code);
    if (c.code == 0) {
      EXPECT_EQ(value, c.value);
    }
  }
}

TEST(ListInputTest, SignOfZeroIsKept) {
  LineSource source({"-0 -0.0E5 0"});
  float values[3] = {1, 1, -1};
  const ListVariable variables[] = {ListVariable::real(values[0]),
                                    ListVariable::real(values[1]),
                                    ListVariable::real(values[2])};
  readListValues(source, kUnit, variables, 3);
  EXPECT_TRUE(std::signbit(values[0]));
  EXPECT_TRUE(std::signbit(values[1]));
  EXPECT_FALSE(std::signbit(values[2]));
  EXPECT_EQ(values[0], 0.0f);
}

// Values that fill the value buffer and more: each ends in the stop of
// its own failure.
TEST(ListInputTest, LongValuesFailWithTheirOwnCondition) {
  const std::string digits(300, '7');
  const std::string zeros = std::string(299, '0') + "1";
  const std::string invalidAfterTheBuffer = std::string(280, '1') + "x";
  const std::string invalidInTheBuffer = "1x" + std::string(280, '1');
  const std::string radixInTheBuffer = "1#2#" + std::string(280, '1');
  const std::string real101 = "0." + std::string(99, '5');
  const std::string real100 = "0." + std::string(98, '5');
  struct {
    const std::string& text;
    ListVariable::Type type;
    int code;
  } cases[] = {
      {digits, ListVariable::Type::kInteger, kIntegerOverflow},
      {zeros, ListVariable::Type::kInteger, kIntegerOverflow},
      {invalidAfterTheBuffer, ListVariable::Type::kInteger, kIntegerOverflow},
      {invalidInTheBuffer, ListVariable::Type::kInteger, kInvalidInteger},
      {radixInTheBuffer, ListVariable::Type::kInteger, kMultipleRadix},
      {digits, ListVariable::Type::kReal, kInvalidReal},
      {real101, ListVariable::Type::kReal, kInvalidReal},
      {real100, ListVariable::Type::kReal, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 10) + "... of " +
                 std::to_string(c.text.size()));
    LineSource source({c.text});
    std::int32_t integer = 0;
    float real = 0;
    const ListVariable variable = c.type == ListVariable::Type::kInteger
                                      ? ListVariable::integer(integer)
                                      : ListVariable::real(real);
    EXPECT_EQ(stopCode([&] { readListValues(source, kUnit, &variable, 1); }),
              c.code);
  }
}

struct ReadCase {
  std::vector<std::string> lines;
  std::vector<float> values;  // after the read; the variables start as -1
  std::size_t linesDone;
};

// The separators, null values, repeat counts and the slash, and how a
// read moves over the lines.
TEST(ListInputTest, ThreeRealsPerRead) {
  const ReadCase cases[] = {
      {{"1 , 2 3"}, {1, 2, 3}, 1},
      {{"1,2,3"}, {1, 2, 3}, 1},
      {{"1\t2 ,\t3"}, {1, 2, 3}, 1},
      {{"1 2", "3 4"}, {1, 2, 3}, 2},
      {{"1 2 3 4 5", "6"}, {1, 2, 3}, 1},
      {{"", "  ", "1 2 3"}, {1, 2, 3}, 3},
      {{"1 2", "", "3"}, {1, 2, 3}, 3},
      {{"1", ",2,3"}, {1, 2, 3}, 2},
      {{",5,,"}, {-1, 5, -1}, 1},
      {{",,5"}, {-1, -1, 5}, 1},
      {{"1,,3"}, {1, -1, 3}, 1},
      {{"1, ,3"}, {1, -1, 3}, 1},
      {{"3*"}, {-1, -1, -1}, 1},
      {{"2*,7"}, {-1, -1, 7}, 1},
      {{"3*2.5"}, {2.5, 2.5, 2.5}, 1},
      {{"2*4 5 6"}, {4, 4, 5}, 1},
      {{"9 5*1"}, {9, 1, 1}, 1},
      {{"1 2/ 3", "4"}, {1, 2, -1}, 1},
      {{"1", "/", "3"}, {1, -1, -1}, 2},
      {{"4/"}, {4, -1, -1}, 1},
  };
  for (const ReadCase& c : cases) {
    std::string shown;
    for (const std::string& line : c.lines) shown += "[" + line + "]";
    SCOPED_TRACE(shown);
    LineSource source(c.lines);
    float values[3] = {-1, -1, -1};
    const ListVariable variables[] = {ListVariable::real(values[0]),
                                      ListVariable::real(values[1]),
                                      ListVariable::real(values[2])};
    EXPECT_EQ(stopCode([&] { readListValues(source, kUnit, variables, 3); }),
              0);
    EXPECT_EQ(std::vector<float>(values, values + 3), c.values);
    EXPECT_EQ(source.linesDone(), c.linesDone);
  }
}

TEST(ListInputTest, ReadsFollowOneAnother) {
  LineSource source({"1 2 3 4", "5 6", "7"});
  float values[2];
  const ListVariable variables[] = {ListVariable::real(values[0]),
                                    ListVariable::real(values[1])};
  readListValues(source, kUnit, variables, 2);
  EXPECT_EQ(values[1], 2.0f);
  readListValues(source, kUnit, variables, 2);
  EXPECT_EQ(values[0], 5.0f);
  EXPECT_EQ(values[1], 6.0f);
  // The third read runs out of lines while it waits for its second value;
  // the first one is kept.
  EXPECT_EQ(stopCode([&] { readListValues(source, kUnit, variables, 2); }),
            kEndOfFile);
  EXPECT_EQ(values[0], 7.0f);
  EXPECT_EQ(values[1], 6.0f);
}

// Decimals just beside the midpoint of two neighbouring singles: the exact
// value rounds to one of them, but its double is the midpoint itself, which
// goes to the even one. The program reads them the second way.
TEST(ListInputTest, RealsAreRoundedToDoubleThenToSingle) {
  const char* const decimals[] = {
      "1.00000005960464480",   "1.37000018358230594",
      "1.87690037488937374",   "2.57135379314422602e+00",
      "352275478839874275D-17", "-31.9099912643432611",
  };
  for (const char* decimal : decimals) {
    SCOPED_TRACE(decimal);
    std::string c = decimal;
    for (char& ch : c) {
      if (ch == 'D') ch = 'E';
    }
    const float direct = std::strtof(c.c_str(), nullptr);
    // 18 digits and a power of ten up to 10^27 are exact in Extended, so
    // the program's first rounding is that of the exact value; its double
    // is here the exact value's nearest, as strtod gives it on any machine.
    const float twice = static_cast<float>(std::strtod(c.c_str(), nullptr));
    ASSERT_NE(direct, twice);
    LineSource source({decimal});
    float value = 0;
    const ListVariable variable = ListVariable::real(value);
    readListValues(source, kUnit, &variable, 1);
    EXPECT_EQ(value, twice);
  }
}

}  // namespace
}  // namespace pavlex
