/*
 * Chooses the paragraphs that tell the user what the audit found. The path splits three ways: a
 * run that stopped, data whose variables are linearly dependent, and a completed run whose figures
 * are sorted into right, wrong and undefined. Each branch appends to one list in reading order,
 * and the sentences on condition number and remedy are shared between branches.
 */
#include "audit/verdict.h"

namespace pavlex::audit {

namespace {

constexpr const char* kRemedy =
    "Centre the variables (subtract each column's mean) or scale them to "
    "similar sizes before running PAVLEX, or use a double-precision tool.";

// "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The separator goes before each item but the first, with "and" only before the last: three
    // items read "a, b and c".
    if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
    text += items[i];
  }
  return text;
}

std::string rankParagraph(const Audit& audit) {
  return "X has rank " + std::to_string(audit.exact.rank) + ", not k + 1 = " +
         std::to_string(audit.k + 1) +
         ": the variables are linearly dependent (one is a combination of "
         "the others and the constant), so there is no unique least-squares "
         "solution. Drop such a variable.";
}

bool exactFitOfData(const Audit& audit) {
  // The sum of squares is exact, so comparing it with 0 needs no tolerance. Without a sum the
  // answer is no.
  return audit.exact.ssResidual && sgn(*audit.exact.ssResidual) == 0;
}

std::string conditionSentence(const Audit& audit) {
  return "(condition number of X'X " + conditionText(audit) + ")";
}

void stoppedRun(const Audit& audit, std::vector<std::string>& paragraphs) {
  const bool fullRank = audit.exact.fullRank(audit.k);
  paragraphs.push_back(
      "PAVLEX's run stops with " + audit.legacy.stopCode + " (" +
      audit.legacy.stopText + ") and prints no report" +
      (fullRank ? "; the exact column shows what it should print." : "."));
  // The causes are tried from the most specific to the most general. Precision is blamed only once
  // dependence and an exact fit are ruled out.
  if (!fullRank) {
    paragraphs.push_back(rankParagraph(audit));
  } else if (exactFitOfData(audit)) {
    paragraphs.push_back(
        "The data fit exactly: every exact residual is 0, so the t values "
        "and F are undefined. PAVLEX cannot report such a fit.");
  } else {
    paragraphs.push_back("Its single-precision raw sums cannot carry these data " +
                         conditionSentence(audit) + ". " + kRemedy);
  }
}

void completedRun(const Audit& audit, std::vector<std::string>& paragraphs) {
  std::vector<std::string> wrong;
  std::vector<std::string> undefined;
  int printedCount = 0;
  for (const FigureAudit& figure : audit.figures) {
    // Figures that were not printed stay out of the count, so "2 of 12" means 2 of 12 printed
    // ones.
    if (!figure.printed) continue;
    ++printedCount;
    // Without an exact value there is nothing to be wrong against, so these figures are listed
    // apart and not counted as wrong.
    if (!figure.exact) {
      undefined.push_back(figure.figure.label);
    } else if (figure.printedWrong()) {
      wrong.push_back(figure.figure.label);
    }
  }
  if (wrong.empty() && undefined.empty()) {
    paragraphs.push_back(
        "Every printed digit is right: each figure PAVLEX prints is what the "
        "exact value prints in the same field.");
  }
  if (!wrong.empty()) {
    paragraphs.push_back(std::to_string(wrong.size()) + " of " +
                         std::to_string(printedCount) +
                         " printed figures are wrong (marked *): " + listed(wrong) +
                         ".");
    paragraphs.push_back("PAVLEX's single-precision raw sums lose these digits " +
                         conditionSentence(audit) + ". " + kRemedy);
  }
  // This is no alternative to the paragraphs on wrong figures: one run can have both. verdict
  // sends only data of full rank here, so the text need not mention dependence.
  if (!undefined.empty()) {
    paragraphs.push_back(
        listed(undefined) +
        (undefined.size() == 1 ? " has" : " have") +
        " no exact value: every exact residual is 0 (the data fit exactly), "
        "so what PAVLEX prints there is rounding noise.");
  }
  if (audit.legacy.zeroDeterminantMessages > 0) {
    paragraphs.push_back(
        "PAVLEX also writes UNFORTUNATELY: ZERO DETERMINANT! before its "
        "report: the product of its pivots underflows in single precision.");
  }
}

}  // namespace

std::string conditionText(const Audit& audit) {
  return audit.exact.condition ? audit.exact.condition->significant(3) : "none";
}

std::vector<std::string> verdict(const Audit& audit) {
  std::vector<std::string> paragraphs;
  // The stop is tested first because such a run printed no figures to judge; stoppedRun looks at
  // the rank itself.
  if (audit.legacy.stopped()) {
    stoppedRun(audit, paragraphs);
  } else if (!audit.exact.fullRank(audit.k)) {
    // With dependent variables the figures are not compared one by one, as there is no unique
    // solution to hold them against.
    paragraphs.push_back(rankParagraph(audit) +
                         " PAVLEX's figures mean nothing here.");
  } else {
    completedRun(audit, paragraphs);
  }
  return paragraphs;
}

}  // namespace pavlex::audit
