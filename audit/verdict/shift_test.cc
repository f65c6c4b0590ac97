// The shift of the remedy: round constants, exact decimals, a file that
// reads back as the shifted data, and b0 recovered exactly.
#include "audit/verdict/shift.h"

#include <gtest/gtest.h>

#include "audit/exact/exact_fit.h"
#include "audit/pavlex_data.h"
#include "audit/test_support.h"
#include "audit/written/written_reading.h"

namespace pavlex::audit {
namespace {

// One column as written, x1; y and x2 plain and centred.
ExactData columnData(const std::vector<std::string>& x1) {
  // y and x2 run through -1, 0, 1, so they have a spread but a mean within a quarter of it, and
  // roundShift leaves them at 0. A constant found in a test is therefore x1's alone.
  ExactData data;
  data.k = 2;
  for (std::size_t i = 0; i < x1.size(); ++i) {
    const mpq_class other(static_cast<int>(i % 3) - 1);
    // The second and third values are equal, so their order in the row does not matter.
    const mpq_class row[kMaxVariables + 1] = {decimal(x1[i]), other, other};
    data.appendRow(row);
  }
  return data;
}

TEST(RoundShift, TheRoundestConstantNearTheMean) {
  const struct {
    std::vector<std::string> column;
    std::string constant;
  } cases[] = {
      {{"998.1", "999.6", "1001.7", "1003.2", "997.9"}, "1000"},  // spread 5.3
      {{"2048.22", "2049.20", "2050.26", "2050.9"}, "2050"},      // mean 2049.6
      {{"9999.93", "10000.05", "10000.12", "9999.9"}, "10000"},   // spread 0.22
      {{"9999.93", "10000.05", "10000.12", "10000.2"},
       "10000.1"},  // mean 10000.075
      {{"1000.3", "1000.7", "1000.1", "1000.9", "1000.5"}, "1000.5"},
      {{"-5000.5", "-5001.5", "-4999.5"}, "-5000"},
      {{"1", "5", "21", "13", "17"}, "10"},
      {{"-3", "4", "1", "-2"}, "0"},        // centred already
      {{"7.25", "7.25", "7.25"}, "0"},      // no spread
      {{"1E-30", "1000", "2000"}, "1000"},  // 35 characters
      {{"1E-99", "1000", "2000"}, "0"},     // 104: too long to read
  };
  for (const auto& c : cases) {
    // In the first case the mean is 1000.1 and a quarter of the spread 1.325, so 1000 is taken at
    // the thousands. In the fourth the mean is 10000.075 and only 0.0675 is allowed: 10000 misses
    // by 0.075, and the search goes on to tenths, 10000.1.
    const Shift shift = roundShift(columnData(c.column));
    EXPECT_EQ(exactDecimal(shift.x[0]), c.constant) << c.column[0];
  }
}

TEST(RoundShift, NothingToShiftInCentredData) {
  const Shift shift = roundShift(columnData({"-3", "4", "1", "-2"}));
  // This holds only if y and x2 are left unshifted too.
  EXPECT_FALSE(shift.any());
}

TEST(ExactDecimal, EveryDigitAndNoMore) {
  const struct {
    std::string value;
    std::string text;
  } cases[] = {
      {"0", "0"},
      {"-1.78", "-1.78"},
      {"0.80", "0.8"},
      {"1000", "1000"},
      {"-0.005", "-0.005"},
      {"12345678901234567890123", "12345678901234567890123"},
      {"1e-30", "1E-30"},
      {"-15e-31", "-15E-31"},
      {"1e25", "1E25"},
  };
  // The 23-digit integer stays plain although it is longer than 20 characters: it has no trailing
  // zeros, so an exponent would save nothing.
  for (const auto& c : cases)
    EXPECT_EQ(exactDecimal(decimal(c.value)), c.text) << c.value;
  // 1024 is ten factors of 2, so the decimal needs ten places, padded with leading zeros after the
  // point.
  EXPECT_EQ(exactDecimal(mpq_class(1, 1024)), "0.0009765625");
}

TEST(ShellWord, QuotedWhereAShellWouldReadMore) {
  const struct {
    std::string text;
    std::string word;
  } cases[] = {
      {"offset.dat", "offset.dat"},
      {"dir/a-b_c.dat", "dir/a-b_c.dat"},
      {"my data.dat", "'my data.dat'"},
      {"it's.dat", "'it'\\''s.dat'"},
      {"$(rm -rf x).dat", "'$(rm -rf x).dat'"},
      {"a;b", "'a;b'"},
      {"", "''"},
  };
  // The empty text needs its quotes, or the shell would see no word at all.
  for (const auto& c : cases) EXPECT_EQ(shellWord(c.text), c.word) << c.text;
}

TEST(ShiftedFileName, BesideTheDataFile) {
  EXPECT_EQ(shiftedFileName("offset.dat"), "offset-shifted.dat");
  // The only dot lies in the directory's name, so the suffix goes at the end.
  EXPECT_EQ(shiftedFileName("dir.v2/data"), "dir.v2/data-shifted");
  EXPECT_EQ(shiftedFileName(".hidden"), ".hidden-shifted");
  EXPECT_EQ(shiftedFileName("a/b.c.dat"), "a/b.c-shifted.dat");
}

// x1 near 1000, y near 2050, x2 near 5000, as in an offset's data.
DecimalData offsetData() {
  std::vector<std::vector<std::string>> rows;
  const char* x1[] = {"998.1", "999.6",  "1001.7", "1003.2",
                      "997.9", "1000.4", "1002.5", "999.1"};
  const char* y[] = {"2048.22", "2049.20", "2050.26", "2051.9",
                     "2047.35", "2049.61", "2050.77", "2048.98"};
  const char* x2[] = {"5000.8", "5001.2", "5001.4", "4999.7",
                      "5000.1", "4998.9", "5001.9", "5000.0"};
  // Rows are given in the file's order, x1 y x2.
  for (int i = 0; i < 8; ++i) rows.push_back({x1[i], y[i], x2[i]});
  return decimalData(2, rows);
}

TEST(Shift, TheFormulaGivesTheExactB0OfTheDataAsWritten) {
  const ExactData written = offsetData().written;
  const Shift shift = roundShift(written);
  // The mean of y is about 2049.54 and its spread 4.55, so 2050 lies within the allowed 1.1375.
  // The constants of x1 and x2 are subtracted times their slopes, while y's is added back.
  EXPECT_EQ(interceptFormula(shift), "b0 = b0' + 2050 - 1000 b1 - 5000 b2");
  EXPECT_EQ(shiftedColumns(shift), "x1 - 1000, y - 2050 and x2 - 5000");
  const ExactFit before = exactFit(written);
  const ExactFit after = exactFit(shiftedData(written, shift));
  // The fits are rational, so slopes and intercept are compared for equality, with no tolerance.
  for (int j = 1; j <= 2; ++j) EXPECT_EQ(after.b[j], before.b[j]) << "b" << j;
  EXPECT_EQ(unshiftedIntercept(shift, after.b), before.b[0]);
}

TEST(Shift, TheFileReadsBackAsTheShiftedDataExactly) {
  const ExactData written = offsetData().written;
  const ExactData shifted = shiftedData(written, roundShift(written));
  const std::string text = dataFileText(shifted);
  // The first row is 998.1 - 1000, 2048.22 - 2050 and 5000.8 - 5000; the zeros of 0.80 are not
  // written.
  EXPECT_EQ(text.substr(0, text.find('\n')), "-1.9 -1.78 0.8");
  const LoadResult load = loadTextWithPavlex("shifted.dat", text, 2, 0);
  ASSERT_TRUE(load.loaded) << load.stopMessage;
  // The row count is asserted before the columns are compared, as the reading below is asked for
  // that many rows.
  ASSERT_EQ(load.data.n, shifted.n);
  const WrittenReading reading = readAsWritten(load.trace, 2, load.data.n);
  ASSERT_TRUE(reading.followed);
  // Comparing rationals shows that the decimal text lost nothing, which a comparison of the stored
  // floats could not show.
  EXPECT_EQ(reading.data.y, shifted.y);
  EXPECT_EQ(reading.data.x[0], shifted.x[0]);
  EXPECT_EQ(reading.data.x[1], shifted.x[1]);
  // Each stored value is the single nearest the decimal, as PAVLEX reads it.
  EXPECT_EQ(load.data.y[0], -1.78f);
  EXPECT_TRUE(load.trace.unread.count == 0);
}

}  // namespace
}  // namespace pavlex::audit
