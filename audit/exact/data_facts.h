// What the exact sums of a data set tell of its shape, the quantities that
// tell apart why a single-precision fit of it goes wrong: which columns are
// constant, whether the columns of X = [1 x1 ... xk] are exactly dependent
// and how, and how well conditioned the x's are raw, centred, and centred
// and scaled. An offset or a scale makes X'X ill-conditioned while the
// correlation matrix of the x's is not; collinear x's make both so.
#ifndef PAVLEX_AUDIT_EXACT_DATA_FACTS_H_
#define PAVLEX_AUDIT_EXACT_DATA_FACTS_H_

#include <optional>
#include <utility>
#include <vector>

#include "audit/exact/big_float.h"
#include "audit/exact/exact_sums.h"
#include "audit/exact/rational_matrix.h"

namespace pavlex::audit {

// A near relation among the x's, in their own units:
//   x_subject ≈ constant + Σ coefficient · x_j.
struct NearRelation {
  int subject = 0;  // 1 ... k
  double constant = 0;
  std::vector<std::pair<int, double>> terms;  // (j, coefficient), j ≠ subject
};

struct DataFacts {
  int k = 0;
  bool constantY = false;
  std::vector<bool> constantX;  // x1 ... xk at 0 ... k - 1
  int rank = 0;                 // of X
  // c with X c = 0, c[0] for the constant column: none with full rank.
  std::optional<RationalVector> dependence;

  // Condition numbers (that of X'X itself is the exact fit's): of X'X of
  // the centred x's, diag(n, C) with C their centred cross products; and of
  // the correlation matrix of the x's, which is X'X of the centred x's
  // scaled to one length, over n. None where the matrix is singular.
  std::optional<BigFloat> centred;
  std::optional<BigFloat> correlation;
  // From the eigenvector of the correlation matrix's smallest eigenvalue:
  // the variables it weighs with a tenth of its largest weight or more.
  std::optional<NearRelation> nearRelation;
  // y'y over Σ(y − ȳ)²: how much larger the raw sum of squares of y is
  // than its centred one, which an offset in y makes large; none for a
  // constant y.
  std::optional<BigFloat> yOffset;

  bool anyConstantX() const;
};

DataFacts dataFacts(const ExactSums& sums, int k);

// A null vector of a singular matrix, exactly; none when it is regular.
std::optional<RationalVector> nullVector(RationalMatrix matrix);

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_EXACT_DATA_FACTS_H_
