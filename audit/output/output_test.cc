// The JSON object and the table, on audits of data sets whose outcome is
// known.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "audit/output/json.h"
#include "audit/output/table.h"
#include "audit/pavlex_run.h"
#include "audit/test_support.h"
#include "audit/text/text.h"
#include "audit/verdict/audit.h"

namespace pavlex::audit {
namespace {

// The outputs with the verdict the program gives them.
std::string jsonOf(const Audit& audit) {
  // A read stop gets an empty Verdict, and verdictOf is not called for it: verdictOf is meant for
  // an audit whose data were read.
  return auditJson(audit, audit.readStop ? Verdict() : verdictOf(audit));
}
std::string tableOf(const Audit& audit) {
  return auditTable(audit, audit.readStop ? Verdict() : verdictOf(audit));
}

// The written data are derived from the stored ones instead of being read from a text, so storing
// costs nothing here. The completed run below relies on that when it expects a storageLoss of 0
// for the figures.
Audit auditOf(const std::string& file, const StoredData& data) {
  return compareRuns(file, data, exactDataOf(data), runWithPavlex(data));
}

// Well conditioned: every printed digit is right.
StoredData plainData() {
  // Each row is x1, y, x2, with y in the middle: the first has x1 = 1, y = 3.1 and x2 = 2.
  return dataOf(2, {{1, 3.1f, 2},
                    {2, 2.9f, 1},
                    {3, 7.2f, 4},
                    {4, 6.8f, 3},
                    {5, 11.1f, 6},
                    {6, 10.7f, 5},
                    {7, 12.9f, 5}});
}

// x2 = 2 x1 + 1: X has rank 2.
StoredData dependentData() {
  // The third value of a row follows from the first, as in {3, 4, 7} with 2 * 3 + 1 = 7; changing
  // one without the other would restore full rank.
  return dataOf(
      2, {{1, 3, 3}, {2, 1, 5}, {3, 4, 7}, {4, 1, 9}, {5, 5, 11}, {6, 9, 13}});
}

// Fifty rows with x1 near 1000 and x2 near 5000, spread over a few units:
// the raw single-precision sums lose every printed digit.
StoredData offsetData() {
  std::vector<std::vector<float>> rows;
  // The start value is fixed, so the rows are the same on every run, and the digits expected of b0
  // below depend on it.
  unsigned state = 2;
  const auto uniform = [&state] {
    // Unsigned arithmetic wraps, and the mask keeps 31 bits, so dividing by 2^31 gives a value
    // from 0 to just under 1. From state 2 comes 59559187, which is about 0.0277.
    state = (state * 1103515245u + 12345u) & 0x7fffffffu;
    return static_cast<double>(state) / 2147483648.0;
  };
  for (int i = 0; i < 50; ++i) {
    // In steps of 0.1 from 998 to 1002: the first draw, 0.0277, gives round(-18.9) / 10 = -1.9, so
    // x1 = 998.1. The draws are taken in the order x1, x2, y; another order makes other data.
    const double x1 = 1000 + std::round((uniform() - 0.5) * 40) / 10;
    const double x2 = 5000 + std::round((uniform() - 0.5) * 40) / 10;
    const double y = 48.97 + 0.5 * x1 + 0.3 * x2 + (uniform() - 0.5) * 0.2;
    rows.push_back({static_cast<float>(x1),
                    static_cast<float>(std::round(y * 100) / 100),
                    static_cast<float>(x2)});
  }
  return dataOf(2, rows);
}

// The newline that ends a text adds no empty last line, but blank lines inside it come back as
// empty strings, so the width test has to allow them.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(JsonOutput, TheObjectOfACompletedRun) {
  const std::string json = jsonOf(auditOf("plain \"1\".dat", plainData()));
  // rfind from position 0 can match at the very start and nowhere else, so this checks a prefix
  // without fixing the condition number that follows it.
  EXPECT_EQ(
      json.rfind("{\"file\": \"plain \\\"1\\\".dat\", \"k\": 2, \"n\": 7,\n"
                 " \"readStop\": null,\n \"stop\": null, \"stopText\": null, "
                 "\"rank\": 3, \"rankWritten\": 3,\n \"condition\": ",
                 0),
      0u)
      << json;
  // Every quantity in order, each with its keys.
  std::size_t at = 0;
  for (const char* name : {"b0", "b1", "b2", "t1", "t2", "multipleR",
                           "rSquared", "adjustedRSquared", "residualSd", "F"}) {
    // The search goes on from the previous match, so a quantity out of order is not found. The
    // quote after "printed" makes a null fail as well.
    at = json.find(std::string("{\"name\": \"") + name + "\", \"printed\": \"",
                   at);
    ASSERT_NE(at, std::string::npos) << name;
    for (const char* key :
         {"\"legacy\": ", "\"exact\": ", "\"exactPrinted\": \"",
          "\"digits\": ", "\"written\": ", "\"writtenPrinted\": \"",
          "\"digitsWritten\": ", "\"storageLoss\": 0",
          "\"arithmeticLoss\": ", "\"wrong\": false"}) {
      // The key has to come before the brace that closes this quantity's object. A key that is
      // nowhere gives npos, the largest value, and fails too.
      EXPECT_LT(json.find(key, at), json.find('}', at)) << name << " " << key;
    }
  }
  EXPECT_TRUE(contains(
      json, "\"verdict\": {\"summary\": \"Every printed digit is right"));
  // 18 is the length of the expected ending, its two newlines included.
  EXPECT_EQ(json.substr(json.size() - 18), "\n \"warnings\": []}\n");
}

// The condition number with all its digits, not rounded to a few.
TEST(JsonOutput, TheConditionNumberHasSeventeenDigits) {
  const Audit audit = auditOf("offset.dat", offsetData());
  const std::string json = jsonOf(audit);
  // Dereferenced unchecked, so these data must keep full rank; without it there is no condition
  // number.
  const std::string full = audit.exact.condition->significant(17);
  // Seventeen digits and a decimal point make 18 characters.
  EXPECT_GE(full.size(), 18u);
  EXPECT_TRUE(contains(json, "\"condition\": " + full + ",")) << json;
}

TEST(JsonOutput, AStoppedRunHasNoPrintedOrLegacyFigures) {
  const std::string json = jsonOf(auditOf("fit.dat", exactFitData()));
  EXPECT_TRUE(
      contains(json,
               "\"stop\": \"M6103\", \"stopText\": \"floating-point error: "
               "divide by 0\", \"rank\": 3"))
      << json;
  // The exact fit does not need PAVLEX's run to finish: b1 is exactly 2, which the field prints as
  // .200E+01, while everything that compares it with PAVLEX's value is null.
  EXPECT_TRUE(contains(
      json,
      "{\"name\": \"b1\", \"printed\": null, \"legacy\": null,\n"
      "    \"exact\": 2, \"exactPrinted\": \".200E+01\", \"digits\": null,"))
      << json;
  EXPECT_TRUE(contains(json,
                       "\"arithmeticLoss\": null, \"wrong\": null, "
                       "\"differingDigit\": null}"));
}

TEST(JsonOutput, WithoutFullRankThereIsNoExactValue) {
  const std::string json = jsonOf(auditOf("dep.dat", dependentData()));
  EXPECT_TRUE(
      contains(json, "\"rank\": 2, \"rankWritten\": 2,\n \"condition\": null"))
      << json;
  // The opening quote belongs to the pattern: it matches a printed value, not a null.
  EXPECT_FALSE(contains(json, "\"exactPrinted\": \""));
  EXPECT_TRUE(
      contains(json,
               "{\"id\": \"dependent-columns\", \"text\": \"X has rank 2 of k "
               "+ 1 = 3: exactly x2 = 1 + 2 x1,"))
      << json;
}

TEST(JsonOutput, AReadStopIsOneObjectToo) {
  // The byte FF stands in the file name and again in the message, so both have to pass through the
  // escaping. The fifth line is the one that fails, after 4 rows read.
  Audit audit = readStopped(
      "bad\xff.dat", 2,
      {"F6103", "READ", "invalid REAL",
       "\r\nrun-time error F6103: READ(bad\xff.dat)\r\n- invalid REAL\r\n", 5,
       "4 x 6", 4, 0, ""});
  const std::string json = jsonOf(audit);
  EXPECT_EQ(json.rfind(
                "{\"file\": \"bad\xef\xbf\xbd.dat\", \"k\": 2, \"n\": null,\n"
                " \"readStop\": {\"code\": \"F6103\", \"statement\": \"READ\", "
                "\"text\": \"invalid REAL\", "
                "\"line\": 5, \"rowsRead\": 4, \"hint\": null,\n  \"message\": "
                "\"\\r\\nrun-time error "
                "F6103: READ(bad\xef\xbf\xbd.dat)\\r\\n- invalid REAL\\r\\n\"}",
                0),
            0u)
      << json;
  EXPECT_TRUE(contains(
      json,
      "\"quantities\": [], \"oneMinusRSquared\": null, \"verdict\": null"));
}

// Whatever the bytes of a text, its literal is valid JSON: UTF-8 as it is,
// every byte of a broken or forbidden sequence as U+FFFD.
TEST(JsonOutput, StringsAreEscapedWhateverTheirBytes) {
  // U+FFFD in UTF-8. It replaces single bytes, not whole sequences: F4 90 80 80, which would be a
  // code point above U+10FFFF, becomes four of them.
  const std::string replacement = "\xef\xbf\xbd";
  const struct {
    std::string text;
    std::string literal;
  } cases[] = {
      {"a\"b\\c\td\x7f\x01\r\n", "\"a\\\"b\\\\c\\td\\u007f\\u0001\\r\\n\""},
      {"\xc3\xa9t\xc3\xa9", "\"\xc3\xa9t\xc3\xa9\""},  // été
      {"\xe2\x82\xac \xf0\x9f\x98\x80", "\"\xe2\x82\xac \xf0\x9f\x98\x80\""},
      {"\xe9t\xe9", "\"" + replacement + "t" + replacement + "\""},  // Latin-1
      {"\xc0\xaf", "\"" + replacement + replacement + "\""},         // overlong
      {"\xed\xa0\x80",
       "\"" + replacement + replacement + replacement + "\""},  // surrogate
      {"\xf4\x90\x80\x80",
       "\"" + replacement + replacement + replacement + replacement + "\""},
      {"\xe2\x82", "\"" + replacement + replacement + "\""},  // cut short
  };
  for (const auto& c : cases)
    EXPECT_EQ(jsonString(c.text), c.literal) << c.text;
}

TEST(TableOutput, FitsInto79ColumnsWhateverTheFileName) {
  // 6 + 60 + 1 + 70 + 1 + 58 + 4 = 200 characters, with each folder short enough for an indented
  // line of its own.
  const std::string longPath = "/data/" + std::string(60, 'a') + "/" +
                               std::string(70, 'b') + "/" +
                               std::string(58, 'c') + ".dat";
  ASSERT_EQ(longPath.size(), 200u);
  const std::string unbroken(200, 'd');
  Audit stopped = readStopped(
      longPath, 2,
      {"F6501", "READ", "end of file encountered", "", 0, "", 3, 0});
  std::vector<std::string> tables = {tableOf(stopped)};
  // 60 ideographs, of two columns each.
  std::string wide;
  // 180 bytes but 120 columns, so a cut that counted bytes would go wrong here. The name before it
  // in the list has 99 stray lead bytes and then one whole two-byte character.
  for (int i = 0; i < 60; ++i) wide += "\xe6\xbc\xa2";
  for (const std::string& file : {std::string("data.dat"), longPath, unbroken,
                                  std::string(100, '\xc3') + "\xa9", wide}) {
    for (const StoredData& data :
         {plainData(), exactFitData(), dependentData(), offsetData()}) {
      // The order fixes the indices: 0 is the read stop, 1 to 4 are data.dat with the four data
      // sets, and 5 is longPath with plainData, which is looked at below.
      tables.push_back(tableOf(auditOf(file, data)));
    }
  }
  for (const std::string& table : tables) {
    for (const std::string& line : linesOf(table)) {
      EXPECT_LE(displayWidth(line), static_cast<std::size_t>(kTableWidth))
          << line;
      EXPECT_TRUE(line.empty() || line.back() != ' ') << line;
    }
  }
  // The long path on lines of its own, cut after its slashes, all of it.
  const std::vector<std::string> lines = linesOf(tables[5]);
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0], "pavlex-audit of");
  // 77 columns are left beside the indent, and the slash after the a's is the last one within
  // them, so the line ends there and not amid the b's.
  EXPECT_EQ(lines[1], "  /data/" + std::string(60, 'a') + "/");
  EXPECT_EQ(lines[2], "  " + std::string(70, 'b') + "/");
  EXPECT_EQ(lines[3], "  " + std::string(58, 'c') + ".dat");
  EXPECT_EQ(lines[4], "k = 2, n = 7 rows");
}

