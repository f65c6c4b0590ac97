/*
 * Turns an audit and its verdict into one JSON object, and a refused command line into a smaller
 * one, by joining text. auditJson chooses between the stopped form and the full one, and the
 * helpers above it each render one nested object or array. Missing values pass through orNull or
 * optionalString and come out as null, so the keys stay in place whatever is known. Text from
 * outside goes through jsonString, which also repairs invalid UTF-8.
 */
#include "audit/output/json.h"

#include <cstdio>

#include "audit/exact/big_float.h"
#include "audit/text/text.h"
#include "audit/verdict/shift.h"
#include "audit/verdict/verdict.h"

namespace pavlex::audit {

namespace {

constexpr const char* kNull = "null";
// Seventeen significant digits identify a double uniquely, so a script that parses into doubles
// loses nothing more to the printing.
constexpr int kExactDigits = 17;
constexpr const char* kReplacement = "\xef\xbf\xbd";  // U+FFFD in UTF-8

// Calls the formatter only on a present value, which lets the formatters below take plain values
// and ignore absence.
template <typename T, typename Format>
std::string orNull(const std::optional<T>& value, Format format) {
  return value ? format(*value) : kNull;
}

std::string exactNumber(const SignedRoot& value) {
  return BigFloat(value).significant(kExactDigits);
}

std::string rationalNumber(const mpq_class& value) {
  return BigFloat(value).significant(kExactDigits);
}

std::string bigNumber(const BigFloat& value) {
  return value.significant(kExactDigits);
}

// Takes a long so that int fields and optional ints can share it as a formatter.
std::string integer(long value) { return std::to_string(value); }

std::string boolean(bool value) { return value ? "true" : "false"; }

std::string quantity(const FigureAudit& figure) {
  std::string text = "{\"name\": " + jsonString(figure.figure.name);
  text += ", \"printed\": " + orNull(figure.printed, jsonString);
  text += ", \"legacy\": " + orNull(figure.legacy, singleDigits);
  text += ",\n    \"exact\": " + orNull(figure.exact, exactNumber);
  text += ", \"exactPrinted\": " + orNull(figure.exactPrinted, jsonString);
  text += ", \"digits\": " + orNull(figure.digits, integer);
  text += ",\n    \"written\": " + orNull(figure.written, exactNumber);
  text += ", \"writtenPrinted\": " + orNull(figure.writtenPrinted, jsonString);
  text += ", \"digitsWritten\": " + orNull(figure.digitsWritten, integer);
  text += ",\n    \"storageLoss\": " + integer(figure.storageLoss);
  text += ", \"arithmeticLoss\": " + orNull(figure.arithmeticLoss, integer);
  // With nothing printed there is nothing to judge, so the flag is null rather than false.
  text += ", \"wrong\": " +
          (figure.printed ? boolean(figure.wrong) : std::string(kNull));
  text += ", \"differingDigit\": " + orNull(figure.differingDigit, integer);
  return text + "}";
}

std::string unexplained(const Unexplained& value) {
  return "{\"legacy\": " + orNull(value.legacy, rationalNumber) +
         ", \"exact\": " + orNull(value.exact, rationalNumber) +
         ", \"written\": " + orNull(value.written, rationalNumber) +
         ", \"digitsWritten\": " + orNull(value.digitsWritten, integer) + "}";
}

// The separator is put before each item but the first, so an empty list gives [] without a special
// case.
std::string stringArray(const std::vector<std::string>& items) {
  std::string text = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    text += (i == 0 ? "" : ", ") + jsonString(items[i]);
  }
  return text + "]";
}

// Causes keep the order they have in the verdict, each with the names of the figures it concerns.
std::string verdictObject(const Verdict& verdict) {
  std::string text =
      "{\"summary\": " + jsonString(verdict.summary) + ",\n  \"causes\": [";
  for (std::size_t c = 0; c < verdict.causes.size(); ++c) {
    const Cause& cause = verdict.causes[c];
    text += c == 0 ? "\n   " : ",\n   ";
    text += "{\"id\": " + jsonString(cause.id) +
            ", \"text\": " + jsonString(cause.text) +
            ",\n    \"figures\": " + stringArray(cause.figures) + "}";
  }
  return text + "]}";
}

// For fields where an empty string stands for absence; the result is null, not a pair of quotes.
std::string optionalString(const std::string& text) {
  return text.empty() ? std::string(kNull) : jsonString(text);
}

// Null when there is no residual file audit. The counts come from their own fields and not from
// the rows listed under "worst", which may be empty.
std::string residualFileObject(const std::optional<ResidualFileAudit>& file) {
  if (!file) return kNull;
  std::string text = "{\"stop\": " + optionalString(file->stopCode);
  text += ", \"records\": " + integer(file->records) +
          ", \"right\": " + integer(file->right) +
          ", \"fittedRight\": " + integer(file->fittedRight) +
          ", \"residualRight\": " + integer(file->residualRight);
  text += ",\n  \"worst\": [";
  for (std::size_t r = 0; r < file->worst.size(); ++r) {
    const ResidualRecord& row = file->worst[r];
    text += r == 0 ? "\n   " : ",\n   ";
    text += "{\"row\": " + integer(row.row) +
            ", \"fitted\": " + jsonString(row.fitted) +
            ", \"residual\": " + jsonString(row.residual) +
            ", \"exactFitted\": " + jsonString(row.exactFitted) +
            ", \"exactResidual\": " + jsonString(row.exactResidual) +
            ",\n    \"fittedDigits\": " + integer(row.fittedDigits) +
            ", \"residualDigits\": " + integer(row.residualDigits) + "}";
  }
  return text + "]}";
}

std::string remedyObject(const std::optional<ShiftRemedy>& remedy) {
  if (!remedy) return kNull;
  const Shift& shift = remedy->shift;
  std::string text = "{\"command\": " + jsonString(remedy->command) +
                     ", \"file\": " + jsonString(remedy->file);
  // The constants are appended without quotes, as JSON numbers. x1 and y are written first,
  // unconditionally.
  text += ",\n  \"constants\": {\"x1\": " + exactDecimal(shift.x[0]) +
          ", \"y\": " + exactDecimal(shift.y);
  // Starts at 2 because x1 is already out, and x is indexed from 0: with k = 3 the keys run x1, y,
  // x2, x3.
  for (int j = 2; j <= shift.k; ++j) {
    text += ", \"x" + std::to_string(j) + "\": " + exactDecimal(shift.x[j - 1]);
  }
  text += "}, \"formula\": " + jsonString(interceptFormula(shift));
  text += ",\n  \"stop\": " + optionalString(remedy->stopCode);
  // An empty stop code means the run on the shifted data finished. After a stop, the printed count
  // and the list of wrong figures are null, so a reader cannot take them for 0 and "none wrong".
  const bool run = remedy->stopCode.empty();
  text +=
      ", \"printed\": " + (run ? integer(remedy->printed) : std::string(kNull));
  text += ", \"stillWrong\": " +
          (run ? stringArray(remedy->wrong) : std::string(kNull));
  text += ", \"leastDigits\": " + orNull(remedy->leastDigits, integer);
  text += ",\n  \"b0Printed\": " + jsonString(remedy->b0Printed);
  text += ", \"b0FromValues\": " + orNull(remedy->b0FromValues, rationalNumber);
  // An empty string marks a value that could not be given, and becomes null.
  text += ", \"b0FromValuesPrinted\": " +
          optionalString(remedy->b0FromValuesPrinted);
  text += ", \"b0FromFieldsPrinted\": " +
          optionalString(remedy->b0FromFieldsPrinted);
  return text + "}";
}

std::string warningsArray(const std::vector<DataWarning>& warnings) {
  std::string text = "[";
  for (std::size_t w = 0; w < warnings.size(); ++w) {
    const DataWarning& warning = warnings[w];
    text += w == 0 ? "\n   " : ",\n   ";
    text += "{\"id\": " + jsonString(warning.id) + ", \"lines\": [";
    for (std::size_t l = 0; l < warning.lines.size(); ++l) {
      text += (l == 0 ? "" : ", ") + integer(warning.lines[l]);
    }
    // The count is a field of its own and is not derived from the array, so the two need not
    // agree.
    text += "], \"lineCount\": " + integer(warning.lineCount) +
            ",\n    \"text\": " + jsonString(warning.text) + "}";
  }
  return text + "]";
}

std::string readStopObject(const ReadStop& stop) {
  return "{\"code\": " + jsonString(stop.code) +
         ", \"statement\": " + jsonString(stop.statement) +
         ", \"text\": " + jsonString(stop.text) + ", \"line\": " +
         (stop.line > 0 ? integer(stop.line) : std::string(kNull)) +
         ", \"rowsRead\": " + integer(stop.rowsRead) + ", \"hint\": " +
         (stop.hint.empty() ? std::string(kNull) : jsonString(stop.hint)) +
         ",\n  \"message\": " + jsonString(stop.message) + "}";
}

// The object for a read that stopped. It has the same top-level keys as the full object in
// auditJson, nulls or an empty list standing for what was never computed, so a script can use one
// set of keys; a key added there belongs here too. The caller must have checked that readStop is
// set, as it is dereferenced directly.
std::string stoppedJson(const Audit& audit) {
  std::string text = "{\"file\": " + jsonString(audit.file);
  text += ", \"k\": " + integer(audit.k) + ", \"n\": null";
  text += ",\n \"readStop\": " + readStopObject(*audit.readStop);
  text +=
      ",\n \"stop\": null, \"stopText\": null, \"rank\": null, "
      "\"rankWritten\": null";
  text +=
      ",\n \"condition\": null, \"conditionCentred\": null, "
      "\"conditionCorrelation\": null";
  text += ", \"storageError\": null";
  text +=
      ",\n \"quantities\": [], \"oneMinusRSquared\": null, \"verdict\": null";
  text += ", \"residualFile\": null, \"remedy\": null";
  text += ",\n \"warnings\": " + warningsArray(audit.warnings);
  return text + "}\n";
}

}  // namespace

