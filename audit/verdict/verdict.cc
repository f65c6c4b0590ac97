/*
 * Turns a finished audit into a verdict: a summary sentence and a list of causes, each with the
 * wrong figures it explains. verdictOf drives it in a fixed order: causes in the shape of the data
 * first, then those of the arithmetic ranked by the digits they cost, then storage, and last a
 * general single-precision cause for what is left. Flag vectors with one entry per audited figure
 * carry what is still open from step to step, so a later cause is judged by what earlier ones
 * left. The texts are completed at the end, once it is known whether the shift cures anything.
 */
#include "audit/verdict/verdict.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "audit/exact/digits_rule.h"
#include "audit/written/data_warnings.h"

namespace pavlex::audit {

namespace {

// A condition number from which single precision (7 digits) keeps fewer
// than 3, the most a field of the report shows of most figures.
constexpr double kIllConditioned = 1e4;
// Centring and scaling gain at least this factor: an offset or a scale.
constexpr double kOffsetGain = 100;
// 1 − R² below this many units of 2^-24 keeps fewer than 3 digits in
// single precision.
constexpr double kResolvedUnits = 1000;
// 2^-24, the unit single precision resolves just below 1.
const double kSingleUnit = std::ldexp(1.0, -24);

// "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The last item is joined by " and " and the earlier ones by commas; a single item gets no
    // separator, and an empty list gives an empty text.
    if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
    text += items[i];
  }
  return text;
}

std::string shortNumber(double value) {
  char text[32];
  // Three significant digits, with an exponent where %g chooses one: 12345 gives "1.23e+04", which
  // fits the buffer easily.
  std::snprintf(text, sizeof text, "%.3g", value);
  return text;
}

std::string rationalText(const mpq_class& value) {
  // A whole number is written in full, however long; a fraction is cut to six significant digits,
  // so a relation shown in the text may be rounded though it holds exactly.
  if (value.get_den() == 1) return value.get_num().get_str();
  return BigFloat(value).significant(6);
}

// A value of the data: all its decimals when it has at most 20 of them
// (as a decimal written in the file has), else 12 significant digits.
std::string dataValueText(const mpq_class& value) {
  constexpr int kMostPlaces = 20;
  // The first power of ten that makes the value whole gives its shortest decimal: 998.1 becomes
  // 9981 at one place. A stored float may need more places than the loop tries: the single nearest
  // 0.1 has denominator 2^27 and needs 27, so it falls through to 12 digits.
  for (int places = 0; places <= kMostPlaces; ++places) {
    const mpq_class scaled = value * powerOfTen(places);
    if (scaled.get_den() != 1) continue;
    std::string digits = mpz_class(abs(scaled.get_num())).get_str();
    if (places > 0) {
      // Leading zeros keep a digit before the point: 0.05 has digits "5" at two places, is padded
      // to "005" and becomes "0.05".
      if (static_cast<int>(digits.size()) <= places) {
        digits.insert(0, static_cast<std::size_t>(places) + 1 - digits.size(),
                      '0');
      }
      digits.insert(digits.size() - static_cast<std::size_t>(places), ".");
    }
    return (sgn(value) < 0 ? "-" : "") + digits;
  }
  return BigFloat(value).significant(12);
}

std::string digitsText(int digits) {
  return std::to_string(digits) + (digits == 1 ? " digit" : " digits");
}

std::string variable(int j) { return "x" + std::to_string(j); }

// "c + a x1 - b x2", the terms after the constant signed.
std::string linearText(const std::string& constant,
                       const std::vector<std::pair<int, std::string>>& terms) {
  std::string text = constant;
  for (const auto& [j, coefficient] : terms) {
    // The sign is read from the text of the coefficient and becomes the operator between terms; a
    // coefficient of 1 is left unwritten. With no constant, "-1" for x1 and "2.5" for x2 give "-x1
    // + 2.5 x2".
    const bool negative = !coefficient.empty() && coefficient[0] == '-';
    const std::string size = negative ? coefficient.substr(1) : coefficient;
    const std::string factor = size == "1" ? "" : size + " ";
    if (text.empty()) {
      text = (negative ? "-" : "") + factor + variable(j);
    } else {
      text += (negative ? " - " : " + ") + factor + variable(j);
    }
  }
  // With neither constant nor terms the right side is zero, as for a column of zeros.
  return text.empty() ? "0" : text;
}

std::string nearRelationText(const NearRelation& relation) {
  std::vector<std::pair<int, std::string>> terms;
  for (const auto& [j, coefficient] : relation.terms) {
    terms.emplace_back(j, shortNumber(coefficient));
  }
  const std::string constant = shortNumber(relation.constant);
  // An empty constant tells linearText to begin with the first term, so no "0 + " is printed.
  return variable(relation.subject) + " = " +
         linearText(constant == "0" ? "" : constant, terms);
}

std::vector<std::string> relationVariables(const NearRelation& relation) {
  std::vector<int> js = {relation.subject};
  for (const auto& term : relation.terms) js.push_back(term.first);
  // The subject may have any index, so the names are sorted to list the variables in the order of
  // the data.
  std::sort(js.begin(), js.end());
  std::vector<std::string> names;
  for (const int j : js) names.push_back(variable(j));
  return names;
}

// The exact dependence c0 + Σ cj xj = 0, solved for its last variable.
struct ExactRelation {
  std::string text;
  std::vector<std::string> variables;
};

