#include "audit/plot/model.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "audit/exact/exact_data.h"
#include "audit/pavlex_run.h"
#include "audit/plot/layout.h"
#include "audit/test_support.h"
#include "audit/verdict/verdict.h"

namespace pavlex::audit {
namespace {

// The picture's model with the verdict the program gives it.
PlotModel modelOf(const Audit& audit) {
  return plotModel(audit, verdictOf(audit));
}

Audit auditOf(const std::string& file, const StoredData& stored,
              const ExactData& written) {
  return compareRuns(file, stored, written, runWithPavlex(stored));
}

PlotModel modelOf(const StoredData& data) {
  return modelOf(auditOf("data.dat", data, exactDataOf(data)));
}

// x1 near 1000 and x2 near 5000, a few units apart, written with one and
// two decimals: PAVLEX's raw sums keep hardly a digit, and storing the
// decimals in single precision changes some digits of the fit too.
DecimalData offsetData() {
  std::vector<std::vector<std::string>> rows;
  char x1[16], y[16], x2[16];
  for (int i = 0; i < 40; ++i) {
    const double a = 100 + 0.1 * ((i * 7) % 23);
    const double b = 500 + 0.1 * ((i * 11) % 19);
    std::snprintf(x1, sizeof x1, "%.1f", a);
    std::snprintf(x2, sizeof x2, "%.1f", b);
    std::snprintf(y, sizeof y, "%.2f",
                  50 + 0.5 * a + 0.3 * b + 0.01 * ((i * 5) % 9 - 4));
    rows.push_back({x1, y, x2});
  }
  return decimalData(2, rows);
}

// Twelve rows close to y = 1 + 2 x1 + 3 x2, y with four decimals: PAVLEX
// keeps most digits of the stored values' fit, but storing y in single
// precision costs the residual SD and F digits against the data as written.
DecimalData nearFitData() {
  std::vector<std::vector<std::string>> rows;
  char y[16];
  for (int i = 0; i < 12; ++i) {
    const int a = i + 1;
    const int b = (i * 7) % 11;
    std::snprintf(y, sizeof y, "%.4f",
                  1 + 2 * a + 3 * b + 0.01 * ((i * 5) % 9 - 4));
    rows.push_back({std::to_string(a), y, std::to_string(b)});
  }
  return decimalData(2, rows);
}

TEST(PlotModel, ResidualsOfBothFitsAreTheKnownOnes) {
  const PlotModel model = modelOf(knownResidualsData());
  const double fitted[] = {1, 1, 1, 3, 3, 3, 4, 4, 4};
  const double residual[] = {1, -0.5, -0.5, 1, -0.5, -0.5, 1, -0.5, -0.5};
  ASSERT_EQ(model.exact.size(), 9u);
  ASSERT_EQ(model.pavlex.size(), 9u);
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(model.exact[i].fitted, fitted[i]) << i;
    EXPECT_EQ(model.exact[i].residual, residual[i]) << i;
    EXPECT_NEAR(model.pavlex[i].fitted, fitted[i], 1e-5) << i;
    EXPECT_NEAR(model.pavlex[i].residual, residual[i], 1e-5) << i;
  }
  EXPECT_EQ(model.pavlexNote, "");
  EXPECT_EQ(model.exactNote, "");
  EXPECT_EQ(model.n, 9);
  EXPECT_EQ(model.k, 2);
}

// The known set with decimal residuals 0.2, -0.1, -0.1, which no single-
// precision value holds: the exact fit's are those of the decimals.
TEST(PlotModel, TheExactResidualsAreThoseOfTheDataAsWritten) {
  const DecimalData data = decimalData(2, {{"0", "1.2", "0"},
                                           {"0", "0.9", "0"},
                                           {"0", "0.9", "0"},
                                           {"1", "3.2", "0"},
                                           {"1", "2.9", "0"},
                                           {"1", "2.9", "0"},
                                           {"0", "4.2", "1"},
                                           {"0", "3.9", "1"},
                                           {"0", "3.9", "1"}});
  const PlotModel model =
      modelOf(auditOf("decimal.dat", data.stored, data.written));
  ASSERT_EQ(model.exact.size(), 9u);
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(model.exact[i].fitted, (i < 3 ? 1 : i < 6 ? 3 : 4)) << i;
    EXPECT_EQ(model.exact[i].residual, i % 3 == 0 ? 0.2 : -0.1) << i;
  }
}

TEST(PlotModel, EachPrintedFigureHasItsDigitsAgainstBothFits) {
  const DecimalData data = nearFitData();
  const Audit audit = auditOf("near.dat", data.stored, data.written);
  const PlotModel model = modelOf(audit);
  ASSERT_EQ(model.figures.size(), audit.figures.size());
  int differing = 0;
  for (std::size_t f = 0; f < audit.figures.size(); ++f) {
    const FigureAudit& figure = audit.figures[f];
    const FigureDigits& digits = model.figures[f];
    EXPECT_EQ(digits.label, figure.figure.label);
    ASSERT_TRUE(digits.written && digits.stored) << digits.label;
    EXPECT_EQ(digits.written->digits, *figure.digitsWritten) << digits.label;
    EXPECT_EQ(digits.written->wrong, figure.wrong) << digits.label;
    EXPECT_EQ(digits.stored->digits, *figure.digits) << digits.label;
    EXPECT_EQ(digits.stored->wrong, figure.wrongAgainstExact) << digits.label;
    // A field of asterisks shows no digit to mark.
    const bool asterisks =
        figure.writtenPrinted->find('*') != std::string::npos;
    EXPECT_EQ(digits.printedDigits,
              asterisks ? std::nullopt
                        : std::optional<int>(
                              significantDigitsShown(*figure.writtenPrinted)));
    differing += digits.written->digits != digits.stored->digits;
  }
  EXPECT_GT(differing, 0);
}

