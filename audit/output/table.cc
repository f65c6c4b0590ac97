/*
 * Builds the report as one string and writes it nowhere itself. A read stop takes a short path of
 * its own: the file, a sentence on the stop, and the warnings. Otherwise the sections are joined
 * in a fixed order, from the heading over the figures, the values and the residual file to the
 * verdict, its causes, the remedy and the warnings. The functions share no state; each returns
 * finished lines, with rows laid out by snprintf and prose by wrapped. The blank lines between
 * sections belong to the sections themselves, so reordering them changes the spacing too.
 */
#include "audit/output/table.h"

#include <cstdio>

#include "audit/exact/big_float.h"
#include "audit/exact/digits_rule.h"
#include "audit/exact/exact_field.h"
#include "audit/output/json.h"
#include "audit/text/text.h"
#include "audit/verdict/shift.h"
#include "audit/verdict/verdict.h"

namespace pavlex::audit {

namespace {

// The dash stands for what PAVLEX did not give and for counts that need it, "undefined" for a
// value the exact fit itself does not have.
constexpr const char* kMissing = "-";
constexpr const char* kUndefined = "undefined";
// Digits of the exact values in the table; the JSON output has 17.
constexpr int kTableDigits = 15;

// The row formats pad their cells, so an empty last cell would leave blanks at the end. For a text
// of blanks alone find_last_not_of gives npos, npos + 1 is 0, and an empty line remains.
std::string withoutTrailingBlanks(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text + "\n";
}

// ---- The heading.

// The file name on lines of its own when the heading line would be too
// long, cut after a slash where one lies in the second half of a line, or
// else after a dash or an underscore.
std::string fileLines(const std::string& file, const std::string& after) {
  // Control characters go first, so that the widths below are measured on the text that is shown.
  // `after` must start with a colon and a blank, because the form on several lines drops its first
  // two characters.
  const std::string name = withoutControls(file);
  const std::string oneLine = "pavlex-audit of " + name + after;
  if (displayWidth(oneLine) <= kTableWidth) return oneLine + "\n";
  const std::string indent = "  ";
  const std::size_t room = kTableWidth - indent.size();
  std::string text = "pavlex-audit of\n";
  for (std::size_t start = 0; start < name.size();) {
    // A length in bytes for a room in columns. The loop moves on by it, so it relies on at least
    // one byte being returned.
    std::size_t length = prefixFitting(name.substr(start), room);
    // A piece is cut back to a mark if more of the name follows; the last piece stays as it is.
    if (start + length < name.size()) {
      for (const char* marks : {"/", "-_"}) {
        // Slashes are tried over the whole piece before dashes and underscores. The search can run
        // back past `start` into a line already written; the test of the second half rejects such
        // a mark. With a piece of 77 bytes the mark must lie at offset 38 or later, and it stays
        // at the end of its line.
        const std::size_t mark = name.find_last_of(marks, start + length - 1);
        if (mark != std::string::npos && mark >= start + length / 2) {
          length = mark - start + 1;
          break;
        }
      }
    }
    text += indent + name.substr(start, length) + "\n";
    start += length;
  }
  // ": k = 2, n = 30 rows" without its colon and blank.
  return text + after.substr(2) + "\n";
}

std::string heading(const Audit& audit) {
  std::string text =
      fileLines(audit.file, ": k = " + std::to_string(audit.k) +
                                ", n = " + std::to_string(audit.n) + " rows");
  // k + 1 counts the column of the intercept, so k = 2 with full rank reads "3 of 3". A missing
  // condition number is taken to mean a singular X'X, as when one x depends on another.
  text += "rank of X " + std::to_string(audit.exact.rank) + " of " +
          std::to_string(audit.k + 1) + ", " +
          (audit.exact.condition ? "condition number of X'X " +
                                       conditionText(audit.exact.condition)
                                 : std::string("X'X is singular")) +
          "\n";
  const DataFacts& facts = audit.exactFacts;
  // The line names both numbers, so it is left out unless both are there.
  if (facts.centred && facts.correlation) {
    text += "condition number of X'X with the x's centred " +
            conditionText(facts.centred) + ", also scaled " +
            conditionText(facts.correlation) + "\n";
  }
  return text + "\n";
}

// ---- The figures.

std::string fieldRow(const std::string& label, const std::string& printed,
                     char printedMark, const std::string& exact, char exactMark,
                     const std::string& written, const std::string& digits,
                     const std::string& storage,
                     const std::string& arithmetic) {
  // The widths are minimums. While the cells keep within them a row takes 76 of the 79 columns,
  // and "undefined" just fills its 9. A longer cell pushes the rest of the row to the right, and
  // snprintf cuts a row at the size of the buffer.
  char line[512];
  std::snprintf(line, sizeof line, "%-12s%9s %c  %9s %c  %9s  %6s  %7s  %10s",
                label.c_str(), printed.c_str(), printedMark, exact.c_str(),
                exactMark, written.c_str(), digits.c_str(), storage.c_str(),
                arithmetic.c_str());
  return withoutTrailingBlanks(line);
}

std::string number(const std::optional<int>& value) {
  return value ? std::to_string(*value) : kMissing;
}

// "3rd", "12th".
std::string ordinal(int n) {
  // The last two digits decide first, so 11, 12, 13 and 111 get "th", while 21 gets "st" and 102
  // "nd".
  const int tens = n % 100;
  const char* suffix = tens >= 11 && tens <= 13 ? "th"
                       : n % 10 == 1            ? "st"
                       : n % 10 == 2            ? "nd"
                       : n % 10 == 3            ? "rd"
                                                : "th";
  return std::to_string(n) + suffix;
}

// A wrong figure whose right digits reach the field's printed ones: which
// digit of the field differs, as the count alone would not say.
std::string boundaryNotes(const Audit& audit) {
  std::string text;
  for (const FigureAudit& figure : audit.figures) {
    // The values dereferenced below are all checked here, so a figure that PAVLEX did not print or
    // that has no exact value is passed over.
    if (!figure.wrong || !figure.digitsWritten || !figure.differingDigit ||
        !figure.writtenPrinted || !figure.printed) {
      continue;
    }
    const int shown = significantDigitsShown(*figure.writtenPrinted);
    // With fewer right digits than the field shows, the count in the table already explains the
    // mark. The note is for cases such as 2.34499 against 2.34501: they agree to about five
    // digits, yet a field of three prints .234E+01 and .235E+01.
    if (shown == 0 || *figure.digitsWritten < shown) continue;
    // Printed digits count from 1; 0 says that the exponent or the sign differs.
    const int digit = *figure.differingDigit;
    text +=
        wrapped("",
                figure.figure.label + " is right to " +
                    std::to_string(*figure.digitsWritten) + " digits, yet " +
                    *figure.printed + " differs from " +
                    *figure.writtenPrinted + " in its " +
                    (digit == 0 ? std::string("exponent or sign")
                                : ordinal(digit) + " printed digit") +
                    ": the exact value lies near a rounding boundary of the "
                    "field.",
                kTableWidth);
  }
  return text;
}

std::string fieldsTable(const Audit& audit) {
  std::string text = fieldRow("", "", ' ', "exact fit", ' ', "exact fit",
                              "right", "lost to", "lost to");
  text += fieldRow("figure", "PAVLEX", ' ', "as stored", ' ', "as written",
                   "digits", "storage", "arithmetic");
  bool marked = false;
  for (const FigureAudit& figure : audit.figures) {
    // The first mark is for PAVLEX's print, the second for the exact fit of the stored values,
    // which storage alone can change. After a stopped run the first column has dashes while the
    // exact columns can still be filled.
    text += fieldRow(
        figure.figure.label, figure.printed.value_or(kMissing),
        figure.wrong ? '*' : ' ', figure.exactPrinted.value_or(kUndefined),
        figure.changedByStorage ? '*' : ' ',
        figure.writtenPrinted.value_or(kUndefined),
        number(figure.digitsWritten), std::to_string(figure.storageLoss),
        number(figure.arithmeticLoss));
    marked = marked || figure.wrong || figure.changedByStorage;
  }
  // The legend appears if at least one row has a mark in either place.
  if (marked)
    text += "* prints otherwise than the exact fit of the data as written\n";
  text += boundaryNotes(audit);
  text += wrapped(
      "",
      "right digits: of PAVLEX's value, against the exact fit of the data as "
      "written. lost to: of the " +
          std::to_string(kSingleDigits) +
          " digits single precision resolves, those lost by storing the data "
          "(the stored values' fit against the written) and by PAVLEX's "
          "arithmetic (its value against the stored values' fit).",
      kTableWidth);
  return text + "\n";
}

// ---- The values.

std::string valueRow(const std::string& label, const std::string& legacy,
                     const std::string& exact, const std::string& written) {
  // The first three columns and their blanks take 56, which leaves 23 of the 79 for the last one;
  // more digits in kTableDigits would have to fit there.
  char line[512];
  std::snprintf(line, sizeof line, "%-12s%-16s %-26s %s", label.c_str(),
                legacy.c_str(), exact.c_str(), written.c_str());
  return withoutTrailingBlanks(line);
}

// The value stays exact until this conversion, so the decimals shown do not pass through double.
std::string exactText(const std::optional<SignedRoot>& value) {
  return value ? BigFloat(*value).significant(kTableDigits) : kUndefined;
}

std::string rationalText(const std::optional<mpq_class>& value, int digits) {
  return value ? BigFloat(*value).significant(digits) : kUndefined;
}

std::string valuesTable(const Audit& audit) {
  std::string text = valueRow("", "", "exact fit of the data", "");
  text += valueRow("figure", "PAVLEX's value", "as stored", "as written");
  for (const FigureAudit& figure : audit.figures) {
    text += valueRow(figure.figure.label,
                     figure.legacy ? singleDigits(*figure.legacy) : kMissing,
                     exactText(figure.exact), exactText(figure.written));
  }
  // This row is not one of audit.figures, so the table of fields above has no line for it. It
  // shows what a squared R close to 1 hides: 0.99999 leaves 0.00001.
  const Unexplained& unexplained = audit.unexplained;
  text +=
      valueRow("1 - sq. R",
               unexplained.legacy ? BigFloat(*unexplained.legacy).significant(9)
                                  : kMissing,
               rationalText(unexplained.exact, kTableDigits),
               rationalText(unexplained.written, kTableDigits));
  return text;
}

// ---- The residual file.

std::string recordRow(const std::string& row, const std::string& fitted,
                      const std::string& residual,
                      const std::string& exactFitted,
                      const std::string& exactResidual,
                      const std::string& digits) {
  char line[512];
  std::snprintf(line, sizeof line, "%-6s%12s %12s   %12s %12s  %7s",
                row.c_str(), fitted.c_str(), residual.c_str(),
                exactFitted.c_str(), exactResidual.c_str(), digits.c_str());
  return withoutTrailingBlanks(line);
}

std::string residualFileTable(const Audit& audit) {
  // No residual file was audited, so the section is left out together with its blank line.
  if (!audit.residualFile) return "";
  const ResidualFileAudit& file = *audit.residualFile;
  // This comes before the counts are compared: with no record, 0 right of 0 would pass the next
  // test and read as if each record were right.
  if (!file.stopCode.empty()) {
    return "\n" + wrapped("",
                          "Residual file: PAVLEX's writing of it stops with " +
                              file.stopCode + ", and it holds no record.",
                          kTableWidth);
  }
  const std::string records = std::to_string(file.records);
  if (file.right == file.records) {
    return "\n" +
           wrapped("",
                   "Residual file: each of its " + records +
                       " records (y-fit and y-res, E14.4) prints as the exact "
                       "fit of the data as written does.",
                   kTableWidth);
  }
  std::string text =
      "\n" +
      wrapped("",
              "Residual file: " + std::to_string(file.right) + " of " +
                  records +
                  " records (y-fit and y-res, E14.4) print as the exact fit of "
                  "the data as written does; of the fitted values " +
                  std::to_string(file.fittedRight) + ", of the residuals " +
                  std::to_string(file.residualRight) + ". " +
                  (file.worst.size() == 1 ? "The other:" : "The worst:"),
              kTableWidth);
  text += recordRow("", "PAVLEX", "", "exact fit", "", "right");
  text += recordRow("row", "y-fit", "y-res", "y-fit", "y-res", "digits");
  for (const ResidualRecord& row : file.worst) {
    // The last cell holds two counts, first the right digits of the fitted value, then those of
    // the residual.
    text += recordRow(std::to_string(row.row), row.fitted, row.residual,
                      row.exactFitted, row.exactResidual,
                      std::to_string(row.fittedDigits) + " " +
                          std::to_string(row.residualDigits));
  }
  return text;
}

// ---- The words.

std::string paragraphs(const std::string& lead,
                       const std::vector<std::string>& texts) {
  std::string text;
  for (std::size_t p = 0; p < texts.size(); ++p) {
    // The first paragraph carries the lead, and later ones get as many blanks, so that all their
    // texts start in the same column. Each has a blank line before it.
    text += "\n" + wrapped(p == 0 ? lead : std::string(lead.size(), ' '),
                           texts[p], kTableWidth);
  }
  return text;
}

std::string warningsText(const std::vector<DataWarning>& warnings) {
  if (warnings.empty()) return "";
  std::string text = "\nData warnings:\n";
  for (const DataWarning& warning : warnings)
    text += wrapped("- ", warning.text, kTableWidth);
  return text;
}

// The words of a shell command, cut at the blanks outside quotes.
std::vector<std::string> commandWords(const std::string& command) {
  // It starts with one empty word, so back() is valid from the first character on. Two blanks in a
  // row give an empty word, which keeps the spacing when the words are joined by blanks again.
  std::vector<std::string> words(1);
  bool quoted = false;
  for (const char c : command) {
    if (c == ' ' && !quoted) {
      words.emplace_back();
      continue;
    }
    // The quotes stay part of the word: run 'a b' c gives run, 'a b' and c.
    if (c == '\'') quoted = !quoted;
    words.back() += c;
  }
  return words;
}

// The command on lines that a shell takes as one: a line too long for
// the table ends with a backslash and goes on in the next.
std::string commandLines(const std::string& lead, const std::string& command) {
  const std::string indent(lead.size() + 2, ' ');
  std::string text;
  std::string line = lead;
  bool fresh = true;
  for (const std::string& word : commandWords(withoutControls(command))) {
    const std::size_t needed =
        displayWidth(line) + (fresh ? 0 : 1) + displayWidth(word);
    // The 2 is the room for the blank and the backslash: a line of 77 columns stays, one of 78
    // breaks before the word. The first word of a line is placed however long it is, because
    // cutting it would change the command.
    if (!fresh && needed + 2 > kTableWidth) {
      text += line + " \\\n";
      line = indent;
      fresh = true;
    }
    line += (fresh ? "" : " ") + word;
    fresh = false;
  }
  return text + line + "\n";
}

std::string remedyText(const ShiftRemedy& remedy) {
  // The nine blanks of the second paragraph are as wide as "Remedy:  ", so the sentence starts
  // under the command.
  return "\n" + commandLines("Remedy:  ", remedy.command) +
         wrapped("         ",
                 "then run PAVLEX on " + withoutControls(remedy.file) + "; " +
                     interceptFormula(remedy.shift) + ".",
                 kTableWidth);
}

std::string stopSentence(const ReadStop& stop) {
  const std::string code = stop.code + " (" + stop.text + ")";
  // The cases go from the most definite to the most general: a known line, the end of the file,
  // another stop of READ, another statement. A line of 0 means that none is known.
  if (stop.line > 0) {
    return "PAVLEX's read stops on line " + std::to_string(stop.line) +
           " with " + code +
           (stop.lineText.empty()
                ? std::string(".")
                : ": \"" + withoutControls(stop.lineText) + "\".");
  }
  if (stop.code == "F6501") {
    const std::string rows =
        stop.rowsRead == 0
            ? "holds no whole row"
            : "ends after " + std::to_string(stop.rowsRead) +
                  (stop.rowsRead == 1 ? " whole row" : " whole rows");
    // rowsAsked is above 0 when a number of rows was asked for. With 3 rows read and none asked
    // for, the sentence ends in the least number PAVLEX needs.
    const std::string wanted =
        stop.rowsAsked > 0
            ? ", not the N = " + std::to_string(stop.rowsAsked) + " asked for."
            : "; PAVLEX needs " + std::to_string(kMinRows) + " rows at least.";
    return "PAVLEX's read stops with " + code + ": the file " + rows + wanted;
  }
  if (stop.statement == "READ") return "PAVLEX's read stops with " + code + ".";
  std::string verb = stop.statement;
  // This shift is right for the letters A to Z alone, so a statement has to be a single word in
  // capitals: OPEN gives "cannot open".
  for (char& c : verb) c = static_cast<char>(c - 'A' + 'a');
  return "PAVLEX cannot " + verb + " the data file: " + code + ".";
}

std::string stoppedTable(const Audit& audit) {
  // No number of rows in this heading, since the data were not read to their end.
  std::string text = fileLines(audit.file, ": k = " + std::to_string(audit.k));
  const ReadStop& stop = *audit.readStop;
  text += paragraphs(
      "", {stop.hint.empty() ? stopSentence(stop)
                             : stopSentence(stop) + " " + stop.hint});
  return text + warningsText(audit.warnings);
}

}  // namespace

std::string auditTable(const Audit& audit, const Verdict& verdict) {
  // This has to come first: the sections below use the results of a fit, and a read stop comes
  // with an empty verdict.
  if (audit.readStop) return stoppedTable(audit);
  std::string text = heading(audit) + fieldsTable(audit) + valuesTable(audit) +
                     residualFileTable(audit);
  text += paragraphs("Verdict: ", {verdict.summary});
  std::vector<std::string> causes;
  for (const Cause& cause : verdict.causes) causes.push_back(cause.text);
  if (!causes.empty()) {
    for (const std::string& cause : causes) {
      // Nine blanks, the width of "Verdict: ", put each cause under the summary.
      text += "\n" + wrapped("         ", cause, kTableWidth);
    }
  }
  // The remedy is dereferenced unchecked, so a verdict may set remedyNamed only for an audit that
  // holds one.
  if (verdict.remedyNamed) text += remedyText(*audit.remedy);
  return text + warningsText(audit.warnings);
}

}  // namespace pavlex::audit