std::optional<ExactRelation> exactRelation(const RationalVector& c) {
  int subject = 0;
  // The search starts at 1 because c[0] belongs to the constant column. If no variable has a
  // coefficient there is nothing to solve for, and no relation is returned.
  for (int j = 1; j < static_cast<int>(c.size()); ++j) {
    if (sgn(c[j]) != 0) subject = j;
  }
  if (subject == 0) return std::nullopt;
  std::vector<std::pair<int, std::string>> terms;
  ExactRelation relation;
  for (int j = 1; j < subject; ++j) {
    if (sgn(c[j]) == 0) continue;
    // Dividing by the subject's coefficient and changing sign solves the equation exactly: c =
    // (-5, 2, 1) means -5 + 2 x1 + x2 = 0 and gives "x2 = 5 - 2 x1".
    terms.emplace_back(j, rationalText(-c[j] / c[subject]));
    relation.variables.push_back(variable(j));
  }
  // The subject has the highest index, so adding it last keeps the list in order. A list of one
  // variable means that the column is constant.
  relation.variables.push_back(variable(subject));
  const mpq_class constant = -c[0] / c[subject];
  relation.text =
      variable(subject) + " = " +
      linearText(sgn(constant) == 0 ? "" : rationalText(constant), terms);
  return relation;
}

// The file's columns without x_j: the awk command that writes them, or
// why there is none.
std::string withoutVariable(int j, int k) {
  if (k - 1 < 2)
    return "PAVLEX needs two variables at least, so the data need another one.";
  // Column 2 of the file is y, so x1 is column 1 and a later x_i is column i + 1.
  const auto column = [](int i) { return i == 1 ? 1 : i + 1; };
  std::vector<int> kept;
  for (int i = 1; i <= k; ++i) {
    if (i != j) kept.push_back(column(i));
  }
  // y must stay second in the new file, so the first kept variable goes before it. Leaving out x2
  // of three gives "$1, $2, $4"; leaving out x1 gives "$3, $2, $4", and the old x2 becomes the new
  // x1.
  std::string fields = "$" + std::to_string(kept[0]) + ", $2";
  for (std::size_t i = 1; i < kept.size(); ++i)
    fields += ", $" + std::to_string(kept[i]);
  return "Leave it out with k = " + std::to_string(k - 1) +
         ", e.g. awk '{print " + fields + "}' DATAFILE > NEWFILE.";
}

std::string range(const std::vector<mpq_class>& column) {
  // The iterators are dereferenced at once, so the column must have at least one row.
  const auto [low, high] = std::minmax_element(column.begin(), column.end());
  return dataValueText(*low) + " to " + dataValueText(*high);
}

const FigureAudit* figureOf(const Audit& audit, FigureKind kind, int index) {
  for (const FigureAudit& figure : audit.figures) {
    if (figure.figure.kind == kind && figure.figure.index == index)
      return &figure;
  }
  // No such figure was audited; this happens when the audit holds no figures.
  return nullptr;
}

std::string exactValueText(const std::optional<SignedRoot>& value) {
  return value ? BigFloat(*value).significant(3) : "undefined";
}

double toDouble(const BigFloat& value) {
  return mpfr_get_d(value.get(), MPFR_RNDN);
}

// ---- The summary.

// The data warnings put in doubt what any figure means.
std::string warningsNote(const Audit& audit) {
  return audit.warnings.empty()
             ? ""
             : " The data warnings put the rows themselves in doubt.";
}

// The records of the residual file that print otherwise than the exact
// fit's.
std::string residualFileNote(const Audit& audit) {
  // Nothing is said where the residual file was not audited or where writing it stops, as its
  // counts then describe no complete file.
  if (!audit.residualFile || !audit.residualFile->stopCode.empty()) return "";
  const ResidualFileAudit& file = *audit.residualFile;
  // A record counts as wrong when either of its two fields differs, since `right` asks for both.
  const int wrong = file.records - file.right;
  if (wrong == 0) return "";
  if (wrong == file.records) {
    return " None of the " + std::to_string(file.records) +
           " records of the residual file prints as the exact fit's.";
  }
  return " " + std::to_string(wrong) + " of the " +
         std::to_string(file.records) + " records of the residual file " +
         (wrong == 1 ? "prints" : "print") + " otherwise than the exact fit's.";
}

std::string summaryOf(const Audit& audit, const std::vector<std::string>& wrong,
                      const std::vector<std::string>& byStorage) {
  // The stop is tested first: a stopped run prints no figure, and an empty `wrong` would otherwise
  // be reported as a report that is right throughout.
  if (audit.legacy.stopped()) {
    return "PAVLEX's run stops with " + audit.legacy.stopCode + " (" +
           audit.legacy.stopText + ") and prints no report" +
           (audit.written.fullRank(audit.k)
                ? "; the exact fits show what it should print."
                : ".") +
           warningsNote(audit);
  }
  if (wrong.empty()) {
    std::string text =
        "Every printed digit is right: each figure PAVLEX prints is what the "
        "exact fit "
        "of the data as written prints in the same field.";
    text += residualFileNote(audit);
    if (!audit.warnings.empty()) {
      text +=
          " That holds for the rows as PAVLEX reads them: see the data "
          "warnings.";
    }
    return text;
  }
  // The total counts figures PAVLEX printed, so the sentence compares the wrong ones with the
  // report itself.
  int printed = 0;
  for (const FigureAudit& figure : audit.figures)
    printed += figure.printed ? 1 : 0;
  std::string text =
      std::to_string(wrong.size()) + " of " + std::to_string(printed) +
      " printed figures are wrong (marked *): " + listed(wrong) + ".";
  // These figures are wrong against the file and right against the stored values, so the
  // arithmetic is cleared of them by name.
  if (!byStorage.empty()) {
    text +=
        " Of these, " + listed(byStorage) +
        (byStorage.size() == 1 ? " prints" : " print") +
        " as the exact fit of the stored values does: storing the data, not "
        "PAVLEX's arithmetic, makes " +
        (byStorage.size() == 1 ? "it" : "them") + " wrong.";
  }
  return text + residualFileNote(audit) + warningsNote(audit);
}

