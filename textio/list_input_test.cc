#include "textio/list_input.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/character_source.h"
#include "tests/support/memory_console.h"
#include "tests/support/memory_platform.h"
#include "tests/support/read_stop.h"
#include "textio/line_reader.h"
#include "textio/stop.h"

namespace pavlex {
namespace {

using testing_support::readStopCode;

constexpr const char* kUnit = "DATA";

// How a source hands out its characters: the rest of the line as one plain
// run, as unit 13 does, or every character through peek(). Reads must give
// the same either way.
enum class Delivery { kPlainRuns, kCharacters };
constexpr Delivery kBothDeliveries[] = {Delivery::kPlainRuns,
                                        Delivery::kCharacters};

std::string shown(Delivery delivery) {
  return delivery == Delivery::kPlainRuns ? "in plain runs"
                                          : "character by character";
}

// Lines held in memory; a read continues with the line after the last one
// an earlier read touched, as unit 13 does.
class LineSource : public ListSource {
 public:
  explicit LineSource(std::vector<std::string> lines,
                      Delivery delivery = Delivery::kPlainRuns)
      : lines_(std::move(lines)), delivery_(delivery) {}

  void beginRead() override { requireLine(); }
  int peek() override {
    const std::string& line = lines_[line_];
    return column_ < line.size() ? static_cast<unsigned char>(line[column_])
                                 : kLineEnd;
  }
  void advance() override { ++column_; }
  std::string_view plainRun() override {
    if (delivery_ == Delivery::kCharacters) return {};
    return std::string_view(lines_[line_]).substr(column_);
  }
  void skip(std::size_t count) override { column_ += count; }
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
  Delivery delivery_;
  std::size_t line_ = 0;
  std::size_t column_ = 0;
};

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
    for (const Delivery delivery : kBothDeliveries) {
      SCOPED_TRACE(std::string("[") + c.line + "] " + shown(delivery));
      LineSource source({c.line}, delivery);
      std::int32_t value = kUnchanged;
      const ListVariable variable = ListVariable::integer(value);
      const int code = readStopCode(
          kUnit, [&] { readListValues(source, kUnit, &variable, 1); });
      EXPECT_EQ(code, c.code);
      if (c.code == 0) {
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(source.linesDone(), 1u);
      }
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
    // Only 18 digits are used. With the 19th, the double of this value
    // would lie above the midpoint of 1 and the next single; without it, it
    // is the midpoint, which goes to the even one.
    {"1.000000059604644887", 1.0f, 0},
    {"1.00000005960464488", 1.0f, 0},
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

// Each case read from lines and, as a data file's line, from the buffer of
// unit 13's reader, which offers it as a plain line.
TEST(ListInputTest, OneRealFromOneLine) {
  for (const RealCase& c : kRealCases) {
    MemorySource bytes(std::string(c.line) + "\n");
    LineReader fileLine(bytes, kUnit);
    LineSource lines({c.line}, Delivery::kPlainRuns);
    LineSource characters({c.line}, Delivery::kCharacters);
    struct {
      const char* shown;
      ListSource& source;
    } const sources[] = {{"in plain runs", lines},
                         {"character by character", characters},
                         {"from a file's buffer", fileLine}};
    for (const auto& from : sources) {
      SCOPED_TRACE(std::string("[") + c.line + "] " + from.shown);
      float value = -99.0f;
      const ListVariable variable = ListVariable::real(value);
      const int code = readStopCode(
          kUnit, [&] { readListValues(from.source, kUnit, &variable, 1); });
      EXPECT_EQ(code, c.code);
      if (c.code == 0) {
        EXPECT_EQ(value, c.value);
      }
    }
  }
}

TEST(ListInputTest, SignOfZeroIsKept) {
  for (const Delivery delivery : kBothDeliveries) {
    SCOPED_TRACE(shown(delivery));
    LineSource source({"-0 -0.0E5 0 -0.000"}, delivery);
    float values[4] = {1, 1, -1, 1};
    const ListVariable variables[] = {
        ListVariable::real(values[0]), ListVariable::real(values[1]),
        ListVariable::real(values[2]), ListVariable::real(values[3])};
    readListValues(source, kUnit, variables, 4);
    EXPECT_TRUE(std::signbit(values[0]));
    EXPECT_TRUE(std::signbit(values[1]));
    EXPECT_FALSE(std::signbit(values[2]));
    EXPECT_TRUE(std::signbit(values[3]));
    EXPECT_EQ(values[0], 0.0f);
    EXPECT_EQ(values[3], 0.0f);
  }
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
    for (const Delivery delivery : kBothDeliveries) {
      SCOPED_TRACE(c.text.substr(0, 10) + "... of " +
                   std::to_string(c.text.size()) + " " + shown(delivery));
      LineSource source({c.text}, delivery);
      std::int32_t integer = 0;
      float real = 0;
      const ListVariable variable = c.type == ListVariable::Type::kInteger
                                        ? ListVariable::integer(integer)
                                        : ListVariable::real(real);
      EXPECT_EQ(
          readStopCode(kUnit,
                       [&] { readListValues(source, kUnit, &variable, 1); }),
          c.code);
    }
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
  // clang-format off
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
  // clang-format on
  for (const ReadCase& c : cases) {
    for (const Delivery delivery : kBothDeliveries) {
      std::string lines;
      for (const std::string& line : c.lines) lines += "[" + line + "]";
      SCOPED_TRACE(lines + " " + shown(delivery));
      LineSource source(c.lines, delivery);
      float values[3] = {-1, -1, -1};
      const ListVariable variables[] = {ListVariable::real(values[0]),
                                        ListVariable::real(values[1]),
                                        ListVariable::real(values[2])};
      EXPECT_EQ(
          readStopCode(kUnit,
                       [&] { readListValues(source, kUnit, variables, 3); }),
          0);
      EXPECT_EQ(std::vector<float>(values, values + 3), c.values);
      EXPECT_EQ(source.linesDone(), c.linesDone);
    }
  }
}

TEST(ListInputTest, ReadsFollowOneAnother) {
  for (const Delivery delivery : kBothDeliveries) {
    SCOPED_TRACE(shown(delivery));
    LineSource source({"1 2 3 4", "5 6", "7"}, delivery);
    float values[2];
    const ListVariable variables[] = {ListVariable::real(values[0]),
                                      ListVariable::real(values[1])};
    readListValues(source, kUnit, variables, 2);
    EXPECT_EQ(values[1], 2.0f);
    readListValues(source, kUnit, variables, 2);
    EXPECT_EQ(values[0], 5.0f);
    EXPECT_EQ(values[1], 6.0f);
    // The third read runs out of lines while it waits for its second
    // value; the first one is kept.
    EXPECT_EQ(readStopCode(
                  kUnit, [&] { readListValues(source, kUnit, variables, 2); }),
              kEndOfFile);
    EXPECT_EQ(values[0], 7.0f);
    EXPECT_EQ(values[1], 6.0f);
  }
}

// Decimals just beside the midpoint of two neighbouring singles: the exact
// value rounds to one of them, but its double is the midpoint itself, which
// goes to the even one. The program reads them the second way.
TEST(ListInputTest, RealsAreRoundedToDoubleThenToSingle) {
  const char* const decimals[] = {
      "1.00000005960464480",    "1.37000018358230594",
      "1.87690037488937374",    "2.57135379314422602e+00",
      "352275478839874275D-17", "-31.9099912643432611",
  };
  for (const char* decimal : decimals) {
    for (const Delivery delivery : kBothDeliveries) {
      SCOPED_TRACE(std::string(decimal) + " " + shown(delivery));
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
      LineSource source({decimal}, delivery);
      float value = 0;
      const ListVariable variable = ListVariable::real(value);
      readListValues(source, kUnit, &variable, 1);
      EXPECT_EQ(value, twice);
    }
  }
}

// ---- Plain runs against the full grammar.
//
// A read takes plain decimals straight from the plain runs of its source
// and leaves everything else to the full grammar. Whatever the input, and
// wherever the source's pieces end, it must give what the full grammar gives
// character by character: the same values, the same stop, the same place.

// What a series of reads did: after each read the bits of every variable,
// at the end the code of the stop that ended them.
struct Transcript {
  std::vector<std::uint32_t> bits;
  int stopCode = 0;
};

// One read's variables: mostly reals, an integer now and then.
struct ReadShape {
  int count;
  bool integer[5];
};

// Reads from `data` with the shapes in turn until a read stops; with
// `whole`, from unit 13's plain runs, else character by character.
Transcript readThrough(const std::string& data,
                       const std::vector<std::size_t>& pieces,
                       const std::vector<ReadShape>& shapes, bool whole) {
  // Unit 13 refills its buffer, from its start, wherever a piece ends.
  MemoryFileSystem files;
  files.setFile("data", data);
  files.setReadPieces(pieces);
  UnitRig rig(files);
  rig.unit.openNamed("data");
  CharacterByCharacter single(rig.unit.listSource());
  ListSource& source = whole ? rig.unit.listSource() : single;
  Transcript transcript;
  float reals[5];
  std::int32_t integers[5];
  // The variables of the last read as they stand.
  const auto record = [&](const ReadShape& shape) {
    for (int i = 0; i < shape.count; ++i) {
      std::uint32_t bits;
      if (shape.integer[i]) {
        std::memcpy(&bits, &integers[i], sizeof bits);
      } else {
        std::memcpy(&bits, &reals[i], sizeof bits);
      }
      transcript.bits.push_back(bits);
    }
  };
  std::size_t read = 0;
  try {
    for (;; ++read) {
      const ReadShape& shape = shapes[read % shapes.size()];
      ListVariable variables[5];
      for (int i = 0; i < shape.count; ++i) {
        reals[i] = -99.0f;
        integers[i] = -99;
        variables[i] = shape.integer[i] ? ListVariable::integer(integers[i])
                                        : ListVariable::real(reals[i]);
      }
      readListValues(source, "data", variables, shape.count);
      record(shape);
    }
  } catch (const Stop& stop) {
    EXPECT_EQ(stop.kind(), StopKind::kInputOutput);
    EXPECT_EQ(stop.unit(), "data");
    transcript.stopCode = stop.code();
    // What the failing read had stored before its stop.
    record(shapes[read % shapes.size()]);
  }
  rig.unit.closeQuietly();
  return transcript;
}

// Data files of plain decimals with every form that needs the full grammar
// mixed in, on lines of LF or CR LF.
class DataGenerator {
 public:
  explicit DataGenerator(unsigned seed) : random_(seed) {}

  std::string file() {
    std::string data;
    const int lines = pick(12) + 1;
    const bool returns = pick(3) == 0;
    for (int line = 0; line < lines; ++line) {
      data += this->line();
      data += returns ? "\r\n" : "\n";
    }
    // Sometimes no line end at the end, or end marks after it.
    if (pick(6) == 0) data.pop_back();
    if (pick(8) == 0) data += std::string(1 + pick(3), '\x1a');
    return data;
  }

  // Piece lengths: often short, so that pieces end everywhere.
  std::vector<std::size_t> pieces() {
    std::vector<std::size_t> lengths;
    const int count = pick(4) + 1;
    for (int i = 0; i < count; ++i) {
      lengths.push_back(pick(3) == 0 ? 1 + pick(3) : 1 + pick(40));
    }
    return lengths;
  }

  std::vector<ReadShape> shapes() {
    std::vector<ReadShape> shapes;
    const int count = pick(3) + 1;
    for (int i = 0; i < count; ++i) {
      ReadShape shape{pick(5) + 1, {}};
      for (bool& integer : shape.integer) integer = pick(10) == 0;
      shapes.push_back(shape);
    }
    return shapes;
  }

 private:
  int pick(int n) {
    return static_cast<int>(random_() % static_cast<unsigned>(n));
  }

  std::string digits(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += static_cast<char>('0' + pick(10));
    return text;
  }

  // A plain decimal: sign, digits and point in every combination, up to
  // 20 digits (more than the 18 that are all significant).
  std::string plain() {
    std::string text;
    const int sign = pick(4);
    if (sign == 1) text += '-';
    if (sign == 2) text += '+';
    const int total = pick(5) == 0 ? pick(21) : pick(8);
    const int point = pick(total + 2) - 1;  // -1: none
    for (int i = 0; i < total; ++i) {
      if (i == point) text += '.';
      text += static_cast<char>('0' + (pick(4) == 0 ? 0 : pick(10)));
    }
    if (point == total) text += '.';
    return text;
  }

  // Whatever the full grammar has to read.
  std::string unusual() {
    static const char* const kForms[] = {
        "2*1.5", "3*", "*", "2*3*4", "0*1", "/", "'x'", "'a''b'", "(1,2)",
        "16#1F", "#ff", "1.5E3", "1.5e-2", "2.5D1", "-7d+2", "1.5+3", "15-1",
        "1-", "1e", "1E+", "1.5.2", "..5", ".", "-", "+", "-.E7", "E5", "x",
        "1.5q", "\r", "\x1a", "3.5E39", "1E-50", "7\r", "\r\r\n",
        // Read as 1.0: only 18 digits are used, and the 19th would make it
        // the next single.
        "1.000000059604644887"};
    const int forms = static_cast<int>(sizeof kForms / sizeof *kForms);
    const int form = pick(forms + 5);
    if (form == 0) return "0." + digits(100 + pick(3));  // 101 to 103 long
    if (form == 1) return digits(30 + pick(5));
    if (form == 2) return plain() + "*" + plain();
    if (form == 3) return std::string(1, '\0');
    if (form == 4) {
      // A character beside the digits, or far from them, among the
      // values of a data file.
      static const char kStrangers[] = ":;/@`.\x7f\x80\xb9\xba\xc3\xff";
      return plain() + kStrangers[pick(sizeof kStrangers - 1)] + plain();
    }
    return kForms[form - 5];
  }

  std::string separator() {
    static const char* const kSeparators[] = {" ",   " ",  "  ",  "\t",   ",",
                                              " , ", ",,", ", ,", " \t ", ""};
    return kSeparators[pick(sizeof kSeparators / sizeof *kSeparators)];
  }

  std::string line() {
    std::string text;
    if (pick(8) == 0) return pick(2) == 0 ? "" : "   ";
    if (pick(2) == 0) text.append(static_cast<std::size_t>(pick(4)), ' ');
    const int tokens = pick(7) + 1;
    for (int i = 0; i < tokens; ++i) {
      if (i > 0) text += separator();
      text += pick(6) == 0 ? unusual() : plain();
    }
    if (pick(4) == 0) text += separator();
    return text;
  }

  std::mt19937 random_;
};

// Every byte at every place of a few short values, read in plain runs and
// character by character, and from unit 13 (its plain lines, the line
// after, pieces that end anywhere) and character by character: the same
// values and the same stops.
TEST(ListInputTest, EveryCharacterInAndBesideShortValues) {
  const std::string templates[] = {"12.34567 8 9", "-1.5 2 3", "+.25,3 4",
                                   "1234567. 9 1", "7 8 9",    "1.234567 8 9",
                                   "12345678 9 1"};
  for (const std::string& line : templates) {
    for (std::size_t place = 0; place < line.size(); ++place) {
      for (int byte = 0; byte < 256; ++byte) {
        std::string changed = line;
        changed[place] = static_cast<char>(byte);
        std::uint32_t bits[2][3] = {};
        int codes[2] = {};
        for (int way = 0; way < 2; ++way) {
          LineSource source({changed}, kBothDeliveries[way]);
          float values[3] = {-1, -1, -1};
          const ListVariable variables[] = {ListVariable::real(values[0]),
                                            ListVariable::real(values[1]),
                                            ListVariable::real(values[2])};
          codes[way] = readStopCode(
              kUnit, [&] { readListValues(source, kUnit, variables, 3); });
          std::memcpy(bits[way], values, sizeof values);
        }
        ASSERT_EQ(codes[0], codes[1]) << "[" << changed << "]";
        ASSERT_EQ(std::vector<std::uint32_t>(bits[0], bits[0] + 3),
                  std::vector<std::uint32_t>(bits[1], bits[1] + 3))
            << "[" << changed << "]";
        const std::string file = changed + "\n7 8 9\n";
        const std::vector<ReadShape> shapes = {{3, {}}};
        for (const std::size_t piece : {5 + place % 7, std::size_t{4096}}) {
          const Transcript whole = readThrough(file, {piece}, shapes, true);
          const Transcript single = readThrough(file, {piece}, shapes, false);
          ASSERT_EQ(whole.stopCode, single.stopCode)
              << "[" << changed << "], pieces of " << piece;
          ASSERT_EQ(whole.bits, single.bits)
              << "[" << changed << "], pieces of " << piece;
        }
      }
    }
  }
}

TEST(ListInputTest, PlainRunsReadAsTheFullGrammar) {
  for (unsigned seed = 1; seed <= 3000; ++seed) {
    DataGenerator generate(seed);
    const std::string data = generate.file();
    const std::vector<std::size_t> pieces = generate.pieces();
    const std::vector<ReadShape> shapes = generate.shapes();
    SCOPED_TRACE("seed " + std::to_string(seed) + ", data [" + data + "]");
    const Transcript whole = readThrough(data, pieces, shapes, true);
    const Transcript single = readThrough(data, pieces, shapes, false);
    ASSERT_EQ(whole.stopCode, single.stopCode);
    ASSERT_EQ(whole.bits, single.bits);
  }
}

}  // namespace
}  // namespace pavlex
