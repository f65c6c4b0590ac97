/*
 * Checks exactFit on exact, rank-deficient, constant-y, orthogonal and pseudo-random data. Each
 * test builds a StoredData, fits it, and looks the figures up by report name through the helpers
 * below, which compare rationals or squares for equality with no tolerance. The k given to a
 * helper has to be the k of the fitted data, as names are turned into positions by
 * reportFigures(k).
 */
#include "audit/exact/exact_fit.h"

#include <gtest/gtest.h>

#include "audit/exact/figures.h"
#include "audit/test_support.h"

namespace pavlex::audit {
namespace {

// The exact figure of that name; fails when it is undefined.
const std::optional<SignedRoot>& figure(const ExactFit& fit, int k,
                                        const std::string& name) {
  const std::vector<Figure> figures = reportFigures(k);
  for (std::size_t f = 0; f < figures.size(); ++f) {
    // exactFit fills its figures in the order of reportFigures(k), so position f means the same in
    // both lists. The reference returned points into the caller's fit, which must outlive it.
    if (figures[f].name == name) return fit.figures[f];
  }
  // Reached only for a name the list does not hold, such as "t3" with k = 2; an undefined figure
  // is returned above as an empty optional.
  throw std::logic_error("no figure " + name);
}

void expectRational(const ExactFit& fit, int k, const std::string& name,
                    const mpq_class& expected) {
  const std::optional<SignedRoot>& value = figure(fit, k, name);
  // A failed ASSERT leaves only this helper, so the calling test goes on to its next figure.
  ASSERT_TRUE(value) << name;
  EXPECT_EQ(value->compare(expected), 0) << name;
}

// sign × sqrt(square)
void expectRoot(const ExactFit& fit, int k, const std::string& name, int sign,
                const mpq_class& square) {
  const std::optional<SignedRoot>& value = figure(fit, k, name);
  ASSERT_TRUE(value) << name;
  EXPECT_EQ(value->sign(), sign) << name;
  EXPECT_EQ(value->square(), square) << name;
}

TEST(ExactFit, AnExactFitHasNoTValuesAndNoF) {
  const StoredData data = exactFitData();
  const ExactFit fit = exactFit(data);
  EXPECT_EQ(fit.rank, 3);
  ASSERT_TRUE(fit.condition);
  expectRational(fit, 2, "b0", 1);
  expectRational(fit, 2, "b1", 2);
  expectRational(fit, 2, "b2", 3);
  // SSres is 0 here, and both t and F divide by it.
  EXPECT_FALSE(figure(fit, 2, "t1"));
  EXPECT_FALSE(figure(fit, 2, "t2"));
  EXPECT_FALSE(figure(fit, 2, "F"));
  expectRational(fit, 2, "multipleR", 1);
  expectRational(fit, 2, "rSquared", 1);
  expectRational(fit, 2, "adjustedRSquared", 1);
  // The residual SD has SSres in its numerator, so it stays defined: sqrt(0 / df) = 0.
  expectRational(fit, 2, "residualSd", 0);
}

TEST(ExactFit, WithoutFullRankNothingIsDefined) {
  // x2 = 2 x1; then x1 constant, a multiple of the constant column.
  const std::vector<StoredData> sets = {
      dataOf(
          2,
          {{1, 3, 2}, {2, 1, 4}, {3, 4, 6}, {4, 1, 8}, {5, 5, 10}, {6, 9, 12}}),
      dataOf(3, {{5, 3, 2, 1},
                 {5, 1, 4, 0},
                 {5, 4, 6, 2},
                 {5, 1, 8, 3},
                 {5, 5, 10, 5},
                 {5, 9, 11, 8}}),
  };
  for (const StoredData& data : sets) {
    const ExactFit fit = exactFit(data);
    // Each set has one dependent column among its k + 1, so the rank is k, one short of full.
    EXPECT_EQ(fit.rank, data.k);
    EXPECT_FALSE(fit.condition);
    EXPECT_TRUE(fit.b.empty());
    // exactFit sizes the list before it tests the rank, so this loop sees 2k + 6 empty entries,
    // not an empty list.
    for (const std::optional<SignedRoot>& value : fit.figures)
      EXPECT_FALSE(value);
  }
}

// A constant y: both sums of squares are 0, so R, its square and the
// adjusted square are 0/0, and t and F are undefined too.
TEST(ExactFit, AConstantYLeavesOnlyTheCoefficientsAndTheResidualSd) {
  const StoredData data = dataOf(
      2, {{1, 7, 2}, {2, 7, 1}, {3, 7, 5}, {4, 7, 3}, {5, 7, 6}, {6, 7, 4}});
  const ExactFit fit = exactFit(data);
  // The constant column alone reproduces y, so b0 takes the 7 and the slopes are exactly 0.
  expectRational(fit, 2, "b0", 7);
  expectRational(fit, 2, "b1", 0);
  expectRational(fit, 2, "b2", 0);
  expectRational(fit, 2, "residualSd", 0);
  for (const char* name :
       {"t1", "t2", "multipleR", "rSquared", "adjustedRSquared", "F"}) {
    EXPECT_FALSE(figure(fit, 2, name)) << name;
  }
}

// The full two-level design in x1, x2, x3 (values ±1) has X'X = 8 I: then
// b0 = mean y, bj = Σ xj y / 8, SSreg = 8 Σ bj², SSres = Σ y² − 8 b0² − SSreg,
// t_j = bj / sqrt(SSres / (8 df)) and the condition number is 1.
TEST(ExactFit, AnOrthogonalDesignInClosedForm) {
  const float y[8] = {3, 5, 4, 8, 6, 7, 9, 12.5f};
  std::vector<std::vector<float>> rows;
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose the signs: i = 5 gives x1 = 1, x2 = -1, x3 = 1. The eight rows thus
    // cover every combination once, which makes the columns orthogonal.
    const float x1 = i & 1 ? 1 : -1, x2 = i & 2 ? 1 : -1, x3 = i & 4 ? 1 : -1;
    // In a row y comes second, between x1 and x2.
    rows.push_back({x1, y[i], x2, x3});
  }
  const StoredData data = dataOf(3, rows);
  const ExactFit fit = exactFit(data);