// ---- The causes of the data's shape: each holds for the data as written,
// or for the stored values only ("storage-..."), made by rounding them.

void constantY(const Audit& audit, std::vector<Cause>& causes) {
  // The written data are asked first. A column constant as written is constant once stored as
  // well, so the second branch is left with what rounding alone made constant.
  if (audit.writtenFacts.constantY) {
    causes.push_back(
        {"constant-y",
         "y is constant (every row " + dataValueText(audit.writtenValues.y[0]) +
             "): there is nothing to explain, so R, squared R, the t values "
             "and F are undefined (0/0), whatever PAVLEX prints. Check that "
             "column 2 of the file is y."});
  } else if (audit.exactFacts.constantY) {
    // From 2^24 = 16777216 on, singles lie 2 apart, so 16777216.2 and 16777216.4 are both stored
    // as 16777216 and their difference is gone.
    causes.push_back(
        {"storage-constant-y",
         "y is constant only once stored: its values, " +
             range(audit.writtenValues.y) +
             ", differ by less than single precision resolves at their size, "
             "so PAVLEX sees no variation in y. Subtract a common offset from "
             "y "
             "in the file (exactly, in decimals), or use a double-precision "
             "tool."});
  }
}

void constantColumns(const Audit& audit, std::vector<Cause>& causes) {
  for (int j = 1; j <= audit.k; ++j) {
    // Variables are numbered from 1 in the text and from 0 in the columns and flags. The range
    // shown comes from the written values, because the stored ones are all alike.
    const std::vector<mpq_class>& written = audit.writtenValues.x[j - 1];
    if (audit.writtenFacts.constantX[j - 1]) {
      // The loop goes on after a find, so several constant columns give a cause each, with its own
      // command for leaving that column out.
      causes.push_back(
          {"constant-column",
           variable(j) + " is constant (every row " +
               dataValueText(written[0]) +
               "), a multiple of the constant column: X has rank " +
               std::to_string(audit.writtenFacts.rank) +
               " and there is no unique fit. " + withoutVariable(j, audit.k)});
    } else if (audit.exactFacts.constantX[j - 1]) {
      causes.push_back(
          {"storage-constant-column",
           variable(j) + " is constant only once stored: its values, " +
               range(written) +
               ", differ by less than single precision resolves at their "
               "size, so for PAVLEX it is a multiple of the constant column. "
               "Subtract a common offset from " +
               variable(j) +
               " in the file (exactly, in decimals), or use a double-precision "
               "tool."});
    }
  }
}

int constantCount(const DataFacts& facts) {
  return static_cast<int>(
      std::count(facts.constantX.begin(), facts.constantX.end(), true));
}

// A dependence that constant columns do not account for.
bool dependentBeyondConstants(const DataFacts& facts) {
  // Each constant column takes one from the full rank k + 1. With k = 3 and one constant column,
  // rank 3 is accounted for, as 3 + 1 = 4; rank 2 leaves 3 < 4, a further dependence among the
  // others.
  return facts.rank + constantCount(facts) < facts.k + 1;
}

void dependentColumns(const Audit& audit, std::vector<Cause>& causes) {
  const DataFacts& written = audit.writtenFacts;
  const DataFacts& stored = audit.exactFacts;
  const int order = audit.k + 1;
  if (dependentBeyondConstants(written)) {
    // The dependence may be missing, and it may involve a single variable, which only says that
    // this column is constant. The text names a relation when it has two variables or more.
    const std::optional<ExactRelation> relation =
        written.dependence ? exactRelation(*written.dependence) : std::nullopt;
    std::string text = "X has rank " + std::to_string(written.rank) +
                       " of k + 1 = " + std::to_string(order) + ": ";
    text += relation && relation->variables.size() > 1
                ? "exactly " + relation->text + ", so the variables"
                : "the variables";
    text += " are linearly dependent and there is no unique fit. ";
    text += relation && relation->variables.size() > 1
                ? "Drop one of " + listed(relation->variables) + "."
                : "Drop a variable that the others give.";
    causes.push_back({"dependent-columns", text});
  } else if (written.rank == order && dependentBeyondConstants(stored)) {
    // This branch needs full rank as written, so the loss of rank is due to rounding and not to
    // the file.
    const std::optional<ExactRelation> relation =
        stored.dependence ? exactRelation(*stored.dependence) : std::nullopt;
    causes.push_back(
        {"storage-dependent-columns",
         "As written the variables are independent, but the stored values are "
         "exactly "
         "dependent" +
             (relation ? " (" + relation->text + ")" : std::string()) +
             ": rounding to single precision makes X lose rank, and PAVLEX has "
             "no unique "
             "fit. Use a double-precision tool, or write the variables so that "
             "single "
             "precision holds their differences (subtract offsets in the "
             "file)."});
  }
  // A separate test, not an alternative to those above: the file can be dependent, which is named
  // there, while its rounded values are independent. The stored fit then exists but answers to
  // nothing in the file.
  if (written.rank < order && stored.rank == order) {
    causes.push_back({"storage-breaks-dependence",
                      "As written the variables are exactly dependent, so no "
                      "fit is unique; the stored "
                      "values, rounded, are not, so the exact fit of the "
                      "stored values and all PAVLEX "
                      "prints are made by storage alone."});
  }
}

