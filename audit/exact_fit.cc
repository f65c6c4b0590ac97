#include "audit/exact_fit.h"

#include "audit/condition_number.h"
#include "audit/exact_sums.h"
#include "audit/figures.h"
#include "audit/rational_matrix.h"

namespace pavlex::audit {

namespace {

using Figure_ = std::optional<SignedRoot>;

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

Figure_ rational(const mpq_class& value) { return SignedRoot::ofRational(value); }

Figure_ slopeT(const Solution& s, int j) {
  if (sgn(s.ssResidual) == 0) return std::nullopt;
  // t² = b² / (inverse_jj · SSres / df)
  const mpq_class square =
      s.b[j] * s.b[j] * s.df / (s.inverseDiagonal[j] * s.ssResidual);
  return SignedRoot::root(sgn(s.b[j]), square);
}

std::optional<mpq_class> rSquared(const Solution& s) {
  const mpq_class total = s.ssRegression + s.ssResidual;
  if (sgn(total) == 0) return std::nullopt;
  return mpq_class(s.ssRegression / total);
}

Figure_ figureOf(const Figure& figure, const Solution& s) {
  switch (figure.kind) {
    case FigureKind::kCoefficient: return rational(s.b[figure.index]);
    case FigureKind::kSlopeT: return slopeT(s, figure.index);
    case FigureKind::kMultipleR: {
      const std::optional<mpq_class> r2 = rSquared(s);
      if (!r2) return std::nullopt;
      return SignedRoot::root(1, *r2);
    }
    case FigureKind::kRSquared: {
      const std::optional<mpq_class> r2 = rSquared(s);
      if (!r2) return std::nullopt;
      return rational(*r2);
    }
    case FigureKind::kAdjustedRSquared: {
      const std::optional<mpq_class> r2 = rSquared(s);
      if (!r2) return std::nullopt;
      return rational(1 - (1 - *r2) * (s.n - 1) / s.df);
    }
    case FigureKind::kResidualSd:
      return SignedRoot::root(1, s.ssResidual / s.df);
    case FigureKind::kF:
      if (sgn(s.ssResidual) == 0) return std::nullopt;
      return rational((s.ssRegression / s.k) / (s.ssResidual / s.df));
  }
  return std::nullopt;
}

}  // namespace

ExactFit exactFit(const StoredData& data) {
  const ExactSums sums = exactSums(data);
  const std::vector<Figure> figures = reportFigures(data.k);
  ExactFit fit;
  fit.figures.assign(figures.size(), std::nullopt);
  // X'X has the rank of X: X'Xv = 0 gives |Xv|² = v'X'Xv = 0.
  fit.rank = exactRank(sums.gram);
  if (!fit.fullRank(data.k)) return fit;

  const RationalMatrix inverse = *exactInverse(sums.gram);
  Solution s;
  s.b = multiply(inverse, sums.xy);
  for (int j = 0; j <= data.k; ++j) s.inverseDiagonal.push_back(inverse[j][j]);
  // With the normal equations X'Xb = X'y, Σ(y − ŷ)² = y'y − b'X'y and, as
  // the fitted values sum to Σy, Σ(ŷ − ȳ)² = b'X'y − (Σy)²/n: the same
  // rationals as the sums over the rows.
  mpq_class fitted;
  for (int j = 0; j <= data.k; ++j) fitted += s.b[j] * sums.xy[j];
  s.ssResidual = sums.yy - fitted;
  s.ssRegression = fitted - sums.xy[0] * sums.xy[0] / data.n;
  s.n = data.n;
  s.k = data.k;
  s.df = data.n - data.k - 1;

  for (std::size_t f = 0; f < figures.size(); ++f) {
    fit.figures[f] = figureOf(figures[f], s);
  }
  fit.b = s.b;
  fit.ssResidual = s.ssResidual;
  fit.condition = conditionNumber(sums.gram, inverse);
  return fit;
}

}  // namespace pavlex::audit