std::string singleDigits(float value) {
  char text[32];
  // Nine significant digits bring the same float back when read. The longest form, such as
  // -1.17549435e-38, is far shorter than the buffer.
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

std::string jsonString(const std::string& text) {
  std::string quoted = "\"";
  // Walks by UTF-8 sequence rather than by byte, so the loop has no step of its own: each path
  // below must advance i, or it would never end.
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = utf8Length(text, i);
    // A length of 0 marks a byte that starts no valid sequence. It alone is replaced and the scan
    // resumes at the next byte, so "a", 0xff, "b" becomes a, U+FFFD, b and the output remains
    // valid UTF-8.
    if (length == 0) {
      quoted += kReplacement;
      ++i;
      continue;
    }
    const char c = text[i];
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (c == '\n') {
      quoted += "\\n";
    } else if (c == '\r') {
      quoted += "\\r";
    } else if (c == '\t') {
      quoted += "\\t";
    } else if (byte < 0x20 || byte == 0x7f) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      quoted += escape;
    } else {
      // Copies the whole sequence, so a character of several bytes is never split.
      quoted.append(text, i, length);
    }
    i += length;
  }
  return quoted + "\"";
}

std::string auditJson(const Audit& audit, const Verdict& verdict) {
  // Must come first: after a stopped read the fields used below hold no results.
  if (audit.readStop) return stoppedJson(audit);
  std::string text = "{\"file\": " + jsonString(audit.file);
  text += ", \"k\": " + integer(audit.k);
  text += ", \"n\": " + integer(audit.n);
  text += ",\n \"readStop\": null";
  // Not the same as readStop: here the data was read and the regression itself stopped. The rest
  // of the object is still written.
  text += ",\n \"stop\": " + (audit.legacy.stopped()
                                  ? jsonString(audit.legacy.stopCode)
                                  : std::string(kNull));
  text += ", \"stopText\": " + (audit.legacy.stopped()
                                    ? jsonString(audit.legacy.stopText)
                                    : std::string(kNull));
  text += ", \"rank\": " + integer(audit.exact.rank);
  text += ", \"rankWritten\": " + integer(audit.written.rank);
  text += ",\n \"condition\": " + orNull(audit.exact.condition, bigNumber);
  text +=
      ", \"conditionCentred\": " + orNull(audit.exactFacts.centred, bigNumber);
  text += ", \"conditionCorrelation\": " +
          orNull(audit.exactFacts.correlation, bigNumber);
  char error[32];
  // Three digits suffice for this figure, which is passed as a number and not as an optional.
  std::snprintf(error, sizeof error, "%.3g", audit.storageError);
  text += ", \"storageError\": " + std::string(error);
  text += ",\n \"quantities\": [";
  for (std::size_t f = 0; f < audit.figures.size(); ++f) {
    text += f == 0 ? "\n   " : ",\n   ";
    text += quantity(audit.figures[f]);
  }
  text += "],\n \"oneMinusRSquared\": " + unexplained(audit.unexplained);
  text += ",\n \"residualFile\": " + residualFileObject(audit.residualFile);
  text += ",\n \"verdict\": " + verdictObject(verdict);
  // The remedy is shown only when the verdict names it; one that was computed but not named comes
  // out as null.
  text += ",\n \"remedy\": " +
          remedyObject(verdict.remedyNamed ? audit.remedy : std::nullopt);
  text += ",\n \"warnings\": " + warningsArray(audit.warnings);
  return text + "}\n";
}

// The object for a refused command line. It shares no key with the audit object, so a script can
// tell the two apart by "argumentError".
std::string argumentErrorJson(const std::string& error,
                              const std::string& usage) {
  return "{\"argumentError\": " + jsonString(error) +
         ", \"usage\": " + jsonString(usage) + "}\n";
}

}  // namespace pavlex::audit