void exactFit(const Audit& audit, std::vector<Cause>& causes) {
  const int order = audit.k + 1;
  // A constant y fits exactly too, for want of anything to fit.
  if (audit.writtenFacts.constantY) return;
  // The written fit decides first. Where it is exact, the stored values may still have residuals,
  // and then a second cause follows the first.
  if (audit.written.exact()) {
    causes.push_back(
        {"exact-fit",
         "The data as written fit exactly: every residual is 0, so the t "
         "values and F are infinite (undefined) and the residual SD is 0. "
         "PAVLEX cannot report such a fit, and what it prints for those "
         "figures is rounding noise; the exact coefficients are the answer."});
    // The stored values need full rank as well, or there would be no unique stored fit whose
    // residual SD and t1 could be quoted.
    if (audit.exact.rank == order && !audit.exact.exact()) {
      const FigureAudit* t1 = figureOf(audit, FigureKind::kSlopeT, 1);
      const FigureAudit* sd = figureOf(audit, FigureKind::kResidualSd, 0);
      causes.push_back({"storage-breaks-exact-fit",
                        "Storing the data in single precision breaks the exact "
                        "fit: the stored values "
                        "have residuals (residual SD " +
                            exactValueText(sd->exact) +
                            ") and finite t values and F (t1 " +
                            exactValueText(t1->exact) +
                            ") that the data as written do not have. Those "
                            "figures of the exact fit "
                            "of the stored values are made by storage."});
    }
  } else if (audit.exact.exact() && audit.written.fullRank(audit.k)) {
    // Reached where the written fit is not exact but has full rank, so the exactness of the stored
    // fit comes from rounding.
    causes.push_back(
        {"storage-makes-exact-fit",
         "The stored values fit exactly, though the data as written do not: "
         "rounding them to single precision hides the residuals, so the t "
         "values and F of the stored values are undefined. Use a "
         "double-precision tool."});
  }
}

// ---- The causes of lost digits in PAVLEX's arithmetic, with what they
// cost, in digits, to order them by.

struct RankedCause {
  // Costs share one scale, decimal digits lost, so that causes measured by a condition number and
  // by 1 - squared R can be sorted together.
  double cost;
  Cause cause;
};

void nearExactFit(const Audit& audit, std::vector<RankedCause>& causes) {
  const std::optional<mpq_class>& unexplained = audit.unexplained.written;
  // Without a written fit, or with 1 - squared R exactly 0, there is nothing to measure; the
  // logarithms below need a positive value.
  if (!unexplained || sgn(*unexplained) == 0) return;
  // Measured in units of 2^-24. A 1 - squared R of 6e-6 is about 100.7 units, so two digits are
  // kept and the cost is about 5.
  const double units = unexplained->get_d() / kSingleUnit;
  if (units >= kResolvedUnits) return;
  // Below 10 units not one digit is certain. Setting 0 here also keeps the logarithm of a value
  // under 1 from giving a negative count.
  const int kept =
      units < 10 ? 0 : static_cast<int>(std::floor(std::log10(units)));
  std::string text =
      "A near-exact fit: 1 - squared R is " +
      shortNumber(unexplained->get_d()) +
      ", of which single precision, which holds squared R to about " +
      shortNumber(kSingleUnit) + ", keeps " +
      (kept == 0 ? std::string("no digit")
                 : "only " + std::to_string(kept) +
                       (kept == 1 ? " digit" : " digits")) +
      ": the residuals are lost in rounding, and the figures made from "
      "them (the t values, F, the residual SD) with them.";
  const FigureAudit* rSquared = figureOf(audit, FigureKind::kRSquared, 0);
  // The contrast is drawn from PAVLEX's own values where it has them. Otherwise, as after a stop,
  // the stored fit is set against the written one to show the same loss.
  if (rSquared && rSquared->digitsWritten && audit.unexplained.digitsWritten) {
    text += " PAVLEX's squared R is right to " +
            digitsText(*rSquared->digitsWritten) + ", its 1 - squared R to " +
            digitsText(*audit.unexplained.digitsWritten) + ".";
  } else if (rSquared && rSquared->exact && rSquared->written &&
             audit.unexplained.exact) {
    // Squared R and 1 - squared R carry the same absolute error, but the second is far smaller, so
    // it has far fewer right digits.
    const int unexplainedDigits =
        rightDigits(SignedRoot::ofRational(*audit.unexplained.exact),
                    SignedRoot::ofRational(*unexplained));
    text += " The exact fit of the stored values has squared R right to " +
            digitsText(rightDigits(*rSquared->exact, *rSquared->written)) +
            ", 1 - squared R to " + digitsText(unexplainedDigits) + ".";
  }
  text +=
      " Centring or scaling does not help here: a double-precision tool is "
      "needed.";
  // Fewer units cost more: one unit costs 7 digits. Just under the limit of 1000 the cost is a
  // little over 4, which is also the least that collinearity can cost.
  causes.push_back({7 - std::log10(units), {"near-exact-fit", text}});
}

