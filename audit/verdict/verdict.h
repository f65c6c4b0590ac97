// What the audit means for the user: a summary (every printed digit right;
// which figures are wrong; or why PAVLEX's run stops) and the causes behind
// wrong or missing figures, each named by a stable identifier and told in a
// sentence with the remedy that fits it, the most important first. The
// causes are told apart by quantities that differ between them: the
// condition of the correlation matrix against that of X'X, 1 − R² against
// what single precision resolves, constant and dependent columns, and
// which of them hold for the stored values only.
#ifndef PAVLEX_AUDIT_VERDICT_VERDICT_H_
#define PAVLEX_AUDIT_VERDICT_VERDICT_H_

#include <string>
#include <vector>

#include "audit/verdict/audit.h"

namespace pavlex::audit {

struct Cause {
  std::string id;  // "offset-or-scale", "collinearity", ...
  std::string text;
  // The names of the wrong figures it explains ("b0", "t1"), which its
  // text ends with.
  std::vector<std::string> figures = {};
};

struct Verdict {
  std::string summary;
  std::vector<Cause> causes;
  // The offset it names has the audit's remedy, the shifted file.
  bool remedyNamed = false;
};

// For an audit whose data were read.
Verdict verdictOf(const Audit& audit);

// A condition number as the outputs show it ("3.2e+05"), or "none".
std::string conditionText(const std::optional<BigFloat>& condition);

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_VERDICT_VERDICT_H_
