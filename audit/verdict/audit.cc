/*
 * Sets three results side by side: PAVLEX's run, the exact fit of the single-precision values it
 * stored, and the exact fit of the data as written. The gap between the two exact fits is the loss
 * by storage, and the gap between the run and the stored fit is the loss by arithmetic.
 * compareRuns fills the audit step by step, later steps reading what earlier ones put there. The
 * check of the residual records is made separately from a finished audit.
 */
#include "audit/verdict/audit.h"

#include <algorithm>
#include <cmath>

#include "audit/exact/digits_rule.h"
#include "audit/exact/exact_field.h"

namespace pavlex::audit {

namespace {

// Widening a float to double and turning that into a rational are both exact, so no new rounding
// enters: 0.1f becomes 13421773/134217728.
SignedRoot singleValue(float value) {
  return SignedRoot::ofRational(mpq_class(static_cast<double>(value)));
}

// Whether a value prints otherwise than a fit's value in the field; an
// undefined figure prints otherwise than any value.
bool printsOtherwise(const FieldDescriptor& field,
                     const std::optional<SignedRoot>& value,
                     const std::optional<SignedRoot>& fit) {
  // Two undefined values count as alike; one undefined against one defined does not.
  if (!value || !fit) return value.has_value() != fit.has_value();
  return !printsAlike(field, *value, *fit);
}

// The index f must mean the same figure in the run and in both fits, so the three lists have to
// follow the order of reportFigures.
FigureAudit figureAudit(const Figure& figure, const LegacyRun& legacy,
                        std::size_t f, const ExactFit& exact,
                        const ExactFit& written) {
  FigureAudit audit;
  audit.figure = figure;
  audit.exact = exact.figures[f];
  audit.written = written.figures[f];
  std::optional<SignedRoot> legacyValue;
  // A stopped run leaves the printed text, the value and all that is derived from them unset; the
  // exact columns are filled regardless.
  if (!legacy.stopped()) {
    audit.printed = trimmed(legacy.figures[f].field);
    audit.legacy = legacy.figures[f].value;
    legacyValue = singleValue(*audit.legacy);
  }
  if (audit.exact)
    audit.exactPrinted = trimmed(exactField(figure.field, *audit.exact));
  if (audit.written) {
    audit.writtenPrinted = trimmed(exactField(figure.field, *audit.written));
  }
  if (legacyValue && audit.exact)
    audit.digits = rightDigits(*legacyValue, *audit.exact);
  if (legacyValue && audit.written) {
    audit.digitsWritten = rightDigits(*legacyValue, *audit.written);
  }
  audit.storageLoss = lostDigits(audit.exact, audit.written);
  if (legacyValue) {
    audit.arithmeticLoss = lostDigits(legacyValue, audit.exact);
    // A figure is wrong when it differs from the fit of the data as written, so storage alone can
    // make it wrong. The next flag leaves storage out by comparing with the fit of the stored
    // values.
    audit.wrong = printsOtherwise(figure.field, legacyValue, audit.written);
    audit.wrongAgainstExact =
        printsOtherwise(figure.field, legacyValue, audit.exact);
  }
  audit.changedByStorage =
      printsOtherwise(figure.field, audit.exact, audit.written);
  // A figure can be wrong with no written value, when PAVLEX prints something undefined; then
  // there is no digit to point at.
  if (audit.wrong && audit.written) {
    // The fields go in untrimmed, because differingDigit compares position by position and needs
    // equal lengths.
    audit.differingDigit = differingDigit(
        legacy.figures[f].field, exactField(figure.field, *audit.written));
  }
  return audit;
}

Unexplained unexplainedOf(const Audit& audit) {
  Unexplained result;
  result.exact = audit.exact.unexplained();
  result.written = audit.written.unexplained();
  for (const FigureAudit& figure : audit.figures) {
    if (figure.figure.kind == FigureKind::kRSquared && figure.legacy) {
      // The subtraction is done in rationals and adds no rounding of its own: an R squared of 0.75
      // gives exactly 1/4. After a stopped run the value stays unset.
      result.legacy = 1 - mpq_class(static_cast<double>(*figure.legacy));
    }
  }
  if (result.legacy && result.written) {
    result.digitsWritten = rightDigits(SignedRoot::ofRational(*result.legacy),
                                       SignedRoot::ofRational(*result.written));
  }
  return result;
}

double largestRelativeDifference(const std::vector<mpq_class>& stored,
                                 const std::vector<mpq_class>& written) {
  double largest = 0;
  for (std::size_t i = 0; i < stored.size() && i < written.size(); ++i) {
    // A relative difference from 0 does not exist, so such values are passed over.
    if (sgn(written[i]) == 0) continue;
    // Only the finished quotient becomes a double. For 0.1 stored in single precision it is about
    // 1.5e-8.
    const mpq_class difference = abs(stored[i] - written[i]) / abs(written[i]);
    largest = std::max(largest, difference.get_d());
  }
  return largest;
}

double storageErrorOf(const ExactData& stored, const ExactData& written) {
  double largest = largestRelativeDifference(stored.y, written.y);
  for (int j = 0; j < stored.k; ++j) {
    largest =
        std::max(largest, largestRelativeDifference(stored.x[j], written.x[j]));
  }
  return largest;
}

// Each record against the exact fitted value b0 + Σ bj xj and residual
// of its row.
ResidualFileAudit residualFileAudit(const LegacyRun& legacy,
                                    const ExactData& data,
                                    const ExactFit& fit) {
  ResidualFileAudit result;
  if (!legacy.residualStopCode.empty()) {
    // If the writing of residuals stopped, the result carries the code alone and no record is
    // compared.
    result.stopCode = legacy.residualStopCode;
    return result;
  }
  std::vector<ResidualRecord> wrong;
  for (std::size_t i = 0; i < legacy.residuals.size(); ++i) {
    const LegacyResidual& record = legacy.residuals[i];
    mpq_class fitted = fit.b[0];
    // b[0] is the constant, so coefficient j goes with column j - 1. The fit must have all k + 1
    // coefficients, which residualFileOf makes sure of by asking for full rank.
    for (int j = 1; j <= data.k; ++j) fitted += fit.b[j] * data.x[j - 1][i];
    const SignedRoot exactFitted = SignedRoot::ofRational(fitted);
    const SignedRoot exactResidual = SignedRoot::ofRational(data.y[i] - fitted);
    ResidualRecord row;
    row.row = static_cast<int>(i) + 1;
    row.fitted = trimmed(record.fittedField);
    row.residual = trimmed(record.residualField);
    row.exactFitted = trimmed(exactField(kResidualField, exactFitted));
    row.exactResidual = trimmed(exactField(kResidualField, exactResidual));
    // Right means that the trimmed texts are identical, not that the values are close.
    const bool fittedRight = row.fitted == row.exactFitted;
    const bool residualRight = row.residual == row.exactResidual;
    ++result.records;
    result.fittedRight += fittedRight ? 1 : 0;
    result.residualRight += residualRight ? 1 : 0;
    if (fittedRight && residualRight) {
      ++result.right;
      continue;
    }
    row.fittedDigits = rightDigits(record.fitted, exactFitted);
    row.residualDigits = rightDigits(record.residual, exactResidual);
    wrong.push_back(std::move(row));
  }
  // Ranks a record by the smaller of its two digit counts: 2 and 6 come before 3 and 3. Ties go by
  // row, which fixes the order, since partial_sort is not stable.
  const auto fewer = [](const ResidualRecord& a, const ResidualRecord& b) {
    const int least = std::min(a.fittedDigits, a.residualDigits);
    const int other = std::min(b.fittedDigits, b.residualDigits);
    return least != other ? least < other : a.row < b.row;
  };
  // The limit may exceed the number of wrong records, and the sort's middle iterator must not pass
  // the end.
  const std::size_t kept = std::min(kWorstRecords, wrong.size());
  std::partial_sort(wrong.begin(), wrong.begin() + static_cast<long>(kept),
                    wrong.end(), fewer);
  wrong.resize(kept);
  result.worst = std::move(wrong);
  return result;
}

}  // namespace

// Gives the place of the first differing significant digit, counted from 1. The result is 0 if the
// first difference lies in a sign, point, blank or exponent, and nothing if the fields are equal
// or cannot be compared. "1.234" against "1.254" gives 3.
std::optional<int> differingDigit(const std::string& a, const std::string& b) {
  // Fields of unequal length do not line up, and one with asterisks holds no number to compare.
  if (a.size() != b.size() || a.find('*') != std::string::npos ||
      b.find('*') != std::string::npos) {
    return std::nullopt;
  }
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  int significant = 0;
  bool exponent = false;
  for (std::size_t i = 0; i < b.size(); ++i) {
    // Stays set from the E onwards, so the exponent's digits are not counted as significant.
    exponent = exponent || b[i] == 'E';
    const bool digit = isDigit(b[i]) && !exponent;
    if (a[i] != b[i]) return digit && isDigit(a[i]) ? significant + 1 : 0;
    // Leading zeros do not count: in "0.0123" against "0.0133" the 1 is the first digit and the
    // difference is at 2.
    if (digit && (significant > 0 || b[i] != '0')) ++significant;
  }
  return std::nullopt;
}

Audit compareRuns(const std::string& file, const StoredData& stored,
                  const ExactData& written, LegacyRun legacy) {
  Audit audit;
  audit.file = file;
  audit.k = stored.k;
  audit.n = stored.n;
  audit.storedValues = exactDataOf(stored);
  audit.writtenValues = written;
  const ExactData& exactData = audit.storedValues;
  // The sums are formed once for each data set and serve both its fit and its facts.
  const ExactSums storedSums = exactSums(exactData);
  const ExactSums writtenSums = exactSums(written);
  audit.exact = exactFit(storedSums, stored.k);
  audit.written = exactFit(writtenSums, stored.k);
  audit.exactFacts = dataFacts(storedSums, stored.k);
  audit.writtenFacts = dataFacts(writtenSums, stored.k);
  audit.storageError = storageErrorOf(exactData, written);
  const std::vector<Figure> figures = reportFigures(stored.k);
  for (std::size_t f = 0; f < figures.size(); ++f) {
    audit.figures.push_back(
        figureAudit(figures[f], legacy, f, audit.exact, audit.written));
  }
  // The run may be moved only now, since the loop above still reads its figures.
  audit.legacy = std::move(legacy);
  // Comes last because it reads both fits and the figures from the audit.
  audit.unexplained = unexplainedOf(audit);
  return audit;
}

std::optional<ResidualFileAudit> residualFileOf(const Audit& audit) {
  // Without a completed run there are no records to judge, and without full rank no unique fitted
  // values to judge them by.
  if (audit.legacy.stopped() || !audit.written.fullRank(audit.k)) {
    return std::nullopt;
  }
  return residualFileAudit(audit.legacy, audit.writtenValues, audit.written);
}

// Only the name, k and the stop are filled in. compareRuns leaves readStop alone, so a set one
// marks an audit without any comparison.
Audit readStopped(const std::string& file, int k, ReadStop stop) {
  Audit audit;
  audit.file = file;
  audit.k = k;
  audit.readStop = std::move(stop);
  return audit;
}

}  // namespace pavlex::audit