void collinearity(const Audit& audit, std::vector<RankedCause>& causes) {
  // The stored values are judged, since they are what PAVLEX's arithmetic works on.
  const DataFacts& facts = audit.exactFacts;
  if (!facts.correlation) return;
  const double condition = toDouble(*facts.correlation);
  // The correlation matrix is already centred and scaled, so a large condition number here cannot
  // come from an offset or from units and is left to the variables themselves.
  if (condition < kIllConditioned) return;
  std::string text =
      "Collinear variables: the correlation matrix of the x's has condition "
      "number " +
      conditionText(facts.correlation);
  std::string remedy =
      " Centring does not help: drop a variable, or combine them into one.";
  // A known relation turns the general advice into a choice among its variables; without one the
  // text ends at the condition number.
  if (facts.nearRelation) {
    const std::vector<std::string> names =
        relationVariables(*facts.nearRelation);
    text += ", so nearly " + nearRelationText(*facts.nearRelation) +
            " (from its smallest eigenvector).";
    remedy = " Centring does not help: drop one of " + listed(names) +
             ", or combine them into one.";
  } else {
    text += ".";
  }
  // A condition number of 1e6 counts as 6 digits lost.
  causes.push_back({std::log10(condition), {"collinearity", text + remedy}});
}

// What the offsets of the columns cost: the x's, when centring and
// scaling them gains much on X'X; y, when its raw sum of squares far
// exceeds its centred one. Each is the condition it makes, or none.
struct Offsets {
  std::optional<double> x;  // cond(X'X) over the correlation matrix's
  std::optional<double> y;  // y'y over Σ(y − ȳ)²
};

Offsets offsetsOf(const Audit& audit) {
  const DataFacts& facts = audit.exactFacts;
  Offsets offsets;
  if (audit.exact.condition && facts.correlation) {
    const double raw = toDouble(*audit.exact.condition);
    const double scaled = toDouble(*facts.correlation);
    // Two tests: the raw matrix must be bad, and centring with scaling must help much. Raw 1e9
    // against 1e2 gives an offset of 1e7; raw 1e9 against 5e7 gains a factor of 20, so it is left
    // to collinearity.
    if (raw >= kIllConditioned && raw >= kOffsetGain * scaled)
      offsets.x = raw / scaled;
  }
  // y is considered only where the stored values have a unique fit whose digits an offset could
  // spoil.
  if (facts.yOffset && audit.exact.fullRank(audit.k)) {
    const double y = toDouble(*facts.yOffset);
    // Values with mean 1000 and standard deviation 1 have a raw sum of squares about 1e6 times the
    // centred one, well above the limit.
    if (y >= kIllConditioned) offsets.y = y;
  }
  return offsets;
}

// The remedy worked out: the command, the formula for b0 and what the
// audit of the shifted file gives.
std::string shiftText(const ShiftRemedy& remedy) {
  // Called when the shift cures something. The remedy is then present and its run did not stop, so
  // its lists of figures describe a printed report.
  std::string text =
      " Shift the columns by round constants, exactly in decimals, "
      "with the command of the remedy: it writes " +
      shiftedColumns(remedy.shift) + " into " + remedy.file +
      ". The slopes stay; for the data as written, " +
      interceptFormula(remedy.shift) +
      ", b0' being the b0 of the "
      "shifted file.";
  // Curing one figure is enough to get here, so others may still be wrong and are then named with
  // their count.
  if (remedy.wrong.empty()) {
    text += " On the shifted file every figure PAVLEX prints is right";
    text += remedy.leastDigits
                ? ", each to " + digitsText(*remedy.leastDigits) +
                      (*remedy.leastDigits < 17 ? " or more." : ".")
                : ".";
  } else {
    text += " On the shifted file " + std::to_string(remedy.wrong.size()) +
            " of " + std::to_string(remedy.printed) + " printed figures " +
            (remedy.wrong.size() == 1 ? "is" : "are") +
            " still wrong: " + listed(remedy.wrong) + ".";
  }
  // b0 is the one coefficient that has to be worked back by the formula, so the reader is told
  // what it gives when PAVLEX's values are put in.
  text +=
      " With its values to 9 digits (as its audit shows them) the formula "
      "gives b0 " +
      remedy.b0FromValuesPrinted +
      (remedy.b0FromValuesPrinted == remedy.b0Printed
           ? ", as the exact fit prints it"
           : ", where the exact fit prints " + remedy.b0Printed) +
      ".";
  // The report's rounded fields can lose what the values keep, as b0 comes from a difference of
  // large terms. The warning is left out when they give the same print or when nothing was worked
  // out from them.
  if (!remedy.b0FromFieldsPrinted.empty() &&
      remedy.b0FromFieldsPrinted != remedy.b0Printed) {
    text += " Its report's fields are too short for it: they give " +
            remedy.b0FromFieldsPrinted + ".";
  }
  return text;
}

// What to do about an offset: the shift, when it cures a figure; else
// what the shift would give, or the plain advice where none is worked out.
std::string remedySentences(const Audit& audit, bool cured) {
  // `cured` implies that audit.remedy is set; the two cases after it tell a shift never worked out
  // from one that was tried and failed.
  if (cured) return shiftText(*audit.remedy);
  if (!audit.remedy) {
    return " Centre the variables (subtract each column's mean, exactly, in "
           "the file) "
           "and scale them to similar sizes before running PAVLEX, or use a "
           "double-precision tool.";
  }
  const ShiftRemedy& remedy = *audit.remedy;
  // Without a stop, the shift was tried and gets none of the figures right that this cause could
  // claim.
  const std::string outcome =
      remedy.stopCode.empty() ? "the same figures stay wrong"
                              : "PAVLEX's run stops with " + remedy.stopCode +
                                    " (" + remedy.stopText + ")";
  return " Shifting the columns by round constants (" +
         shiftedColumns(remedy.shift) +
         ") does not cure it: on the shifted file " + outcome +
         ". A double-precision tool is needed.";
}

