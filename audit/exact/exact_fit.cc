#include "audit/exact/exact_fit.h"

#include "audit/exact/condition_number.h"
#include "audit/exact/exact_sums.h"
#include "audit/exact/figures.h"
#include "audit/exact/rational_matrix.h"

namespace pavlex::audit {

namespace {

using ExactValue = std::optional<SignedRoot>;

// The fit's values that the figures are made of.
struct Solution {
  RationalVector b;
  RationalVector inverseDiagonal;
  mpq_class ssRegression;
  mpq_class ssResidual;
  int n;
  int k;
  int df;
};

// b_j / sqrt(inverse_jj · SSres / df), held as the root of its square.
SignedRoot slopeT(const Solution& s, int j) {
  const mpq_class square =
      s.b[j] * s.b[j] * s.df / (s.inverseDiagonal[j] * s.ssResidual);
  return SignedRoot::root(sgn(s.b[j]), square);
}

ExactValue figureOf(const Figure& figure, const Solution& s) {
  // Without residuals t and F divide by zero; R and its squares divide by
  // the total sum of squares.
  const bool residuals = sgn(s.ssResidual) != 0;
  const mpq_class total = s.ssRegression + s.ssResidual;
  const std::optional<mpq_class> rSquared =
      sgn(total) != 0 ? std::optional<mpq_class>(s.ssRegression / total)
                      : std::nullopt;
  switch (figure.kind) {
    case FigureKind::kCoefficient:
      return SignedRoot::ofRational(s.b[figure.index]);
    case FigureKind::kSlopeT:
      if (!residuals) return std::nullopt;
      return slopeT(s, figure.index);
    case FigureKind::kMultipleR:
      if (!rSquared) return std::nullopt;
      return SignedRoot::root(1, *rSquared);
    case FigureKind::kRSquared:
      if (!rSquared) return std::nullopt;
      return SignedRoot::ofRational(*rSquared);
    case FigureKind::kAdjustedRSquared:
      if (!rSquared) return std::nullopt;
      return SignedRoot::ofRational(1 - (1 - *rSquared) * (s.n - 1) / s.df);
    case FigureKind::kResidualSd:
      return SignedRoot::root(1, s.ssResidual / s.df);
    case FigureKind::kF:
      if (!residuals) return std::nullopt;
      return SignedRoot::ofRational((s.ssRegression / s.k) /
                                    (s.ssResidual / s.df));
  }
  return std::nullopt;
}

}  // namespace

std::optional<mpq_class> ExactFit::unexplained() const {
  if (!ssResidual || !ssRegression) return std::nullopt;
  const mpq_class total = *ssRegression + *ssResidual;
  if (sgn(total) == 0) return std::nullopt;
  return *ssResidual / total;
}

ExactFit exactFit(const ExactSums& sums, int k) {
  const std::vector<Figure> figures = reportFigures(k);
  ExactFit fit;
  fit.figures.assign(figures.size(), std::nullopt);
  // X'X has the rank of X: X'Xv = 0 gives |Xv|² = v'X'Xv = 0.
  fit.rank = exactRank(sums.gram);
  if (!fit.fullRank(k)) return fit;

  const RationalMatrix inverse = *exactInverse(sums.gram);
  Solution s;
  s.b = multiply(inverse, sums.xy);
  for (int j = 0; j <= k; ++j) s.inverseDiagonal.push_back(inverse[j][j]);
  // With the normal equations X'Xb = X'y, Σ(y − ŷ)² = y'y − b'X'y and, as
  // the fitted values sum to Σy, Σ(ŷ − ȳ)² = b'X'y − (Σy)²/n: the same
  // rationals as the sums over the rows.
  mpq_class fitted;
  for (int j = 0; j <= k; ++j) fitted += s.b[j] * sums.xy[j];
  s.ssResidual = sums.yy - fitted;
  s.ssRegression = fitted - sums.xy[0] * sums.xy[0] / sums.n;
  s.n = sums.n;
  s.k = k;
  s.df = sums.n - k - 1;

  for (std::size_t f = 0; f < figures.size(); ++f) {
    fit.figures[f] = figureOf(figures[f], s);
  }
  fit.b = s.b;
  fit.ssResidual = s.ssResidual;
  fit.ssRegression = s.ssRegression;
  fit.condition = conditionNumber(sums.gram, inverse);
  return fit;
}

ExactFit exactFit(const ExactData& data) {
  return exactFit(exactSums(data), data.k);
}

ExactFit exactFit(const StoredData& data) {
  return exactFit(exactDataOf(data));
}

}  // namespace pavlex::audit