  mpq_class b[4], yy;
  for (int i = 0; i < 8; ++i) {
    b[0] += mpq_class(y[i]) / 8;
    // The products are formed in float before they become rationals; they are exact because x is
    // ±1 and the y values are short binary fractions (12.5² = 156.25).
    for (int j = 1; j <= 3; ++j) b[j] += mpq_class(data.x[j - 1][i] * y[i]) / 8;
    yy += mpq_class(y[i] * y[i]);
  }
  const mpq_class ssRegression = 8 * (b[1] * b[1] + b[2] * b[2] + b[3] * b[3]);
  // With these y, b0 = 54.5 / 8 = 6.8125, SSreg = 59.59375 and SSres = 436.25 - 371.28125 -
  // 59.59375 = 5.375, so t and F are defined.
  const mpq_class ssResidual = yy - 8 * b[0] * b[0] - ssRegression;
  const int df = 4;
  const mpq_class rSquared = ssRegression / (ssRegression + ssResidual);

  for (int j = 0; j <= 3; ++j)
    expectRational(fit, 3, "b" + std::to_string(j), b[j]);
  for (int j = 1; j <= 3; ++j) {
    // The square of t_j: the diagonal of the inverse is 1/8, which brings the factor 8 into the
    // numerator.
    expectRoot(fit, 3, "t" + std::to_string(j), sgn(b[j]),
               b[j] * b[j] * 8 * df / ssResidual);
  }
  expectRoot(fit, 3, "multipleR", 1, rSquared);
  expectRational(fit, 3, "rSquared", rSquared);
  expectRational(fit, 3, "adjustedRSquared", 1 - (1 - rSquared) * 7 / df);
  expectRoot(fit, 3, "residualSd", 1, ssResidual / df);
  expectRational(fit, 3, "F", (ssRegression / 3) / (ssResidual / df));
  ASSERT_TRUE(fit.condition);
  EXPECT_EQ(mpfr_cmp_ui(fit.condition->get(), 1), 0);
}

// The sums of squares come from the normal equations; over the rows, by
// their definitions, they are the same rationals.
TEST(ExactFit, SumsOfSquaresAreThoseOfTheirDefinitions) {
  std::vector<std::vector<float>> rows;
  unsigned state = 12345;
  const auto next = [&state] {
    // The fixed seed and the well-defined wraparound of unsigned arithmetic give the same data on
    // every run where unsigned has the same width.
    state = state * 1103515245u + 12345u;
    return static_cast<float>((state >> 8) % 100000) / 997.0f;
  };
  // A braced list evaluates its calls from left to right, so the order of the values in a row is
  // fixed.
  for (int i = 0; i < 12; ++i)
    rows.push_back({next(), next(), next(), next(), next()});
  const StoredData data = dataOf(4, rows);
  const ExactFit fit = exactFit(data);
  // Stops the test before fit.b is indexed, as b is empty without full rank.
  ASSERT_EQ(fit.b.size(), 5u);

  mpq_class yMean;
  for (int i = 0; i < data.n; ++i) yMean += mpq_class(data.y[i]);
  yMean /= data.n;
  mpq_class ssResidual, ssRegression;
  RationalVector normal(5);  // X'(y − ŷ), 0 for a least-squares b
  for (int i = 0; i < data.n; ++i) {
    mpq_class fitted = fit.b[0];
    for (int j = 1; j <= 4; ++j)
      fitted += fit.b[j] * mpq_class(data.x[j - 1][i]);
    const mpq_class residual = mpq_class(data.y[i]) - fitted;
    ssResidual += residual * residual;
    ssRegression += (fitted - yMean) * (fitted - yMean);
    // The entry for the constant column: residuals that sum to 0 give the fitted values the mean
    // of y, which the fit's formula for SSreg relies on.
    normal[0] += residual;
    for (int j = 1; j <= 4; ++j)
      normal[j] += mpq_class(data.x[j - 1][i]) * residual;
  }
  // At full rank only the least-squares b makes all five sums 0, so this checks b without a second
  // solver.
  for (const mpq_class& value : normal) EXPECT_EQ(value, 0);
  ASSERT_TRUE(fit.ssResidual);
  EXPECT_EQ(*fit.ssResidual, ssResidual);
  expectRoot(fit, 4, "residualSd", 1, ssResidual / (data.n - 5));
  const mpq_class rSquared = ssRegression / (ssRegression + ssResidual);
  expectRational(fit, 4, "rSquared", rSquared);
  expectRational(fit, 4, "F", (ssRegression / 4) / (ssResidual / (data.n - 5)));
}

}  // namespace
}  // namespace pavlex::audit
