// Each warning on a small file that shows it, with its lines and what to
// do; and none on a file that is read as it means.
#include "audit/written/data_warnings.h"

#include <gtest/gtest.h>

#include "audit/pavlex_data.h"
#include "audit/test_support.h"

namespace pavlex::audit {
namespace {

class DataWarningsTest : public DataFileTest {
 protected:
  // The warnings of reading `text` with k variables and N = rows.
  std::vector<DataWarning> warningsOf(const std::string& text, int k,
                                      int rows) {
    const LoadResult load = loadWithPavlex(file("d.dat", text), k, rows);
    int read = 0;
    for (const TracedRead& traced : load.trace.reads)
      read += traced.complete ? 1 : 0;
    const int n = load.loaded ? load.data.n : read;
    return dataWarnings(load.trace, readAsWritten(load.trace, k, n), k, rows,
                        n);
  }
};

const DataWarning* find(const std::vector<DataWarning>& warnings,
                        const std::string& id) {
  for (const DataWarning& warning : warnings) {
    if (warning.id == id) return &warning;
  }
  return nullptr;
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// "1 2 3\n" times n, the values counting on.
std::string lines(int n, int values) {
  std::string text;
  for (int i = 0; i < n; ++i) {
    for (int v = 0; v < values; ++v) {
      text += (v > 0 ? " " : "") + std::to_string(i * values + v + 1) + ".5";
    }
    text += "\n";
  }
  return text;
}

TEST_F(DataWarningsTest, AFileReadAsItMeansHasNone) {
  EXPECT_TRUE(warningsOf(lines(8, 3), 2, 0).empty());
  EXPECT_TRUE(
      warningsOf("1,2,3\n4,5,6\n7, 8, 9\n1,2,3\n4,5,6\n7,8,9\n", 2, 6).empty());
}

// Lines of three values with k = 4: a row takes a line and two values of
// the next, whose third is skipped; twelve lines make six rows.
TEST_F(DataWarningsTest, RowsOverTwoLines) {
  const std::vector<DataWarning> warnings = warningsOf(lines(12, 3), 4, 0);
  const DataWarning* over = find(warnings, "row-over-lines");
  ASSERT_NE(over, nullptr);
  EXPECT_EQ(over->lineCount, 12);
  EXPECT_EQ(over->lines.front(), 1);
  EXPECT_EQ(over->lines.back(), 12);
  EXPECT_TRUE(contains(over->text,
                       "Rows 1 to 6 take their values from more than one line "
                       "(lines 1 to 12)"))
      << over->text;
  EXPECT_TRUE(contains(over->text, "The lines hold 3 values: is k = 2 meant?"));
  const DataWarning* skipped = find(warnings, "values-skipped");
  ASSERT_NE(skipped, nullptr);
  EXPECT_EQ(skipped->lines, (std::vector<long>{2, 4, 6, 8, 10, 12}));
}

TEST_F(DataWarningsTest, ValuesBeyondTheRow) {
  const std::vector<DataWarning> warnings = warningsOf(lines(7, 5), 2, 0);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].id, "values-skipped");
  EXPECT_TRUE(contains(warnings[0].text,
                       "Lines 1 to 7 hold more values than a row takes "
                       "(k + 1 = 3): PAVLEX skips the rest of the line "
                       "(2 values on line 1)."))
      << warnings[0].text;
  EXPECT_TRUE(contains(warnings[0].text, "is k = 4 meant?"));
}

TEST_F(DataWarningsTest, LinesAfterTheLastRow) {
  const std::vector<DataWarning> warnings =
      warningsOf(lines(10, 3) + "\n", 2, 6);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].id, "lines-not-read");
  EXPECT_EQ(warnings[0].lines, (std::vector<long>{7, 8, 9, 10}));
  EXPECT_TRUE(contains(warnings[0].text, "give N = 10")) << warnings[0].text;
  // More lines than are listed: all of them counted.
  const std::vector<DataWarning> many = warningsOf(lines(206, 3), 2, 6);
  ASSERT_EQ(many.size(), 1u);
  EXPECT_EQ(many[0].lines.size(), kListedLines);
  EXPECT_EQ(many[0].lineCount, 200);
}

TEST_F(DataWarningsTest, AValueWithoutDigits) {
  const std::vector<DataWarning> warnings =
      warningsOf(lines(3, 3) + "4.5 - 6.5\n" + lines(3, 3), 2, 0);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].id, "value-without-digits");
  EXPECT_EQ(warnings[0].lines, std::vector<long>{4});
  EXPECT_TRUE(contains(warnings[0].text, "\"-\" (y of row 4 on line 4)"))
      << warnings[0].text;
}

TEST_F(DataWarningsTest, EmptyValues) {
  const std::vector<DataWarning> warnings =
      warningsOf(lines(3, 3) + "4.5,,6.5\n7.5 8.5 /\n" + lines(3, 3), 2, 0);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].id, "empty-value");
  EXPECT_EQ(warnings[0].lines, (std::vector<long>{4, 5}));
  EXPECT_TRUE(contains(warnings[0].text,
                       "y of row 4 on line 4 (a null value) and x2 of row 5 "
                       "on line 5 (after a slash)"))
      << warnings[0].text;
}

