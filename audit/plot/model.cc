/*
 * Reduces an audit and its verdict to what the picture shows: points, bars and short sentences.
 * plotModel calls the helpers and decides for each part whether it can be shown; where a fit's
 * points are left out, a note gives the reason instead. The exact fit stays in rational numbers
 * until its points are stored as doubles.
 */
#include "audit/plot/model.h"

#include "audit/exact/big_float.h"
#include "audit/verdict/verdict.h"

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

// The double nearest to `value` (by way of 256 bits; GMP's own
// conversion cuts).
double nearestDouble(const mpq_class& value) {
  return mpfr_get_d(BigFloat(value).get(), MPFR_RNDN);
}

// ŷ = b0 + Σ bj xj and y − ŷ of every row, exactly, then rounded.
std::vector<ResidualPoint> exactPoints(const ExactFit& fit,
                                       const ExactData& data) {
  std::vector<ResidualPoint> points;
  for (int i = 0; i < data.n; ++i) {
    // b[0] is the intercept, and b[j] belongs to the column x[j - 1]. With b = (1, 2), x = 3 and y
    // = 6 the fitted value is 7 and the residual -1.
    mpq_class fitted = fit.b[0];
    for (int j = 1; j <= data.k; ++j) fitted += fit.b[j] * data.x[j - 1][i];
    // Subtracted before any rounding: the difference of two rounded numbers that nearly agree
    // would lose most of its digits.
    const mpq_class residual = data.y[i] - fitted;
    points.push_back({nearestDouble(fitted), nearestDouble(residual)});
  }
  return points;
}

std::optional<DigitsBar> barOf(const std::optional<int>& digits, bool wrong) {
  // Without a number of digits there is no bar, whatever `wrong` says.
  if (!digits) return std::nullopt;
  return DigitsBar{*digits, wrong};
}

std::vector<FigureDigits> figureDigits(const Audit& audit) {
  std::vector<FigureDigits> figures;
  for (const FigureAudit& figure : audit.figures) {
    FigureDigits digits;
    digits.label = figure.figure.label;
    // Each count goes with its own verdict: digitsWritten with wrong, digits with
    // wrongAgainstExact.
    digits.written = barOf(figure.digitsWritten, figure.wrong);
    digits.stored = barOf(figure.digits, figure.wrongAgainstExact);
    // A text with an asterisk is not counted, nor is a missing one; printedDigits then stays as it
    // was constructed.
    if (figure.writtenPrinted &&
        figure.writtenPrinted->find('*') == std::string::npos) {
      digits.printedDigits = significantDigitsShown(*figure.writtenPrinted);
    }
    figures.push_back(digits);
  }
  return figures;
}

std::string residualFileSentence(const Audit& audit) {
  // Empty when there is no residual file or its audit has a stop code, as the counts are then not
  // quoted.
  if (!audit.residualFile || !audit.residualFile->stopCode.empty()) return "";
  const ResidualFileAudit& file = *audit.residualFile;
  return std::to_string(file.right) + " of " + std::to_string(file.records) +
         " records print as the exact fit's";
}

}  // namespace

std::string firstSentence(const std::string& paragraph) {
  // A full stop ends the sentence only before a space or at the very end, so the one in "0.25" is
  // passed over. The end is tested first, which keeps the look at the next character inside the
  // text. Without such a stop the whole paragraph is returned.
  for (std::size_t at = paragraph.find('.'); at != std::string::npos;
       at = paragraph.find('.', at + 1)) {
    if (at + 1 == paragraph.size() || paragraph[at + 1] == ' ') {
      return paragraph.substr(0, at + 1);
    }
  }
  return paragraph;
}

PlotModel plotModel(const Audit& audit, const Verdict& verdict) {
  PlotModel model;
  model.file = audit.file;
  model.k = audit.k;
  model.n = audit.n;
  const LegacyRun& run = audit.legacy;
  // A stopped run loses both its points and its figures, so it is tested first and sets both
  // notes. A stop of the residual file alone costs only the points; the figures are still filled
  // in below.
  if (run.stopped()) {
    model.pavlexNote = stopNote(run);
    model.figuresNote = stopNote(run) + " and prints no figure";
  } else if (!run.residualStopCode.empty()) {
    model.pavlexNote =
        "PAVLEX's residual file stops with " + run.residualStopCode;
  } else {
    model.pavlex = legacyPoints(run);
  }
  // X has k + 1 columns with the intercept's: two variables with x2 = 2 x1 + 1 give "rank 2 of 3".
  if (audit.written.fullRank(audit.k)) {
    model.exact = exactPoints(audit.written, audit.writtenValues);
  } else {
    model.exactNote = "no exact fit: X has rank " +
                      std::to_string(audit.written.rank) + " of " +
                      std::to_string(audit.k + 1);
  }
  if (!run.stopped()) model.figures = figureDigits(audit);
  // The first cause the verdict names, or its summary when it names none
  // (every printed digit right), and its remedy.
  model.cause = firstSentence(
      verdict.causes.empty() ? verdict.summary : verdict.causes.front().text);
  // audit.remedy must be set whenever the verdict names a remedy, as it is read here on that word
  // alone.
  if (verdict.remedyNamed) {
    model.remedy = audit.remedy->command + ", then " +
                   interceptFormula(audit.remedy->shift);
  }
  model.residualFile = residualFileSentence(audit);
  // Only the number of warnings is passed on, not their texts.
  model.warnings = static_cast<int>(audit.warnings.size());
  return model;
}

}  // namespace pavlex::audit
