// The data as written against PAVLEX's list input: the same rows, each
// value the exact rational of its text, on every number form; the same
// value as PAVLEX stores where the form is exact in single precision.
#include "audit/written/written_reading.h"

#include <gtest/gtest.h>

#include <cmath>

#include "audit/pavlex_data.h"
#include "audit/test_support.h"
#include "audit/written/written_value.h"

namespace pavlex::audit {
namespace {

using WrittenReadingTest = DataFileTest;

mpq_class q(float value) { return mpq_class(static_cast<double>(value)); }

// True when the rational is a single-precision value.
bool exactInSingle(const mpq_class& value) {
  return q(static_cast<float>(value.get_d())) == value;
}

// Within one unit in the last place of the stored value: PAVLEX rounds
// its 18 digits to double, then to single, and may land one unit off the
// nearest.
bool nearlyStored(float stored, const mpq_class& written) {
  const float below = std::nextafter(stored, -INFINITY);
  const float above = std::nextafter(stored, INFINITY);
  return (std::isinf(below) || cmp(q(below), written) <= 0) &&
         (std::isinf(above) || cmp(written, q(above)) <= 0);
}

struct FormCase {
  const char* text;
  mpq_class value;
};

TEST_F(WrittenReadingTest, EveryNumberFormAsWritten) {
  const std::vector<FormCase> cases = {
      {"5", 5},
      {"5.", 5},
      {".5", mpq_class(1, 2)},
      {"-0.25", mpq_class(-1, 4)},
      {"+3", 3},
      {"1.5D-2", mpq_class(3, 200)},
      {"1.5d-2", mpq_class(3, 200)},
      {"1.5E+3", 1500},
      {"1.5e3", 1500},
      {"1.5+3", 1500},
      {"2.5-1", mpq_class(1, 4)},
      {"-12.5e-0", mpq_class(-25, 2)},
      {"0.1", mpq_class(1, 10)},
      {"-0.3", mpq_class(-3, 10)},
      {"123456789", 123456789},
      {"1234567890.12345678901234", decimal("1234567890.12345678901234")},
      {"12345678901234567890123", decimal("12345678901234567890123")},
      {".000000000000000000000000000000000000000000001", decimal("1e-45")},
      {"1e-50", decimal("1e-50")},
      {"3.4028234E38", decimal("3.4028234e38")},
      {"-0", 0},
      // No digit: 0.
      {"-", 0},
      {"+", 0},
      {".", 0},
      {"-.", 0},
      {"E5", 0},
      {".e-3", 0},
  };
  std::string text;
  for (const FormCase& c : cases) text += std::string("1 ") + c.text + " 2\n";
  const int n = static_cast<int>(cases.size());
  const LoadResult load = loadWithPavlex(file("forms.dat", text), 2, n);
  ASSERT_TRUE(load.loaded) << load.stopMessage;
  const WrittenReading reading = readAsWritten(load.trace, 2, n);
  ASSERT_TRUE(reading.followed);
  ASSERT_EQ(reading.data.n, n);
  for (int i = 0; i < n; ++i) {
    const FormCase& c = cases[static_cast<std::size_t>(i)];
    const float stored = load.data.y[static_cast<std::size_t>(i)];
    EXPECT_EQ(reading.data.y[static_cast<std::size_t>(i)], c.value) << c.text;
    if (exactInSingle(c.value)) {
      EXPECT_EQ(q(stored), c.value) << c.text;
    } else {
      EXPECT_TRUE(nearlyStored(stored, c.value) ||
                  (stored == 0 && cmp(abs(c.value), 1e-45) < 0))
          << c.text << " stored " << stored;
    }
    EXPECT_EQ(reading.data.x[0][static_cast<std::size_t>(i)], 1);
    EXPECT_EQ(reading.data.x[1][static_cast<std::size_t>(i)], 2);
  }
}

// Separators, null values, repeat counts, slashes, rows over lines and
// values skipped: the same variables take the same texts.
TEST_F(WrittenReadingTest, TheRowsOfTheListInput) {
  const std::string text =
      "0.1, 0.2 ,0.3\n"     // row 1: commas with and without blanks
      "3*2.5\n"             // row 2: one value three times
      "2* 0.7\n"            // row 3: two null values, then 0.7
      "16#3*0.9 4 5\n"      // row 4: a radix repeat count; 4 5 skipped
      "1.1 2.2/ 9 9\n"      // row 5: a slash leaves x2 at 0
      "1,,0.3\n"            // row 6: a null value
      "\t7.5\n\n  8.5\r\n"  // row 7 begins: over three lines
      "9.5\n"
      "1e1 2D1 3+1\n";  // row 8
  const LoadResult load = loadWithPavlex(file("rows.dat", text), 2, 8);
  ASSERT_TRUE(load.loaded) << load.stopMessage;
  const WrittenReading reading = readAsWritten(load.trace, 2, 8);
  ASSERT_TRUE(reading.followed);
  const std::vector<std::vector<mpq_class>> expected = {
      {decimal("0.1"), decimal("0.2"), decimal("0.3")},
      {decimal("2.5"), decimal("2.5"), decimal("2.5")},
      {0, 0, decimal("0.7")},
      {decimal("0.9"), decimal("0.9"), decimal("0.9")},
      {decimal("1.1"), decimal("2.2"), 0},
      {1, 0, decimal("0.3")},
      {decimal("7.5"), decimal("8.5"), decimal("9.5")},
      {10, 20, 30},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const mpq_class written[3] = {reading.data.x[0][i], reading.data.y[i],
                                  reading.data.x[1][i]};
    const float stored[3] = {load.data.x[0][i], load.data.y[i],
                             load.data.x[1][i]};
    for (std::size_t c = 0; c < 3; ++c) {
      EXPECT_EQ(written[c], expected[i][c])
          << "row " << i + 1 << " value " << c;
      EXPECT_TRUE(nearlyStored(stored[c], written[c]))
          << "row " << i + 1 << " value " << c;
    }
  }
  using Kind = ReplayedValue::Kind;
  EXPECT_EQ(reading.rows[2].values[0].kind, Kind::kNull);
  EXPECT_EQ(reading.rows[4].values[2].kind, Kind::kUnset);
  EXPECT_TRUE(reading.rows[4].slash);
  EXPECT_EQ(reading.rows[5].values[1].kind, Kind::kNull);
  EXPECT_EQ(reading.rows[6].values[0].line, 7);
  EXPECT_EQ(reading.rows[6].values[1].line, 9);
  EXPECT_EQ(reading.rows[6].values[2].line, 10);
  EXPECT_EQ(restOfLine(load.trace, reading.rows[3].endLine,
                       reading.rows[3].endColumn),
            " 4 5");
}

// A last row the file ends in is kept apart from the rows.
TEST_F(WrittenReadingTest, AnUnfinishedLastRow) {
  std::string text;
  for (int i = 1; i <= 6; ++i) text += std::to_string(i) + " 2 3\n";
  const LoadResult load =
      loadWithPavlex(file("short.dat", text + "7 8\n"), 2, 0);
  ASSERT_TRUE(load.loaded);
  const WrittenReading reading = readAsWritten(load.trace, 2, load.data.n);
  EXPECT_EQ(reading.data.n, 6);
  ASSERT_TRUE(reading.unfinished);
  EXPECT_EQ(reading.unfinished->values[1].text, "8");
  EXPECT_EQ(reading.unfinished->values[2].kind, ReplayedValue::Kind::kUnset);
}

TEST(WrittenValue, TextsThatAreNoValues) {
  for (const char* text :
       {"x", "1.5.2", "1e", "1e+", "1,5", "..5", "1.5E3.0", "0x10"}) {
    EXPECT_FALSE(writtenValue(text)) << text;
  }
  // Below 10^-1000 a value is 0 as written, as it is for PAVLEX.
  const std::optional<WrittenValue> tiny = writtenValue("1e-1001");
  ASSERT_TRUE(tiny);
  EXPECT_EQ(tiny->value, 0);
  EXPECT_TRUE(tiny->hasDigits);
  EXPECT_EQ(writtenValue("1e-1000")->value, powerOfTen(-1000));
}

}  // namespace
}  // namespace pavlex::audit