// The verdict names the offset first; the picture says its first sentence.
TEST(PlotModel, TheCauseIsTheVerdictsFirst) {
  const DecimalData data = offsetData();
  const Audit audit = auditOf("offset.dat", data.stored, data.written);
  const PlotModel model = modelOf(audit);
  int wrong = 0;
  for (const FigureDigits& figure : model.figures)
    wrong += figure.written->wrong;
  EXPECT_GT(wrong, 0);
  const Verdict verdict = verdictOf(audit);
  ASSERT_FALSE(verdict.causes.empty());
  EXPECT_EQ(verdict.causes.front().id, "offset-or-scale");
  EXPECT_EQ(model.cause, firstSentence(verdict.causes.front().text));
  EXPECT_EQ(model.cause.back(), '.');
}

TEST(PlotModel, AStopLeavesTheExactFitAlone) {
  const PlotModel model = modelOf(exactFitData());
  EXPECT_TRUE(model.pavlex.empty());
  EXPECT_EQ(
      model.pavlexNote,
      "PAVLEX's run stops with M6103 (floating-point error: divide by 0)");
  ASSERT_EQ(model.exact.size(), 6u);
  for (const ResidualPoint& point : model.exact) EXPECT_EQ(point.residual, 0);
  EXPECT_TRUE(model.figures.empty());
  EXPECT_NE(model.figuresNote.find("M6103"), std::string::npos);
  EXPECT_NE(model.cause.find("fit exactly"), std::string::npos) << model.cause;
}

TEST(PlotModel, WithoutFullRankThereIsNoExactFit) {
  const PlotModel model = modelOf(roundedAwayDependenceData());
  EXPECT_EQ(model.pavlex.size(), 8u);
  EXPECT_TRUE(model.exact.empty());
  EXPECT_EQ(model.exactNote, "no exact fit: X has rank 2 of 3");
  EXPECT_NE(model.cause.find("x2"), std::string::npos) << model.cause;
  ASSERT_EQ(model.figures.size(), 10u);
  for (const FigureDigits& figure : model.figures) {
    EXPECT_FALSE(figure.stored);
    EXPECT_FALSE(figure.printedDigits);
  }
}

TEST(PlotModel, SignificantDigitsShown) {
  const std::pair<const char*, int> cases[] = {
      {".141E+01", 3}, {"-.774E+00", 3}, {".000E+00", 0}, {"19.22", 4},
      {"-3.05", 3},    {".98", 2},       {"1.00", 3},     {".05", 1},
      {".00", 0},      {"3953.13", 6},   {"*******", 0},  {"100.00", 5},
  };
  for (const auto& [field, digits] : cases) {
    EXPECT_EQ(significantDigitsShown(field), digits) << field;
  }
}

TEST(PlotModel, FirstSentence) {
  const std::pair<const char*, const char*> cases[] = {
      {"One (X'X 5.66e+14). Two.", "One (X'X 5.66e+14)."},
      {"Only one.", "Only one."},
      {"No full stop", "No full stop"},
      {"b0 is .511E+04. Then", "b0 is .511E+04."},
  };
  for (const auto& [paragraph, sentence] : cases) {
    EXPECT_EQ(firstSentence(paragraph), sentence);
  }
}

// The notes at the top of the residual panel stand above every point:
// the axis keeps the part of the panel they take free.
TEST(PlotModel, TheResidualAxisKeepsRoomForNotes) {
  PlotModel model;
  model.exact = {{1, -2}, {2, 3}, {3, 0.5}};
  for (const double headroom : {0.0, 0.1, 0.3}) {
    const ResidualAxes axes = residualAxes(model, headroom);
    const double top = axes.residual.place(3, 0, 1);  // 0 at the bottom
    EXPECT_LE(top, 1 - headroom) << headroom;
    EXPECT_GE(axes.residual.place(-2, 0, 1), 0) << headroom;
  }
}

// The remedy and the residual file's count stand below the panels; no
// digits mark for a field of asterisks.
TEST(PlotModel, TheRemedyAndTheResidualFile) {
  std::vector<std::vector<std::string>> rows;
  for (int i = 1; i <= 20; ++i) {
    const int x1 = (i * 7) % 11 - 5, x2 = (i * 5) % 9 - 4, e = (i * 3) % 7 - 3;
    const int y = 10000000 + 20 * x1 + 10 * x2 + e;  // thousandths
    char text[32];
    std::snprintf(text, sizeof text, "%d.%03d", y / 1000, y % 1000);
    rows.push_back({std::to_string(x1), text, std::to_string(x2)});
  }
  const DecimalData data = decimalData(2, rows);
  Audit audit = compareRuns("y.dat", data.stored, data.written,
                            runWithPavlex(data.stored));
  audit.residualFile = residualFileOf(audit);
  const PlotModel plain = modelOf(audit);
  EXPECT_EQ(plain.remedy, "");
  EXPECT_EQ(plain.residualFile, std::to_string(audit.residualFile->right) +
                                    " of 20 records print as the "
                                    "exact fit's");
  const FigureAudit& f = audit.figures.back();
  ASSERT_EQ(f.writtenPrinted, "*******");
  EXPECT_FALSE(plain.figures.back().printedDigits);
  ShiftRemedy remedy;
  remedy.shift = roundShift(audit.writtenValues);
  remedy.command = "pavlex-audit --shifted y-shifted.dat y.dat 2";
  remedy.printed = 10;
  audit.remedy = remedy;
  EXPECT_EQ(
      modelOf(audit).remedy,
      "pavlex-audit --shifted y-shifted.dat y.dat 2, then b0 = b0' + 10000");
}

}  // namespace
}  // namespace pavlex::audit
