/*
 * Reduces an audit to what the picture shows: the points of both fits, a digits entry for each
 * figure, and one sentence on the cause. plotModel fills each part through a helper, and where a
 * part cannot be filled it leaves the list empty and sets a note saying why. The two fits are
 * handled independently, so one can be drawn without the other.
 */
#include "audit/plot_model.h"

#include "audit/verdict.h"

namespace pavlex::audit {

namespace {

std::string stopNote(const LegacyRun& run) {
  return "PAVLEX's run stops with " + run.stopCode + " (" + run.stopText + ")";
}

std::vector<ResidualPoint> legacyPoints(const LegacyRun& run) {
  std::vector<ResidualPoint> points;
  for (const LegacyResidual& row : run.residuals) {
    points.push_back({row.fitted, row.residual});
  }
  return points;
}

// ŷ = b0 + Σ bj xj and y − ŷ of every row, exactly, then rounded once.
std::vector<ResidualPoint> exactPoints(const ExactFit& fit, const StoredData& data) {
  std::vector<ResidualPoint> points;
  for (int i = 0; i < data.n; ++i) {
    // The sums stay rational until get_d, so a perfect fit gives residuals of exactly 0 and not
    // rounding noise. b[0] is the intercept, hence x[j - 1] beside b[j].
    mpq_class fitted = fit.b[0];
    for (int j = 1; j <= data.k; ++j) fitted += fit.b[j] * mpq_class(data.x[j - 1][i]);
    const mpq_class residual = mpq_class(data.y[i]) - fitted;
    points.push_back({fitted.get_d(), residual.get_d()});
  }
  return points;
}

std::optional<DigitsBar> barOf(const FigureAudit& figure) {
  // A figure without digits keeps its entry and label, but gets no bar.
  if (!figure.digits) return std::nullopt;
  return DigitsBar{*figure.digits, figure.printedWrong()};
}

std::vector<FigureDigits> figureDigits(const Audit& audit) {
  std::vector<FigureDigits> figures;
  for (const FigureAudit& figure : audit.figures) {
    FigureDigits digits;
    digits.label = figure.figure.label;
    digits.stored = barOf(figure);
    if (figure.exactPrinted) {
      digits.printedDigits = significantDigitsShown(*figure.exactPrinted);
    }
    figures.push_back(digits);
  }
  return figures;
}

// The verdict opens with what happened (a stop, the wrong figures) when
// there is something to say about it; the cause follows.
std::string firstCause(const Audit& audit) {
  const std::vector<std::string> paragraphs = verdict(audit);
  if (paragraphs.empty()) return "";
  bool wrong = false;
  for (const FigureAudit& figure : audit.figures) {
    wrong = wrong || (figure.exact && figure.printedWrong());
  }
  const bool summaryFirst = audit.legacy.stopped() || wrong;
  // Index 1 needs a second paragraph; a lone summary serves as the cause itself.
  const std::size_t cause = summaryFirst && paragraphs.size() > 1 ? 1 : 0;
  // Alone, the sentence names whose sums it means.
  const std::string sentence = firstSentence(paragraphs[cause]);
  return sentence.rfind("Its ", 0) == 0 ? "PAVLEX's " + sentence.substr(4) : sentence;
}

}  // namespace

int significantDigitsShown(const std::string& field) {
  const std::string mantissa = field.substr(0, field.find_first_of("Ee"));
  int digits = 0;
  bool leading = true;
  for (const char c : mantissa) {
    if (c < '0' || c > '9') continue;
    // Zeros count only after the first other digit: ".05" has 1, "100.00" has 5.
    if (leading && c == '0') continue;
    leading = false;
    ++digits;
  }
  return digits;
}

std::string firstSentence(const std::string& paragraph) {
  for (std::size_t at = paragraph.find('.'); at != std::string::npos;
       at = paragraph.find('.', at + 1)) {
    // A point inside a number, as in "5.66e+14", is followed by a digit and ends nothing.
    if (at + 1 == paragraph.size() || paragraph[at + 1] == ' ') {
      return paragraph.substr(0, at + 1);
    }
  }
  return paragraph;
}

PlotModel plotModel(const Audit& audit, const StoredData& data) {
  PlotModel model;
  model.file = audit.file;
  model.k = audit.k;
  model.n = audit.n;
  const LegacyRun& run = audit.legacy;
  // A stop empties both the points and the figures; a stop in the residual file alone still leaves
  // the figures to be drawn.
  if (run.stopped()) {
    model.pavlexNote = stopNote(run);
    model.figuresNote = stopNote(run) + " and prints no figure";
  } else if (!run.residualStopCode.empty()) {
    model.pavlexNote = "PAVLEX's residual file stops with " + run.residualStopCode;
  } else {
    model.pavlex = legacyPoints(run);
  }
  // exactPoints reads b0 to bk, so it runs only at full rank, k + 1 with the intercept.
  if (audit.exact.fullRank(audit.k)) {
    model.exact = exactPoints(audit.exact, data);
  } else {
    model.exactNote = "no exact fit: X has rank " + std::to_string(audit.exact.rank) +
                      " of " + std::to_string(audit.k + 1);
  }
  if (!run.stopped()) model.figures = figureDigits(audit);
  model.cause = firstCause(audit);
  return model;
}

}  // namespace pavlex::audit
