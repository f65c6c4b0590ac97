// The JSON object, the table and the verdict, on audits of data sets
// whose outcome is known.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "audit/audit.h"
#include "audit/exact_fit.h"
#include "audit/json_output.h"
#include "audit/pavlex_run.h"
#include "audit/table_output.h"
#include "audit/test_support.h"
#include "audit/verdict.h"

namespace pavlex::audit {
namespace {

Audit auditOf(const std::string& file, const StoredData& data) {
  // Both runs get the same stored values, so a difference between them comes from PAVLEX's
  // arithmetic and not from the data.
  return compareRuns(file, data, runWithPavlex(data), exactFit(data));
}

// Well conditioned: every printed digit is right.
StoredData plainData() {
  // A row is x1, y, x2; the response stands between the two x's.
  return dataOf(2, {{1, 3.1f, 2}, {2, 2.9f, 1}, {3, 7.2f, 4}, {4, 6.8f, 3},
                    {5, 11.1f, 6}, {6, 10.7f, 5}, {7, 12.9f, 5}});
}

// x2 = 2 x1 + 1: X has rank 2.
StoredData dependentData() {
  // For instance {4, 1, 9}: 2 * 4 + 1 = 9, whatever y is, so y can be changed freely and the x's
  // cannot.
  return dataOf(2, {{1, 3, 3}, {2, 1, 5}, {3, 4, 7}, {4, 1, 9}, {5, 5, 11}, {6, 9, 13}});
}

// Fifty rows with x1 near 1000 and x2 near 5000, spread over a few units:
// the raw single-precision sums lose every printed digit.
StoredData offsetData() {
  std::vector<std::vector<float>> rows;
  // A fixed start makes the same fifty rows each time, and with them the same wrong figures.
  unsigned state = 2;
  const auto uniform = [&state] {
    state = (state * 1103515245u + 12345u) & 0x7fffffffu;
    return static_cast<double>(state) / 2147483648.0;
  };
  for (int i = 0; i < 50; ++i) {
    // The draw is below 1, so the rounded part lies between -2 and 2 in steps of 0.1.
    const double x1 = 1000 + std::round((uniform() - 0.5) * 40) / 10;
    const double x2 = 5000 + std::round((uniform() - 0.5) * 40) / 10;
    // Noise of at most 0.1 either way keeps the fit from being exact, which would stop the run as
    // in exactFitData.
    const double y = 48.97 + 0.5 * x1 + 0.3 * x2 + (uniform() - 0.5) * 0.2;
    rows.push_back({static_cast<float>(x1), static_cast<float>(std::round(y * 100) / 100),
                    static_cast<float>(x2)});
  }
  return dataOf(2, rows);
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

std::string joined(const std::vector<std::string>& paragraphs) {
  std::string text;
  // The newline after each paragraph keeps a searched phrase from matching across two of them.
  for (const std::string& paragraph : paragraphs) text += paragraph + "\n";
  return text;
}

TEST(JsonOutput, TheObjectOfACompletedRun) {
  const std::string json = auditJson(auditOf("plain \"1\".dat", plainData()));
  EXPECT_EQ(json.rfind("{\"file\": \"plain \\\"1\\\".dat\", \"k\": 2, \"n\": 7,\n"
                       " \"stop\": null, \"rank\": 3, \"condition\": ", 0),
            0u)
      << json;
  // Every quantity in order, each with its six keys.
  std::size_t at = 0;
  for (const char* name : {"b0", "b1", "b2", "t1", "t2", "multipleR", "rSquared",
                           "adjustedRSquared", "residualSd", "F"}) {
    // Starting at the last match makes the order of the names part of the test.
    at = json.find(std::string("{\"name\": \"") + name + "\", \"printed\": \"", at);
    ASSERT_NE(at, std::string::npos) << name;
    for (const char* key : {"\"legacy\": ", "\"exact\": ", "\"exactPrinted\": \"",
                            "\"digits\": "}) {
      // A key found after the closing brace belongs to a later quantity and fails.
      EXPECT_LT(json.find(key, at), json.find('}', at)) << name << " " << key;
    }
  }
  // The list of quantities comes last: its last object, the list and the whole object close, then
  // the newline.
  EXPECT_EQ(json.substr(json.size() - 4), "}]}\n");
}

TEST(JsonOutput, AStoppedRunHasNoPrintedOrLegacyFigures) {
  const std::string json = auditJson(auditOf("fit.dat", exactFitData()));
  EXPECT_NE(json.find("\"stop\": \"M6103\", \"rank\": 3"), std::string::npos);
  // The stop takes PAVLEX's figures but not the exact ones, so b1 keeps its exact 2.
  EXPECT_NE(json.find("{\"name\": \"b1\", \"printed\": null, \"legacy\": null, "
                      "\"exact\": 2, \"exactPrinted\": \".200E+01\", \"digits\": null}"),
            std::string::npos)
      << json;
  // Unlike b1, F has no exact value either: a fit without residuals would divide by zero.
  EXPECT_NE(json.find("{\"name\": \"F\", \"printed\": null, \"legacy\": null, "
                      "\"exact\": null, \"exactPrinted\": null, \"digits\": null}"),
            std::string::npos);
}

TEST(JsonOutput, WithoutFullRankThereIsNoExactValue) {
  const std::string json = auditJson(auditOf("dep.dat", dependentData()));
  EXPECT_NE(json.find("\"rank\": 2, \"condition\": null"), std::string::npos) << json;
  // An exact value in print would have a quote after the colon; a null does not match.
  EXPECT_EQ(json.find("\"exactPrinted\": \""), std::string::npos);
}

TEST(JsonOutput, StringsAreEscaped) {
  EXPECT_EQ(jsonString("a\"b\\c\td"), "\"a\\\"b\\\\c\\u0009d\"");
}

TEST(Verdict, AllDigitsRight) {
  const std::string text = joined(verdict(auditOf("plain.dat", plainData())));
  EXPECT_EQ(text.rfind("Every printed digit is right", 0), 0u) << text;
}

TEST(Verdict, WrongFiguresAreNamedWithTheRemedy) {
  const Audit audit = auditOf("offset.dat", offsetData());
  const std::string text = joined(verdict(audit));
  // The comma after b0 requires that it comes first and that at least one more figure follows.
  EXPECT_NE(text.find("printed figures are wrong (marked *): b0, "), std::string::npos)
      << text;
  EXPECT_NE(text.find("Centre the variables"), std::string::npos);
  EXPECT_NE(text.find("double-precision tool"), std::string::npos);
  EXPECT_NE(text.find("condition number of X'X "), std::string::npos);
}

TEST(Verdict, StopsAreExplained) {
  const std::string exact = joined(verdict(auditOf("fit.dat", exactFitData())));
  EXPECT_EQ(exact.rfind("PAVLEX's run stops with M6103 (floating-point error: "
                        "divide by 0) and prints no report",
                        0),
            0u)
      << exact;
  EXPECT_NE(exact.find("The data fit exactly"), std::string::npos);
  // These data stop for another reason than the exact fit: with one x depending on the other, the
  // rank is one short of k + 1.
  const std::string dependent = joined(verdict(auditOf("dep.dat", dependentData())));
  EXPECT_NE(dependent.find("X has rank 2, not k + 1 = 3"), std::string::npos) << dependent;
}

TEST(TableOutput, FitsInto79Columns) {
  // The four sets cover a run with right digits, a stopped run, a singular X'X and wrong figures
  // with their marks.
  for (const StoredData& data :
       {plainData(), exactFitData(), dependentData(), offsetData()}) {
    const std::string table = auditTable(auditOf("data.dat", data));
    for (const std::string& line : linesOf(table)) {
      EXPECT_LE(line.size(), static_cast<std::size_t>(kTableWidth)) << line;
      EXPECT_TRUE(line.empty() || line.back() != ' ') << line;
    }
  }
}

TEST(TableOutput, MarksTheWrongFields) {
  const std::vector<std::string> lines =
      linesOf(auditTable(auditOf("offset.dat", offsetData())));
  bool marked = false;
  for (const std::string& line : lines) {
    // The blank after b0 keeps out longer labels. Each matching line sets the flag anew, so the
    // last one decides.
    if (line.rfind("b0 ", 0) == 0) marked = line.find('*') != std::string::npos;
  }
  EXPECT_TRUE(marked);
}

TEST(TableOutput, WrapsParagraphsUnderTheirLead) {
  // The second line is exactly 16 wide, so the limit itself still fits.
  EXPECT_EQ(wrapped("Lead: ", "one two three four", 16),
            "Lead: one two\n      three four\n");
  // A word wider than the line is expected whole, not cut.
  EXPECT_EQ(wrapped("", "word", 2), "word\n");
}

}  // namespace
}  // namespace pavlex::audit