// "1,32  6,3  62": a decimal comma, read as two values; the first row
// takes 1 32 6 and skips 3 62.
TEST_F(DataWarningsTest, ADecimalComma) {
  const std::string text = "1,32  6,3  62\n2,5  7,1  70\n" + lines(6, 3);
  const std::vector<DataWarning> warnings = warningsOf(text, 2, 0);
  const DataWarning* comma = find(warnings, "decimal-comma");
  ASSERT_NE(comma, nullptr);
  EXPECT_EQ(comma->lines, (std::vector<long>{1, 2}));
  EXPECT_TRUE(
      contains(comma->text, "such as \"1,32 6,3 62\": a decimal comma?"))
      << comma->text;
  EXPECT_TRUE(contains(comma->text, "tr , . < DATAFILE > NEWFILE"));
}

// PAVLEX stops on the heading; the warning says why.
TEST_F(DataWarningsTest, AHeading) {
  const std::vector<DataWarning> warnings =
      warningsOf("x1 y x2\n" + lines(8, 3), 2, 0);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].id, "heading");
  EXPECT_EQ(warnings[0].lines, std::vector<long>{1});
  EXPECT_TRUE(contains(warnings[0].text,
                       "Line 1 \"x1 y x2\" holds words, not numbers: a "
                       "heading?"))
      << warnings[0].text;
  EXPECT_TRUE(contains(warnings[0].text, "sed '1d' DATAFILE > NEWFILE"));
  // A word later in the file is no heading.
  EXPECT_EQ(find(warningsOf(lines(3, 3) + "x y z\n", 2, 0), "heading"),
            nullptr);
}

// One short line among lines of three values: no other k is suggested,
// as the file's lines, not the two a row spans, show its k.
TEST_F(DataWarningsTest, OneShortLineSuggestsNoOtherK) {
  const std::string text = lines(3, 3) + "7 8\n9 10 11\n" + lines(4, 3);
  const std::vector<DataWarning> warnings = warningsOf(text, 2, 0);
  const DataWarning* over = find(warnings, "row-over-lines");
  ASSERT_NE(over, nullptr);
  EXPECT_FALSE(contains(over->text, "one independent variable")) << over->text;
  EXPECT_FALSE(contains(over->text, "meant?")) << over->text;
  EXPECT_TRUE(contains(over->text, "Put the values of each row on one line."));
}

// A long heading is cut after 40 characters, never in a UTF-8 sequence;
// one that "..." would shorten by less than itself is quoted whole.
TEST_F(DataWarningsTest, AHeadingQuotedByCharacters) {
  const std::string word = "x\xce\xb1 ";  // three characters in four bytes
  std::string heading;
  for (int i = 0; i < 20; ++i) heading += word;
  const std::vector<DataWarning> cut =
      warningsOf(heading + "\n" + lines(8, 3), 2, 0);
  ASSERT_EQ(cut.size(), 1u);
  // 40 characters: 13 words and the x of the 14th.
  std::string shown;
  for (int i = 0; i < 13; ++i) shown += word;
  EXPECT_TRUE(contains(cut[0].text, "\"" + shown + "x...\"")) << cut[0].text;
  const std::string whole =
      "temperature pressure volume and mass xyz";  // 40 + 3
  const std::vector<DataWarning> kept =
      warningsOf(whole + "abc\n" + lines(8, 3), 2, 0);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_TRUE(contains(kept[0].text, "\"" + whole + "abc\"")) << kept[0].text;
}

TEST(ReadStopHint, TheCommonWaysOfOtherPrograms) {
  const struct {
    std::string line;
    std::string hint;  // a part of it; empty for none
  } cases[] = {
      {"4 NA 6", "marks a missing value as NA"},
      {"4,nan,6", "marks a missing value as NA"},
      {"\"1.5\",\"2\",\"3\"", "Remove the quotes, e.g. tr -d '\"'"},
      {"1,5;2,25;3", "tr ',;' '. '"},
      {"1.5;2;3", "tr ';' ' '"},
      {"4 x 6", ""},
      {"BANANA 1 2", ""},
  };
  for (const auto& c : cases) {
    const std::string hint = readStopHint(c.line);
    if (c.hint.empty()) {
      EXPECT_EQ(hint, "") << c.line;
    } else {
      EXPECT_TRUE(contains(hint, c.hint)) << c.line << ": " << hint;
    }
  }
}

TEST_F(DataWarningsTest, AnIncompleteLastRow) {
  const std::vector<DataWarning> warnings =
      warningsOf(lines(7, 3) + "1 2\n", 2, 0);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].id, "incomplete-row");
  EXPECT_EQ(warnings[0].lines, std::vector<long>{8});
  EXPECT_TRUE(contains(warnings[0].text,
                       "Line 8 holds a last row of only 2 of the k + 1 = 3 "
                       "values"))
      << warnings[0].text;
}

TEST(Ranges, OfLinesAndRows) {
  EXPECT_EQ(rangesText({3}), "3");
  EXPECT_EQ(rangesText({3, 4}), "3 and 4");
  EXPECT_EQ(rangesText({1, 2, 3, 7, 9, 10, 11, 12}), "1 to 3, 7 and 9 to 12");
  EXPECT_EQ(rangesText({1, 3, 5, 7, 9, 11}), "1, 3, 5, 7, 9 and 11");
  EXPECT_EQ(rangesText({1, 3, 5, 7, 9, 11, 13}), "1, 3, 5, 7, 9 and 2 more");
}

}  // namespace
}  // namespace pavlex::audit
