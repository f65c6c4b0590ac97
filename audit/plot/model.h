// What the picture of an audit shows, in plain numbers and sentences: the
// residuals of PAVLEX's run and of the exact fit of the data as written
// against their fitted values, the right digits of each printed figure
// against the data as written and against the stored values, the
// verdict's first cause and the count of the data warnings. The drawing
// knows nothing else of the audit; everything it shows is decided here.
#ifndef PAVLEX_AUDIT_PLOT_MODEL_H_
#define PAVLEX_AUDIT_PLOT_MODEL_H_

#include <optional>
#include <string>
#include <vector>

#include "audit/exact/exact_field.h"
#include "audit/verdict/audit.h"
#include "audit/verdict/verdict.h"

namespace pavlex::audit {

struct ResidualPoint {
  double fitted;
  double residual;
};

// The digits of one reference that a figure's bar shows.
struct DigitsBar {
  int digits;  // right digits of PAVLEX's value, 0 ... kMostDigits
  bool wrong;  // the printed field is not what this reference prints
};

struct FigureDigits {
  std::string label;                 // as in the table: "b0", "squared R"
  std::optional<DigitsBar> written;  // against the data as written
  std::optional<DigitsBar> stored;   // against the stored values
  // The significant digits a right print of the field shows: those of the
  // exact value in it; none where the exact value is undefined or the
  // field is of asterisks.
  std::optional<int> printedDigits;
};

struct PlotModel {
  std::string file;
  int k = 0;
  int n = 0;
  // Rows 1 ... n; empty where the note below says why. The exact ones
  // are those of the fit of the data as written.
  std::vector<ResidualPoint> pavlex;
  std::vector<ResidualPoint> exact;
  std::string pavlexNote;  // why PAVLEX's residuals are missing, or empty
  std::string exactNote;   // why the exact ones are missing, or empty
  std::vector<FigureDigits> figures;  // empty where figuresNote says why
  std::string figuresNote;
  std::string cause;   // one sentence
  std::string remedy;  // the command of the remedy, or empty
  // How many records of PAVLEX's residual file print as the exact fit's,
  // in a sentence; empty where the file or the fit is missing.
  std::string residualFile;
  int warnings = 0;  // how many the reading gave
};

// For an audit whose data were read.
PlotModel plotModel(const Audit& audit, const Verdict& verdict);

// The text up to and with the first full stop that ends a sentence (one
// followed by a blank or the end).
std::string firstSentence(const std::string& paragraph);

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_PLOT_MODEL_H_
