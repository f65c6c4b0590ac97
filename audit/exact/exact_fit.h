// The exact least-squares fit of a data set (the values as stored, or as
// written): b = (X'X)^-1 X'y in rationals and the statistics by their
// standard definitions,
//   SSreg = Σ(ŷ − ȳ)², SSres = Σ(y − ŷ)², df = n − k − 1,
//   t_j = b_j / sqrt((X'X)^-1_jj · SSres / df),
//   R² = SSreg / (SSreg + SSres), R = sqrt(R²),
//   adjusted R² = 1 − (1 − R²)(n − 1) / df, residual SD = sqrt(SSres / df),
//   F = (SSreg / k) / (SSres / df).
// A figure whose definition divides by zero is undefined, and so is every
// figure when X has not full rank.
#ifndef PAVLEX_AUDIT_EXACT_EXACT_FIT_H_
#define PAVLEX_AUDIT_EXACT_EXACT_FIT_H_

#include <optional>
#include <vector>

#include "audit/exact/big_float.h"
#include "audit/exact/exact_data.h"
#include "audit/exact/exact_sums.h"
#include "audit/exact/rational_matrix.h"
#include "audit/exact/signed_root.h"
#include "audit/exact/stored_data.h"

namespace pavlex::audit {

struct ExactFit {
  int rank = 0;                           // of X
  std::optional<BigFloat> condition;      // of X'X; none when it is singular
  RationalVector b;                       // b0 ... bk; empty without full rank
  std::optional<mpq_class> ssResidual;    // none without full rank
  std::optional<mpq_class> ssRegression;  // none without full rank
  std::vector<std::optional<SignedRoot>> figures;  // as reportFigures(k)

  bool fullRank(int k) const { return rank == k + 1; }
  // Every residual is 0.
  bool exact() const { return ssResidual && sgn(*ssResidual) == 0; }
  // 1 − R² = SSres / (SSreg + SSres); none without full rank or for a
  // constant y.
  std::optional<mpq_class> unexplained() const;
};

ExactFit exactFit(const ExactSums& sums, int k);
ExactFit exactFit(const ExactData& data);
ExactFit exactFit(const StoredData& data);

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_EXACT_EXACT_FIT_H_