void offsetOrScale(const Audit& audit, std::vector<RankedCause>& causes) {
  const Offsets offsets = offsetsOf(audit);
  if (!offsets.x && !offsets.y) return;
  const DataFacts& facts = audit.exactFacts;
  std::string text;
  if (offsets.x) {
    text = "An offset or unequal scales: X'X has condition number " +
           conditionText(audit.exact.condition) +
           ", but the x's centred give it " + conditionText(facts.centred) +
           ", and centred and scaled (their correlation "
           "matrix) " +
           conditionText(facts.correlation) + ".";
  }
  if (offsets.y) {
    // The opening depends on whether the x's were named before, so that the paragraph reads on
    // from either beginning.
    text += std::string(text.empty() ? "An offset in y: "
                                     : " And y has an offset: ") +
            "its raw sum of squares is " + shortNumber(*offsets.y) +
            " times its sum of squares about its mean.";
  }
  text += " PAVLEX's raw single-precision sums lose what an offset hides.";
  // The larger of the two losses counts, not their product: 1e7 for x and 1e6 for y cost 7 digits.
  // A missing one counts as 1, whose logarithm is 0.
  const double cost = std::max(offsets.x.value_or(1), offsets.y.value_or(1));
  // The advice is not added yet: it depends on whether the shift cures a figure, which verdictOf
  // knows only after sharing out the figures.
  causes.push_back({std::log10(cost), {"offset-or-scale", text, {}}});
}

// `cured`: the remedy's shifted file prints every figure right.
void changedByStorage(const Audit& audit, bool cured,
                      std::vector<Cause>& causes) {
  std::vector<std::string> changed;
  for (const FigureAudit& figure : audit.figures) {
    // A figure undefined in either fit is passed over, as there are no two values to compare. The
    // storage causes of the data's shape speak of constant y and exact fits.
    if (figure.changedByStorage && figure.exact && figure.written) {
      changed.push_back(figure.figure.label);
    }
  }
  if (changed.empty()) return;
  // The advice differs with `cured`. The shifted file may be recommended for these figures only if
  // it leaves none wrong.
  causes.push_back(
      {"storage-changes-figures",
       "Storing the data in single precision alone changes how " +
           listed(changed) + (changed.size() == 1 ? " prints" : " print") +
           ", in the exact fits of the stored values and of the data as "
           "written: the "
           "stored values differ from the file's decimals by up to " +
           shortNumber(audit.storageError) +
           " of themselves, and these figures magnify that. No arithmetic on "
           "the stored "
           "values gets them back; " +
           (cured ? std::string(
                        "the shifted file of the remedy, whose smaller values "
                        "single precision holds more closely, does.")
                  : std::string(
                        "a double-precision tool reading the file does."))});
}

// `others`: causes of the arithmetic are named before, which leave these
// figures unexplained.
void singlePrecision(const Audit& audit, const std::vector<bool>& left,
                     bool others, std::vector<Cause>& causes) {
  std::vector<int> rightTo;
  for (std::size_t f = 0; f < audit.figures.size(); ++f) {
    const FigureAudit& figure = audit.figures[f];
    // Figures without a digit count, such as undefined ones, are left out of the minimum below.
    if (left[f] && figure.digitsWritten)
      rightTo.push_back(*figure.digitsWritten);
  }
  std::string text =
      audit.legacy.stopped()
          ? "Its single-precision raw sums cannot carry these data"
          : "PAVLEX's single-precision arithmetic loses these digits";
  text += " (condition number of X'X " + conditionText(audit.exact.condition) +
          (others ? "), beyond what the causes above explain."
                  : "), though the data show no offset, collinearity or "
                    "near-exact fit.");
  // With no counts at all the least is 0, which leads to the advice to use another tool and not to
  // the remark on rounding boundaries.
  const int least =
      rightTo.empty() ? 0 : *std::min_element(rightTo.begin(), rightTo.end());
  // A value can be nearly right and still print wrong: 1.4151 and 1.4149 differ by little, yet to
  // three digits they print 1.42 and 1.41.
  if (!audit.legacy.stopped() && least >= 3) {
    text += " The wrong figures are right to " + std::to_string(least) +
            " digits or more: their exact values lie near a rounding boundary "
            "of the field, and PAVLEX's last bits fall on its other side.";
  } else {
    text += " A double-precision tool is needed.";
  }
  causes.push_back({"single-precision", text, {}});
}

}  // namespace

// An absent condition number is written as "none", as for a matrix that has no inverse.
std::string conditionText(const std::optional<BigFloat>& condition) {
  return condition ? condition->significant(3) : "none";
}

