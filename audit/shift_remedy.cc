/*
 * Tries out whether shifting the data would help PAVLEX, and reports what its run then prints.
 * shiftRemedy picks a shift, writes the shifted data as a file's text, loads it the way PAVLEX
 * does and audits that run like the first one. Since a shift changes the intercept,
 * takeCoefficients works b0 of the unshifted data back out of the new coefficients. No remedy is
 * returned when none is needed or none can be tried.
 */
#include "audit/shift_remedy.h"

#include <algorithm>

#include "audit/exact/exact_field.h"
#include "audit/pavlex_data.h"
#include "audit/pavlex_run.h"
#include "audit/written/written_value.h"

namespace pavlex::audit {

namespace {

// A name as an operand: one that starts with a dash would be an option.
std::string operand(const std::string& name) {
  // The prefix goes on before the quoting, so that it becomes part of the quoted word.
  return shellWord(!name.empty() && name[0] == '-' ? "./" + name : name);
}

std::string printedIn(const FieldDescriptor& field, const mpq_class& value) {
  return trimmed(exactField(field, SignedRoot::ofRational(value)));
}

// b0 ... bk of PAVLEX's run on the shifted data, as its values and as the
// values its fields print; the second none for a field of asterisks.
void takeCoefficients(const Audit& shifted, ShiftRemedy& remedy) {
  std::vector<mpq_class> values;
  std::vector<mpq_class> fields;
  bool fieldsRead = true;
  for (const FigureAudit& figure : shifted.figures) {
    if (figure.figure.kind != FigureKind::kCoefficient) continue;
    values.emplace_back(static_cast<double>(*figure.legacy));
    const std::optional<WrittenValue> field = writtenValue(*figure.printed);
    // One unreadable field spoils the whole sum for b0, so a single failure rules out the result
    // from the fields. The 0 pushed below only keeps the places aligned.
    fieldsRead = fieldsRead && field && field->hasDigits;
    fields.push_back(field ? field->value : mpq_class(0));
  }
  const FieldDescriptor& b0Field = shifted.figures[0].figure.field;
  remedy.b0FromValues = unshiftedIntercept(remedy.shift, values);
  // Both results go through b0's own field, so they can be compared with the b0 that PAVLEX
  // prints.
  remedy.b0FromValuesPrinted = printedIn(b0Field, *remedy.b0FromValues);
  if (fieldsRead) {
    remedy.b0FromFieldsPrinted =
        printedIn(b0Field, unshiftedIntercept(remedy.shift, fields));
  }
}

}  // namespace

std::optional<ShiftRemedy> shiftRemedy(const Audit& audit,
                                       const std::string& file,
                                       const std::string& command) {
  if (audit.readStop || !audit.written.fullRank(audit.k)) return std::nullopt;
  const bool wrong =
      std::any_of(audit.figures.begin(), audit.figures.end(),
                  [](const FigureAudit& figure) { return figure.wrong; });
  if (!wrong && !audit.legacy.stopped()) return std::nullopt;
  ShiftRemedy remedy;
  remedy.shift = roundShift(audit.writtenValues);
  // A shift of nothing would only repeat the run already audited.
  if (!remedy.shift.any()) return std::nullopt;
  remedy.file = file;
  remedy.command = command;

  // The shifted file as PAVLEX reads it; its values are the shifted data
  // as written, exactly.
  const ExactData shifted = shiftedData(audit.writtenValues, remedy.shift);
  // The shift changes values but no counts, so k and n are those of the first audit.
  const LoadResult load =
      loadTextWithPavlex(file, dataFileText(shifted), audit.k, audit.n);
  if (!load.loaded) return std::nullopt;
  const Audit after =
      compareRuns(file, load.data, shifted, runWithPavlex(load.data));
  remedy.b0Printed = audit.figures[0].writtenPrinted.value_or("undefined");
  // A stop on the shifted data is still reported, but before takeCoefficients, which dereferences
  // the value and the print of each coefficient.
  if (after.legacy.stopped()) {
    remedy.stopCode = after.legacy.stopCode;
    remedy.stopText = after.legacy.stopText;
    return remedy;
  }
  for (const FigureAudit& figure : after.figures) {
    ++remedy.printed;
    if (figure.wrong) remedy.wrong.push_back(figure.figure.label);
    if (figure.digitsWritten) {
      // The first figure with digits is compared with itself: 5, 3, 4 leave 5, 3, 3.
      remedy.leastDigits =
          std::min(remedy.leastDigits.value_or(*figure.digitsWritten),
                   *figure.digitsWritten);
    }
  }
  takeCoefficients(after, remedy);
  return remedy;
}

std::string shiftCommand(const std::string& shifted, const std::string& data,
                         int k, int rows) {
  std::string command = "pavlex-audit --shifted " + operand(shifted) + " " +
                        operand(data) + " " + std::to_string(k);
  // A count of 0 or less is left out of the command.
  if (rows > 0) command += " " + std::to_string(rows);
  return command;
}

}  // namespace pavlex::audit
