// What PAVLEX's own run gives for the stored values: every figure of its
// report as printed, with the single-precision value behind it, and the
// rows its residual file would hold; or the stop the run ends with, and
// then no figure and no row at all.
#ifndef PAVLEX_AUDIT_VERDICT_LEGACY_RUN_H_
#define PAVLEX_AUDIT_VERDICT_LEGACY_RUN_H_

#include <string>
#include <vector>

namespace pavlex::audit {

struct LegacyFigure {
  std::string field;  // the report's field, its blanks included
  float value;
};

// One row of the residual file: the stored fitted value and residual,
// and the record's two E14.4 fields as PAVLEX writes them.
struct LegacyResidual {
  float fitted;
  float residual;
  std::string fittedField;
  std::string residualField;
};

struct LegacyRun {
  std::string stopCode;  // "M6103", empty when the run does not stop
  std::string stopText;  // the message's last line without "- "
  std::vector<LegacyFigure> figures;  // in the order of reportFigures(k)
  // Rows 1 ... n of the residual file; none when writing it would stop,
  // and then residualStopCode is that stop's code.
  std::vector<LegacyResidual> residuals;
  std::string residualStopCode;
  // How often the inversion wrote its zero-determinant message.
  int zeroDeterminantMessages = 0;

  bool stopped() const { return !stopCode.empty(); }
};

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_VERDICT_LEGACY_RUN_H_