namespace {

// The figures a cause explains when they are wrong, by its identifier.
bool explains(const std::string& id, const Figure& figure) {
  // The identifiers must match those given where the causes are made. An identifier not listed
  // here falls through to the last line and explains any wrong figure, so a new cause with a
  // narrower reach needs its own case.
  const FigureKind kind = figure.kind;
  if (id == "constant-y" || id == "storage-constant-y") {
    // With constant y the fit is still defined: b0 is the constant, the slopes are 0 and so is the
    // residual SD. The other figures become 0/0.
    return kind != FigureKind::kCoefficient && kind != FigureKind::kResidualSd;
  }
  if (id == "exact-fit" || id == "storage-breaks-exact-fit" ||
      id == "storage-makes-exact-fit") {
    // These are the figures made from the residuals; the coefficients and squared R stay defined
    // in an exact fit.
    return kind == FigureKind::kSlopeT || kind == FigureKind::kResidualSd ||
           kind == FigureKind::kF;
  }
  // Squared R and R are included, because their last digits carry the small remainder; the
  // coefficients do not depend on it.
  if (id == "near-exact-fit") return kind != FigureKind::kCoefficient;
  return id != "zero-determinant";
}

// The wrong figures the cause explains among the open ones, given to it
// and marked explained.
void explainFigures(const Audit& audit, Cause& cause,
                    std::vector<bool>& explained,
                    const std::vector<bool>& open) {
  for (std::size_t f = 0; f < audit.figures.size(); ++f) {
    const FigureAudit& figure = audit.figures[f];
    // Three conditions must hold: the figure is wrong, the caller has left it open, and the kind
    // of cause fits it. A figure that prints right is not claimed even if its flag is open.
    if (!figure.wrong || !open[f] || !explains(cause.id, figure.figure))
      continue;
    cause.figures.push_back(figure.figure.name);
    // Flags are set and not cleared, so one vector can gather the work of several causes.
    explained[f] = true;
  }
}

// The cause's text ended with the figures it explains.
void nameFigures(const Audit& audit, Cause& cause) {
  std::vector<std::string> labels;
  for (const FigureAudit& figure : audit.figures) {
    // The cause holds names, while the text needs labels. Going through the audit's figures also
    // puts them in the order of the report.
    if (std::find(cause.figures.begin(), cause.figures.end(),
                  figure.figure.name) != cause.figures.end()) {
      labels.push_back(figure.figure.label);
    }
  }
  if (labels.empty()) return;
  cause.text +=
      std::string(labels.size() == 1 ? " The wrong figure it explains: "
                                     : " The wrong figures it explains: ") +
      listed(labels) + ".";
}

// The figure prints right on the shifted file of the remedy.
bool curedByShift(const ShiftRemedy& remedy, const FigureAudit& figure) {
  // A run that stops prints nothing, so its empty list of wrong figures must not be taken for a
  // cure.
  if (!remedy.stopCode.empty()) return false;
  // remedy.wrong holds labels, not names, so the label is compared.
  return std::find(remedy.wrong.begin(), remedy.wrong.end(),
                   figure.figure.label) == remedy.wrong.end();
}

}  // namespace

