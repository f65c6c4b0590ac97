#include "audit/pavlex_run.h"

#include <gtest/gtest.h>

#include "audit/exact/exact_field.h"
#include "audit/exact/figures.h"
#include "audit/test_support.h"

namespace pavlex::audit {
namespace {

// Rows of k + 1 values drawn from a fixed sequence: y a noisy linear
// function of x, each x of `scale` around `offset`.
StoredData drawnData(int k, int n, float offset, float scale, unsigned seed) {
  unsigned state = seed;
  const auto uniform = [&state] {
    state = state * 1103515245u + 12345u;
    return static_cast<float>((state >> 8) & 0xffff) / 65536.0f - 0.5f;
  };
  std::vector<std::vector<float>> rows;
  for (int i = 0; i < n; ++i) {
    std::vector<float> row(k + 1);
    float y = 3;
    for (int c = 0; c <= k; ++c) {
      if (c == 1) continue;
      row[c] = offset + scale * uniform();
      y += (c + 1) * 0.7f * row[c];
    }
    row[1] = y + scale * uniform();
    rows.push_back(row);
  }
  return dataOf(k, rows);
}

// Every field cut from the report is what the field's own rules make of
// the value behind it: the cut is right, and the exact side's formatter
// writes single-precision values as PAVLEX's formatter does.
TEST(PavlexRun, EveryFieldIsItsValueInItsDescriptor) {
  int compared = 0;
  for (const int k : {2, 3, 4}) {
    for (const float scale : {1e-3f, 1.0f, 37.0f, 1e3f}) {
      for (const float offset : {0.0f, 20.0f, 1000.0f}) {
        const StoredData data = drawnData(k, 40, offset, scale, 7u * k + 1);
        const LegacyRun run = runWithPavlex(data);
        if (run.stopped()) continue;
        const std::vector<Figure> figures = reportFigures(k);
        ASSERT_EQ(run.figures.size(), figures.size());
        for (std::size_t f = 0; f < figures.size(); ++f) {
          const LegacyFigure& legacy = run.figures[f];
          const SignedRoot value = SignedRoot::ofRational(
              mpq_class(static_cast<double>(legacy.value)));
          EXPECT_EQ(legacy.field, exactField(figures[f].field, value))
              << figures[f].name << " k " << k << " scale " << scale
              << " offset " << offset;
          ++compared;
        }
      }
    }
  }
  EXPECT_GT(compared, 300);
}

// The rows of one of PAVLEX's own session cases; sign = -1 negates x1.
StoredData doseData(float sign) {
  const float rows[18][3] = {
      {0.678f, 5.68f, 215.84f},  {1.893f, 8.58f, 125.52f},
      {1.528f, 8.98f, 210.26f},  {0.820f, 7.97f, 241.60f},
      {2.696f, 13.41f, 161.37f}, {4.311f, 21.98f, 233.08f},
      {1.679f, 9.88f, 183.50f},  {4.276f, 19.15f, 160.86f},
      {3.215f, 15.13f, 187.74f}, {0.901f, 5.25f, 151.79f},
      {2.960f, 15.61f, 236.96f}, {4.101f, 18.49f, 161.27f},
      {3.236f, 13.59f, 110.26f}, {0.632f, 2.96f, 137.40f},
      {1.500f, 9.56f, 229.10f},  {0.703f, 3.42f, 123.44f},
      {4.066f, 21.64f, 238.40f}, {2.211f, 13.14f, 218.70f}};
  std::vector<std::vector<float>> table;
  for (const auto& row : rows) table.push_back({sign * row[0], row[1], row[2]});
  return dataOf(2, table);
}

// The fields of that case's report as PAVLEX prints them.
TEST(PavlexRun, TheFieldsOfAKnownReport) {
  const LegacyRun run = runWithPavlex(doseData(1));
  ASSERT_FALSE(run.stopped()) << run.stopCode;
  const std::vector<std::string> expected = {
      "-.347E+01", " .419E+01", " .310E-01", " 46.26",    " 11.39",
      " 1.00",     "  .99",     "  .99",     " .497E+00", "1210.62"};
  ASSERT_EQ(run.figures.size(), expected.size());
  for (std::size_t f = 0; f < expected.size(); ++f) {
    EXPECT_EQ(run.figures[f].field, expected[f]) << f;
  }
  EXPECT_EQ(run.zeroDeterminantMessages, 0);
}

// The t value of a slope carries its sign, for two variables too.
TEST(PavlexRun, TheTValuesCarryTheSignOfTheirSlope) {
  const LegacyRun run = runWithPavlex(doseData(-1));
  ASSERT_FALSE(run.stopped());
  EXPECT_EQ(run.figures[1].field, "-.419E+01");
  EXPECT_EQ(run.figures[3].field, "-46.26");
}

TEST(PavlexRun, AnExactFitStopsTheRun) {
  const StoredData data = exactFitData();
  const LegacyRun run = runWithPavlex(data);
  EXPECT_EQ(run.stopCode, "M6103");
  EXPECT_EQ(run.stopText, "floating-point error: divide by 0");
  EXPECT_TRUE(run.figures.empty());
}

TEST(PavlexRun, ASingularSystemStopsWithItsMessage) {
  // x2 = x1: the 4 x 4 inversion meets a zero pivot.
  const StoredData data = dataOf(3, {{1, 3, 1, 2},
                                     {2, 1, 2, 7},
                                     {3, 4, 3, 1},
                                     {4, 1, 4, 8},
                                     {5, 5, 5, 2},
                                     {6, 9, 6, 8}});
  const LegacyRun run = runWithPavlex(data);
  EXPECT_TRUE(run.stopped());
  EXPECT_EQ(run.stopCode.substr(0, 3), "M61");
}

}  // namespace
}  // namespace pavlex::audit