TEST(TableOutput, ControlCharactersOfANameAreNotWritten) {
  const std::string table = tableOf(auditOf("a\nb\x1b[2J.dat", plainData()));
  // The newline and the escape character become one question mark each; what followed the escape
  // stays as plain text.
  EXPECT_EQ(table.rfind("pavlex-audit of a?b?[2J.dat: k = 2", 0), 0u) << table;
}

// The first line of b0 is its fields', marked after PAVLEX's.
TEST(TableOutput, MarksTheWrongFields) {
  for (const std::string& line :
       linesOf(tableOf(auditOf("offset.dat", offsetData())))) {
    if (line.rfind("b0 ", 0) != 0) continue;
    // 23 characters reach just to the mark: 12 for the label, 9 for the printed value, a blank and
    // the mark.
    EXPECT_EQ(line.substr(0, 23), "b0           .511E+04 *") << line;
    break;
  }
}

TEST(TableOutput, WrapsParagraphsUnderTheirLead) {
  // "Lead: one two three" would take 19 columns, so the line breaks before "three"; the second
  // line takes exactly 16 and still fits.
  EXPECT_EQ(wrapped("Lead: ", "one two three four", 16),
            "Lead: one two\n      three four\n");
  EXPECT_EQ(wrapped("", "word", 2), "wo\nrd\n");
  // Beside the lead 4 columns are left. The long word starts on a new line and is cut into pieces
  // of 4.
  EXPECT_EQ(wrapped("- ", "ab abcdefgh", 6), "- ab\n  abcd\n  efgh\n");
}

}  // namespace
}  // namespace pavlex::audit
