/*
 * Checks plotModel on the results of real runs, from stored data through both fits and their
 * comparison, and checks its two text helpers on tables of cases. The data sets cover the branches
 * that matter to the picture: both fits present, figures printed wrong, a stopped run, and a
 * matrix without full rank. In the last two, one fit must vanish and its note must say why while
 * the other fit stays.
 */
#include "audit/plot_model.h"

#include <gtest/gtest.h>

#include "audit/exact_fit.h"
#include "audit/pavlex_run.h"
#include "audit/test_support.h"

namespace pavlex::audit {
namespace {

// Both fits get the same stored data, so differences between them come from the arithmetic and not
// from the input.
PlotModel modelOf(const StoredData& data) {
  return plotModel(compareRuns("data.dat", data, runWithPavlex(data), exactFit(data)),
                   data);
}

// x1 near 1000 and x2 near 5000, a few units apart: PAVLEX's raw sums
// keep hardly a digit.
StoredData offsetData() {
  std::vector<std::vector<float>> rows;
  for (int i = 0; i < 40; ++i) {
    // 7 and 23 share no factor, so the remainders take all values from 0 to 22 in scattered order
    // and x1 runs from 1000 to about 1002.2. x2 and the noise are made the same way, with other
    // factors to keep the columns from moving together.
    const float x1 = 1000 + 0.1f * static_cast<float>((i * 7) % 23);
    const float x2 = 5000 + 0.1f * static_cast<float>((i * 11) % 19);
    const float noise = 0.01f * static_cast<float>((i * 5) % 9 - 4);
    rows.push_back({x1, 50 + 0.5f * x1 + 0.3f * x2 + noise, x2});
  }
  return dataOf(2, rows);
}

TEST(PlotModel, ResidualsOfBothFitsAreTheKnownOnes) {
  const PlotModel model = modelOf(knownResidualsData());
  const double fitted[] = {1, 1, 1, 3, 3, 3, 4, 4, 4};
  // In each group of three equal fitted values the residuals sum to 0: 1 - 0.5 - 0.5.
  const double residual[] = {1, -0.5, -0.5, 1, -0.5, -0.5, 1, -0.5, -0.5};
  ASSERT_EQ(model.exact.size(), 9u);
  ASSERT_EQ(model.pavlex.size(), 9u);
  for (int i = 0; i < 9; ++i) {
    // These values are exact in binary, so the exact fit must hit them; PAVLEX's run gets a
    // tolerance.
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

TEST(PlotModel, EachPrintedFigureHasItsDigitsAndItsPrecision) {
  const StoredData data = offsetData();
  const Audit audit = compareRuns("offset.dat", data, runWithPavlex(data), exactFit(data));
  const PlotModel model = plotModel(audit, data);
  ASSERT_EQ(model.figures.size(), audit.figures.size());
  int wrong = 0;
  for (std::size_t f = 0; f < audit.figures.size(); ++f) {
    const FigureAudit& figure = audit.figures[f];
    const FigureDigits& digits = model.figures[f];
    EXPECT_EQ(digits.label, figure.figure.label);
    // Must hold before the lines below dereference stored.
    ASSERT_TRUE(digits.stored) << digits.label;
    EXPECT_EQ(digits.stored->digits, *figure.digits) << digits.label;
    EXPECT_EQ(digits.stored->wrong, figure.printedWrong()) << digits.label;
    EXPECT_EQ(digits.printedDigits, significantDigitsShown(*figure.exactPrinted));
    wrong += digits.stored->wrong;
  }
  // Without a wrong print, the comparison of the flags above would never have seen a true one.
  EXPECT_GT(wrong, 0);
  EXPECT_EQ(model.cause.rfind("PAVLEX's single-precision raw sums lose these digits", 0),
            0u)
      << model.cause;
  EXPECT_EQ(model.cause.back(), '.');
}

TEST(PlotModel, AStopLeavesTheExactFitAlone) {
  const PlotModel model = modelOf(exactFitData());
  EXPECT_TRUE(model.pavlex.empty());
  EXPECT_EQ(model.pavlexNote,
            "PAVLEX's run stops with M6103 (floating-point error: divide by 0)");
  ASSERT_EQ(model.exact.size(), 6u);
  // Equality is right here: the residuals are computed as rationals, so they are 0 without
  // rounding.
  for (const ResidualPoint& point : model.exact) EXPECT_EQ(point.residual, 0);
  EXPECT_TRUE(model.figures.empty());
  EXPECT_NE(model.figuresNote.find("M6103"), std::string::npos);
  EXPECT_EQ(model.cause,
            "The data fit exactly: every exact residual is 0, so the t values and F "
            "are undefined.");
}

TEST(PlotModel, WithoutFullRankThereIsNoExactFit) {
  const PlotModel model = modelOf(roundedAwayDependenceData());
  EXPECT_EQ(model.pavlex.size(), 8u);
  EXPECT_TRUE(model.exact.empty());
  EXPECT_EQ(model.exactNote, "no exact fit: X has rank 2 of 3");
  EXPECT_EQ(model.cause.rfind("X has rank 2, not k + 1 = 3", 0), 0u) << model.cause;
  // The run did not stop, so its figures are still listed, but with no exact fit there are no
  // digits to compare.
  ASSERT_EQ(model.figures.size(), 10u);
  for (const FigureDigits& figure : model.figures) {
    EXPECT_FALSE(figure.stored);
    EXPECT_FALSE(figure.printedDigits);
  }
}

TEST(PlotModel, SignificantDigitsShown) {
  // Exponent digits do not count, and neither do the asterisks of an overflowed field.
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

}  // namespace
}  // namespace pavlex::audit