Verdict verdictOf(const Audit& audit) {
  std::vector<std::string> wrong;
  std::vector<std::string> byStorage;
  for (const FigureAudit& figure : audit.figures) {
    if (!figure.wrong) continue;
    wrong.push_back(figure.figure.label);
    // Wrong against the written fit but not against the stored one: the arithmetic reproduced what
    // storage left it.
    if (!figure.wrongAgainstExact) byStorage.push_back(figure.figure.label);
  }
  Verdict verdict;
  verdict.summary = summaryOf(audit, wrong, byStorage);

  // The shape of the data explains the figures it leaves undefined or
  // makes noise; what is left wrong, PAVLEX's arithmetic or storage.
  std::vector<Cause>& causes = verdict.causes;
  // The shape comes before the arithmetic, since a figure that is undefined, or noise, by the
  // nature of the data says nothing about lost digits. All four add straight to the verdict's
  // list.
  constantY(audit, causes);
  constantColumns(audit, causes);
  dependentColumns(audit, causes);
  exactFit(audit, causes);
  // Noted before other causes join the list; later it keeps a stopped run from being put down to
  // storage or plain precision when its shape already explains it.
  const bool shaped = !causes.empty();
  const std::vector<bool> all(audit.figures.size(), true);
  std::vector<bool> byShape(audit.figures.size(), false);
  // Each shape cause sees the whole report, so two of them may claim the same figure; byShape
  // gathers their union.
  for (Cause& cause : causes) explainFigures(audit, cause, byShape, all);

  const bool trouble = audit.legacy.stopped() || !wrong.empty();
  // With no wrong figure and no stop, the verdict ends with the shape causes. None of them has
  // figures to name, as explainFigures takes wrong ones alone.
  if (!trouble) return verdict;
  std::vector<bool> arithmetic(audit.figures.size(), false);
  for (std::size_t f = 0; f < audit.figures.size(); ++f) {
    // Differences from the stored fit are what the arithmetic can answer for; what storage changed
    // is judged separately below.
    arithmetic[f] = audit.figures[f].wrongAgainstExact && !byShape[f];
  }
  std::vector<RankedCause> ranked;
  nearExactFit(audit, ranked);
  collinearity(audit, ranked);
  offsetOrScale(audit, ranked);
  // The costliest cause chooses first. The sort is stable, so at equal cost the order of the three
  // calls above decides.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const RankedCause& a, const RankedCause& b) {
                     return a.cost > b.cost;
                   });
  // A cause of the arithmetic is named for the wrong figures that the
  // shape leaves unexplained, or for a run that stops. Each explains what
  // the ones before it leave; the offset, when its remedy is worked out,
  // only the figures the shifted file gets right.
  std::vector<bool> explained = byShape;
  bool anyRanked = false;
  bool cured = false;
  // Tries a cause on the open figures and tells whether it is to be named. Its figures go to a
  // vector of its own first and are then merged into `explained`, where the next cause finds them
  // taken.
  const auto name = [&](RankedCause& cause, const std::vector<bool>& open) {
    std::vector<bool> mine(audit.figures.size(), false);
    explainFigures(audit, cause.cause, mine, open);
    // A cause without figures is dropped, unless the run stopped: then there are no printed
    // figures to claim, and the cause stands for the stop itself.
    if (!audit.legacy.stopped() && cause.cause.figures.empty()) return false;
    for (std::size_t f = 0; f < mine.size(); ++f)
      explained[f] = explained[f] || mine[f];
    anyRanked = true;
    return true;
  };
  std::vector<bool> named(ranked.size(), false);
  for (std::size_t c = 0; c < ranked.size(); ++c) {
    std::vector<bool> open(audit.figures.size(), false);
    const bool shift = ranked[c].cause.id == "offset-or-scale" && audit.remedy;
    for (std::size_t f = 0; f < open.size(); ++f) {
      // Say an offset costs 7 and collinearity 5: the offset goes first but takes just the figures
      // its shift gets right, and the others stay open for collinearity.
      open[f] = arithmetic[f] && !explained[f] &&
                (!shift || curedByShift(*audit.remedy, audit.figures[f]));
    }
    named[c] = name(ranked[c], open);
    // A shift cures a figure it gets right, or a run that then no longer
    // stops.
    const bool stopsNoMore =
        audit.legacy.stopped() && shift && audit.remedy->stopCode.empty();
    // Once set it stays set. It needs the offset cause to be named and to hold a figure, or a
    // stopped run whose shifted file runs through.
    cured = cured || (shift && named[c] &&
                      (!ranked[c].cause.figures.empty() || stopsNoMore));
  }
  // An offset that its shift does not cure still explains what nothing
  // else does.
  for (std::size_t c = 0; c < ranked.size(); ++c) {
    // This pass must wait until the first has ended, so that cheaper causes have had their chance
    // at the figures the shift does not cure. The limit to cured figures is dropped here.
    if (named[c] || ranked[c].cause.id != "offset-or-scale") continue;
    std::vector<bool> open(audit.figures.size(), false);
    for (std::size_t f = 0; f < open.size(); ++f)
      open[f] = arithmetic[f] && !explained[f];
    named[c] = name(ranked[c], open);
  }
  // Adding the causes after both passes keeps them in the order of cost, even where the offset was
  // named late.
  for (std::size_t c = 0; c < ranked.size(); ++c) {
    if (!named[c]) continue;
    Cause& cause = ranked[c].cause;
    // `cured` is final by now, so the advice agrees with the figures the offset was given.
    if (cause.id == "offset-or-scale")
      cause.text += remedySentences(audit, cured);
    causes.push_back(std::move(cause));
  }
  // The remedy is read only after `cured` is found true, which guarantees that there is one.
  // Storage may point to the shifted file only when no figure on it is wrong.
  const bool wholeCure = cured && audit.remedy->wrong.empty();
  std::vector<Cause> storage;
  changedByStorage(audit, wholeCure, storage);
  // Storage is named for the wrong figures it changes that the shape
  // leaves unexplained, or for a run that stops.
  for (Cause& cause : storage) {
    std::vector<bool> changed(audit.figures.size(), false);
    for (std::size_t f = 0; f < changed.size(); ++f) {
      // Figures already explained by the arithmetic stay open here, so one that suffers from both
      // is listed under both.
      changed[f] = audit.figures[f].changedByStorage && !byShape[f];
    }
    explainFigures(audit, cause, explained, changed);
    // After a stop no figure can be claimed, so storage is named without any, but not where the
    // shape of the data gives a reason already.
    if (!cause.figures.empty() || (audit.legacy.stopped() && !shaped)) {
      causes.push_back(std::move(cause));
    }
  }
  std::vector<bool> left(audit.figures.size(), false);
  bool anyLeft = false;
  for (std::size_t f = 0; f < left.size(); ++f) {
    // Computed after storage has been heard, so a figure explained by storage is not left over for
    // the general cause.
    left[f] = arithmetic[f] && !explained[f];
    anyLeft = anyLeft || left[f];
  }
  // The general cause is for figures nobody claimed, or for a stop with neither a ranked nor a
  // shape cause. A storage cause alone does not prevent it.
  if (anyLeft || (audit.legacy.stopped() && !anyRanked && !shaped)) {
    std::vector<Cause> single;
    // anyRanked changes the wording: either the loss goes beyond the causes named above, or the
    // data show none of the usual ones.
    singlePrecision(audit, left, anyRanked, single);
    for (Cause& cause : single) {
      explainFigures(audit, cause, explained, left);
      causes.push_back(std::move(cause));
    }
  }
  verdict.remedyNamed = cured;
  // The figures are named last, after the advice was added, so the list closes each text.
  for (Cause& cause : causes) nameFigures(audit, cause);
  if (audit.legacy.zeroDeterminantMessages > 0) {
    // Added after the naming because it explains no figure: it accounts for a message in the
    // output, not for a wrong value. One entry is made however often the message came.
    causes.push_back(
        {"zero-determinant",
         "PAVLEX also writes UNFORTUNATELY: ZERO DETERMINANT! before its "
         "report: the product of its pivots underflows in single precision.",
         {}});
  }
  return verdict;
}

}  // namespace pavlex::audit
