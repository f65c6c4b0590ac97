/*
 * Turns the record of how PAVLEX's reads went through a data file into warnings a user can act on,
 * and offers a hint for a line on which the reading stops. dataWarnings runs the checks one after
 * another; each looks for one kind of trouble in the ReadTrace (the file's lines), the
 * WrittenReading (the rows as values with their lines) or both, and appends at most one
 * DataWarning. A check gathers its line numbers in a sorted set and says nothing when it finds
 * none. The checks share no state but the list they append to. readStopHint and unfollowedWarning
 * stand apart from that pass and are called on their own.
 */
#include "audit/written/data_warnings.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "audit/text/text.h"
#include "audit/written/written_value.h"

namespace pavlex::audit {

namespace {

using Kind = ReplayedValue::Kind;

// Counted in display columns, not bytes: quoted measures with displayWidth and cuts with
// prefixFitting.
constexpr std::size_t kQuotedLength = 40;
// Limits only the examples a warning spells out; examplesText gives the others as a number.
constexpr std::size_t kExamples = 3;

// Tests the range itself, so neither the locale nor a negative char matters, as they would with
// std::isdigit.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSeparator(char c) { return c == ' ' || c == ',' || c == '/'; }

// The values of a text, as the separators cut it.
std::vector<std::string> tokensOf(const std::string& text) {
  // Runs of separators leave no empty token, so the count is of values actually written: "1,,2"
  // gives two tokens, though a null value stands between the commas.
  std::vector<std::string> tokens;
  std::string token;
  for (const char c : text) {
    if (isSeparator(c)) {
      if (!token.empty()) tokens.push_back(token);
      token.clear();
    } else {
      token += c;
    }
  }
  // The last value has no separator after it and must be stored here.
  if (!token.empty()) tokens.push_back(token);
  return tokens;
}

// A line's text to be quoted in a warning: control characters as "?", a
// long one cut.
std::string quoted(const std::string& text) {
  // A text that "..." would shorten by less than itself is shown whole;
  // a cut never falls inside a UTF-8 sequence.
  const bool cut = displayWidth(text) > kQuotedLength + 3;
  // The cut is made on the raw text and the control characters are replaced afterwards. Trailing
  // blanks go before "..." is added, so the dots follow the last visible character. A text 43
  // columns wide is shown whole; one of 44 is cut to at most 40 and gets the dots.
  std::string shown = withoutControls(
      cut ? text.substr(0, prefixFitting(text, kQuotedLength)) : text);
  while (!shown.empty() && shown.back() == ' ') shown.pop_back();
  if (cut) shown += "...";
  return "\"" + shown + "\"";
}

// A line the trace does not hold gives an empty text, which the callers then count as no values
// rather than fail.
std::string lineText(const ReadTrace& trace, long number) {
  const TracedLine* line = trace.line(number);
  return line == nullptr ? "" : line->text;
}

// The commonest count of values among the lines.
long typicalValues(const ReadTrace& trace, const std::set<long>& lines) {
  // The map is ordered by number of values and only a strictly larger tally replaces the leader,
  // so a tie goes to the smaller number: two lines of 3 values and two of 4 give 3. An empty set
  // gives 0, from which otherK suggests nothing.
  std::map<long, long> counts;
  for (const long line : lines) {
    ++counts[static_cast<long>(tokensOf(lineText(trace, line)).size())];
  }
  long typical = 0;
  long most = 0;
  for (const auto& [values, lineCount] : counts) {
    if (lineCount > most) {
      typical = values;
      most = lineCount;
    }
  }
  return typical;
}

// Every line with values that the reads passed.
std::set<long> allLines(const ReadTrace& trace) {
  std::set<long> lines;
  for (const TracedLine& line : trace.lines) lines.insert(line.number);
  return lines;
}

// "Line 3 holds" or "Lines 3 to 5 hold".
std::string linesSubject(const std::vector<long>& lines, const char* one,
                         const char* many) {
  return std::string(lines.size() == 1 ? "Line " : "Lines ") +
         rangesText(lines) + " " + (lines.size() == 1 ? one : many);
}

// lineCount is the full number of lines, while result.lines stops at kListedLines; the set's order
// makes the listed ones the lowest numbers.
DataWarning warning(const std::string& id, const std::set<long>& lines,
                    const std::string& text) {
  DataWarning result;
  result.id = id;
  result.lineCount = static_cast<long>(lines.size());
  for (const long line : lines) {
    if (result.lines.size() == kListedLines) break;
    result.lines.push_back(line);
  }
  result.text = text;
  return result;
}

// What k a line of `values` values would mean, if not this one.
std::string otherK(long values, int k) {
  // A row is k x's and one y, so k is one less than the values on a line: lines of 4 values read
  // with k = 2 bring the question whether k = 3 was meant. An empty answer means no other k can be
  // suggested, and the callers then give advice of their own.
  const long meant = values - 1;
  if (meant == k) return "";
  if (meant >= 2 && meant <= kMaxVariables) {
    return " The lines hold " + std::to_string(values) +
           " values: is k = " + std::to_string(meant) + " meant?";
  }
  // Two values would mean k = 1, which is below the range accepted above.
  if (values == 2) {
    return " The lines hold 2 values: with one independent variable the "
           "regression is PAVSUM's, not PAVLEX's.";
  }
  return "";
}

void rowsOverLines(const ReadTrace& trace, const WrittenReading& reading, int k,
                   std::vector<DataWarning>& warnings) {
  std::vector<long> rows;
  std::set<long> lines;
  for (std::size_t i = 0; i < reading.rows.size(); ++i) {
    long first = 0;
    long last = 0;
    for (const ReplayedValue& value : reading.rows[i].values) {
      if (value.kind == Kind::kUnset) continue;
      if (first == 0) first = value.line;
      last = value.line;
    }
    if (last <= first) continue;
    rows.push_back(static_cast<long>(i) + 1);
    // A second pass, because the lines may be added only once the row is known to span several.
    for (const ReplayedValue& value : reading.rows[i].values) {
      if (value.kind != Kind::kUnset) lines.insert(value.line);
    }
  }
  if (rows.empty()) return;
  const std::vector<long> listed(lines.begin(), lines.end());
  std::string text = rows.size() == 1
                         ? "Row " + rangesText(rows) + " takes its"
                         : "Rows " + rangesText(rows) + " take their";
  text +=
      " values from more than one line (" +
      std::string(listed.size() == 1 ? "line " : "lines ") +
      rangesText(listed) +
      "): a line holds fewer values than the k + 1 = " + std::to_string(k + 1) +
      " a row needs, and PAVLEX takes the rest from the next line.";
  // The k the file's lines suggest: a short line among others of k + 1
  // values suggests none.
  const std::string meant = otherK(typicalValues(trace, allLines(trace)), k);
  text += meant.empty()
              ? " Put the values of each row on one line."
              : meant + " Else put the values of each row on one line.";
  warnings.push_back(warning("row-over-lines", lines, text));
}

// Declared ahead because valuesSkipped needs it; the definition stands further down with the rule
// it applies.
bool decimalCommaIn(const std::string& text);

// Reports values left on a line after the row that ended there. The rest of the line is cut into
// tokens from the row's end position, so trailing blanks or separators alone raise no warning.
void valuesSkipped(const ReadTrace& trace, const WrittenReading& reading, int k,
                   std::vector<DataWarning>& warnings) {
  std::set<long> lines;
  std::string example;
  bool afterSlash = false;
  for (const ReplayedRead& row : reading.rows) {
    std::string rest = restOfLine(trace, row.endLine, row.endColumn);
    if (row.slash && !rest.empty()) rest.erase(0, 1);
    const std::size_t skipped = tokensOf(rest).size();
    if (skipped == 0) continue;
    // Set only when values were in fact skipped, so a slash at the very end of a line does not
    // bring the slash into the text.
    afterSlash = afterSlash || row.slash;
    // The set is still empty only at the first such row, so the example describes that one alone.
    if (lines.empty()) {
      example = std::to_string(skipped) +
                (skipped == 1 ? " value" : " values") + " on line " +
                std::to_string(row.endLine);
    }
    lines.insert(row.endLine);
  }
  if (lines.empty()) return;
  const std::vector<long> listed(lines.begin(), lines.end());
  std::string text =
      linesSubject(listed, "holds", "hold") +
      " more values than a row takes (k + 1 = " + std::to_string(k + 1) +
      "): PAVLEX skips the rest of the line (" + example + ")" +
      (afterSlash ? ", and all after a slash" : "") + ".";
  // A decimal comma makes values of its own: no sign of another k.
  std::set<long> plain;
  // With k = 2, the line "1,32 6,3 62" cuts into 5 values and would suggest k = 4, though the row
  // was meant to have 3. If every line has such commas, no k is suggested at all.
  for (const long line : allLines(trace)) {
    if (!decimalCommaIn(lineText(trace, line))) plain.insert(line);
  }
  const std::string meant =
      plain.empty() ? "" : otherK(typicalValues(trace, plain), k);
  text += meant.empty()
              ? " Remove the values no row should take, or check the columns."
              : meant;
  warnings.push_back(warning("values-skipped", lines, text));
}

// Here rows is the N that was given, 0 when it was left out, and rowsRead the number of rows
// taken; the two cases get different reasons in the text.
void linesNotRead(const ReadTrace& trace, int rows, int rowsRead,
                  std::vector<DataWarning>& warnings) {
  const UnreadLines& unread = trace.unread;
  if (unread.count == 0) return;
  std::set<long> lines(unread.numbers.begin(), unread.numbers.end());
  const std::string some = unread.searchedToTheEnd ? "" : "at least ";
  // With more than one unread line, unread.numbers must not be empty, as its front starts the
  // range. The end comes from unread.last, not from the list.
  const std::string range =
      unread.count == 1 ? "line " + std::to_string(unread.last)
                        : "lines " + std::to_string(unread.numbers.front()) +
                              " to " + std::to_string(unread.last);
  std::string text =
      "The file goes on after row " + std::to_string(rowsRead) + ": " + some +
      std::to_string(unread.count) + (unread.count == 1 ? " line" : " lines") +
      " with values (" + range + ") that PAVLEX does not read, as ";
  if (rows == 0) {
    text += "it takes at most " + std::to_string(kMaxRows) + " rows.";
  } else {
    text +=
        "it reads only the N = " + std::to_string(rows) + " rows it is told.";
    // A new N is offered only when the count is final and the total fits: 10 rows read and 5 lines
    // left give N = 15. After a search that ended early the count is just a lower bound, and an N
    // made from it could again leave rows out.
    const long all = rowsRead + unread.count;
    if (unread.searchedToTheEnd && all <= kMaxRows) {
      text += " If each is a row, give N = " + std::to_string(all) +
              " (or leave N out) to take them.";
    }
  }
  DataWarning result = warning("lines-not-read", lines, text);
  // Replaces the size of the set that warning filled in, so that lineCount agrees with the count
  // named in the text.
  result.lineCount = unread.count;
  warnings.push_back(result);
}

// Reports a last row that the file's end cut short. Null values count as held, since they have a
// place on a line; only unset ones do not.
void incompleteRow(const WrittenReading& reading, int k, int rows,
                   std::vector<DataWarning>& warnings) {
  if (!reading.unfinished) return;
  std::set<long> lines;
  long values = 0;
  for (const ReplayedValue& value : reading.unfinished->values) {
    if (value.kind == Kind::kUnset) continue;
    ++values;
    lines.insert(value.line);
  }
  // A row that was begun but got no value, as when the file ends after the last whole row, is no
  // fault of the data.
  if (values == 0) return;
  const std::vector<long> listed(lines.begin(), lines.end());
  std::string text = linesSubject(listed, "holds", "hold") +
                     " a last row of only " + std::to_string(values) +
                     " of the k + 1 = " + std::to_string(k + 1) + " values";
  text += rows == 0 ? "; it is left out, as the audit counts only whole rows."
                    : ", and the file ends in it.";
  text += " Complete the row or remove it.";
  warnings.push_back(warning("incomplete-row", lines, text));
}

// "y of row 6 on line 7"
std::string valuePlace(std::size_t column, std::size_t row, long line) {
  // The row index counts from 0 and is shown from 1; the column goes through columnName, so column
  // 1 of row index 5 reads "y of row 6".
  return columnName(column) + " of row " + std::to_string(row + 1) +
         " on line " + std::to_string(line);
}

// count is the number of all cases and may exceed the examples kept. Three examples of 3 read "a,
// b and c"; three of 5 read "a, b, c and 2 more", where the "and" is saved for the remainder.
std::string examplesText(const std::vector<std::string>& examples,
                         std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < examples.size(); ++i) {
    if (i > 0)
      text +=
          i + 1 == examples.size() && count == examples.size() ? " and " : ", ";
    text += examples[i];
  }
  if (count > examples.size()) {
    text += " and " + std::to_string(count - examples.size()) + " more";
  }
  return text;
}

// Finds marks that are read as a number although they hold no digit. They do not stop the reading,
// so without this warning the zeros would enter the regression unnoticed.
void valuesWithoutDigits(const WrittenReading& reading,
                         std::vector<DataWarning>& warnings) {
  std::set<long> lines;
  std::vector<std::string> examples;
  std::size_t count = 0;
  for (std::size_t i = 0; i < reading.rows.size(); ++i) {
    const std::vector<ReplayedValue>& values = reading.rows[i].values;
    for (std::size_t c = 0; c < values.size(); ++c) {
      if (values[c].kind != Kind::kValue) continue;
      const std::optional<WrittenValue> value = writtenValue(values[c].text);
      // A text that writtenValue does not take as a value is passed over here; this check is only
      // about those it takes.
      if (!value || value->hasDigits) continue;
      // Values are counted apart from lines: two on one line add 2 here but a single entry to the
      // set.
      ++count;
      lines.insert(values[c].line);
      if (examples.size() < kExamples) {
        examples.push_back(quoted(values[c].text) + " (" +
                           valuePlace(c, i, values[c].line) + ")");
      }
    }
  }
  if (count == 0) return;
  const std::string text = std::string(count == 1 ? "A value" : "Values") +
                           " without any digit, which PAVLEX reads as 0: " +
                           examplesText(examples, count) +
                           ". A mark for a missing value becomes a 0 this way: "
                           "remove such rows, or give the values.";
  warnings.push_back(warning("value-without-digits", lines, text));
}

void emptyValues(const WrittenReading& reading,
                 std::vector<DataWarning>& warnings) {
  std::set<long> lines;
  std::vector<std::string> examples;
  std::size_t count = 0;
  for (std::size_t i = 0; i < reading.rows.size(); ++i) {
    const ReplayedRead& row = reading.rows[i];
    for (std::size_t c = 0; c < row.values.size(); ++c) {
      const ReplayedValue& value = row.values[c];
      if (value.kind == Kind::kValue) continue;
      // A null value has a line of its own. One left unset has none, so it is placed on the line
      // where its row ended.
      const long line = value.kind == Kind::kNull ? value.line : row.endLine;
      ++count;
      lines.insert(line);
      if (examples.size() < kExamples) {
        examples.push_back(valuePlace(c, i, line) + (value.kind == Kind::kNull
                                                         ? " (a null value)"
                                                         : " (after a slash)"));
      }
    }
  }
  if (count == 0) return;
  const std::string text =
      std::string(count == 1 ? "A value is" : "Values are") +
      " left empty, and PAVLEX keeps 0 for " +
      (count == 1 ? "it: " : "them: ") + examplesText(examples, count) +
      ". Give every value of a row, or remove the row.";
  warnings.push_back(warning("empty-value", lines, text));
}

// A comma with a digit on both sides, in a line whose values are also
// separated by blanks: "1,32 6,3 62". Commas alone separating the values
// are no such sign.
bool decimalCommaIn(const std::string& text) {
  // Splits at blanks only, so that commas stay inside the fields. The blank added to the text
  // closes the last field.
  const std::vector<std::string> fields = [&] {
    std::vector<std::string> result;
    std::string field;
    for (const char c : text + " ") {
      if (c == ' ') {
        if (!field.empty()) result.push_back(field);
        field.clear();
      } else {
        field += c;
      }
    }
    return result;
  }();
  // A single field means that commas alone may separate the values: "1,2,3" is not reported.
  if (fields.size() < 2) return false;
  for (const std::string& field : fields) {
    // The bounds leave out a comma at either end of a field, so "1, 2, 3" gives the fields "1,",
    // "2," and "3" and no match.
    for (std::size_t i = 1; i + 1 < field.size(); ++i) {
      if (field[i] == ',' && isDigit(field[i - 1]) && isDigit(field[i + 1]))
        return true;
    }
  }
  return false;
}

void decimalCommas(const ReadTrace& trace, long lastLine,
                   std::vector<DataWarning>& warnings) {
  std::set<long> lines;
  std::string example;
  for (const TracedLine& line : trace.lines) {
    // Stops at the first line past those the reading reached; this relies on trace.lines being in
    // ascending order.
    if (line.number > lastLine) break;
    if (!decimalCommaIn(line.text)) continue;
    if (lines.empty()) example = quoted(line.text);
    lines.insert(line.number);
  }
  if (lines.empty()) return;
  const std::vector<long> listed(lines.begin(), lines.end());
  const std::string text =
      linesSubject(listed, "holds", "hold") +
      " values with a comma between two digits, such as " + example +
      ": a decimal comma? PAVLEX takes a comma for a separator, so 1,32 is the "
      "two values 1 "
      "and 32. Write decimal points instead, e.g. tr , . < DATAFILE > NEWFILE.";
  warnings.push_back(warning("decimal-comma", lines, text));
}

bool hasLetter(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  });
}

// Speaks up only if the reading stopped on the first line of the trace. A stop further down is bad
// data rather than a heading; a stopLine of 0 means there was no stop.
void heading(const ReadTrace& trace, std::vector<DataWarning>& warnings) {
  if (trace.stopLine == 0 || trace.lines.empty() ||
      trace.lines.front().number != trace.stopLine) {
    return;
  }
  const TracedLine& line = trace.lines.front();
  const std::vector<std::string> tokens = tokensOf(line.text);
  // A letter alone does not make a word: a token that writtenValue accepts as a number is let
  // through even if it has one.
  const bool words =
      std::any_of(tokens.begin(), tokens.end(), [](const std::string& token) {
        return hasLetter(token) && !writtenValue(token);
      });
  if (!words) return;
  const std::string number = std::to_string(line.number);
  const std::string text = "Line " + number + " " + quoted(line.text) +
                           " holds words, not numbers: a heading? PAVLEX reads "
                           "numbers only and stops on it. "
                           "Remove the line, e.g. sed '" +
                           number + "d' DATAFILE > NEWFILE.";
  warnings.push_back(warning("heading", {line.number}, text));
}

// The words of a line between blanks, tabs, commas and semicolons.
std::vector<std::string> wordsOf(const std::string& line) {
  // The last element is the word being built. A separator opens a new one only if that word has
  // text, so runs of separators add nothing, and an empty leftover is dropped at the end. Unlike
  // tokensOf, this does not split at a slash, which keeps "N/A" whole for marksMissing.
  std::vector<std::string> words(1);
  for (const char c : line) {
    if (c == ' ' || c == '\t' || c == ',' || c == ';') {
      if (!words.back().empty()) words.emplace_back();
    } else {
      words.back() += c;
    }
  }
  if (words.back().empty()) words.pop_back();
  return words;
}

// Takes the word by value, as it is changed to capitals for the comparison. The whole word must
// match, so "NAME" is no mark; the cast to unsigned char is needed because toupper is undefined
// for negative values.
bool marksMissing(std::string word) {
  for (char& c : word)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return word == "NA" || word == "NAN" || word == "N/A";
}

}  // namespace

// Gives advice for one line on which the reading stopped, or an empty string if no known pattern
// fits. The first match wins: "1;NA;3" gets the advice on missing values and not the one on
// semicolons.
std::string readStopHint(const std::string& line) {
  const std::vector<std::string> words = wordsOf(line);
  if (std::any_of(words.begin(), words.end(), marksMissing)) {
    return "The line marks a missing value as NA, which PAVLEX cannot read: "
           "leave the "
           "row out (e.g. grep -v -w -i -e NA -e NaN DATAFILE > NEWFILE) or "
           "give the "
           "value.";
  }
  if (line.find_first_of("\"'") != std::string::npos) {
    return "The values stand in quotes, as a spreadsheet may write them; "
           "PAVLEX reads "
           "bare numbers only. Remove the quotes, e.g. tr -d '\"' < DATAFILE > "
           "NEWFILE.";
  }
  if (line.find(';') != std::string::npos) {
    bool commas = false;
    for (std::size_t i = 1; i + 1 < line.size(); ++i) {
      // A comma between two digits decides which command is shown: "1,5;2,3" needs both characters
      // changed and becomes "1.5 2.3", whereas "1.5;2.3" needs only the semicolon replaced.
      commas = commas ||
               (line[i] == ',' && isDigit(line[i - 1]) && isDigit(line[i + 1]));
    }
    return commas ? "The values are separated by semicolons and have decimal "
                    "commas; PAVLEX "
                    "reads decimal points between blanks. Convert them, e.g. "
                    "tr ',;' '. ' "
                    "< DATAFILE > NEWFILE."
                  : "The values are separated by semicolons, which PAVLEX does "
                    "not take "
                    "for separators. Convert them, e.g. tr ';' ' ' < DATAFILE "
                    "> NEWFILE.";
  }
  return "";
}

// Concerns the reading as a whole, so it names no lines and is built without the helper warning.
DataWarning unfollowedWarning() {
  DataWarning result;
  result.id = "written-not-followed";
  result.text =
      "The data as written could not be read again (a line is too long to "
      "follow), so "
      "the exact fit \"as written\" is that of the values as stored.";
  return result;
}

// The columns are numbered from 0 in the file's order x1, y, x2, x3 and so on: column 0 is x1,
// column 1 is y, and from column 2 on the index is already the number of the x.
std::string columnName(std::size_t column) {
  if (column == 1) return "y";
  return "x" + std::to_string(column == 0 ? 1 : column);
}

// Expects ascending numbers without repeats, as a set or a count of rows gives them; a repeat
// would break a run. 1, 2, 3, 5, 7, 8 becomes "1 to 3, 5, 7 and 8". An empty list gives an empty
// text.
std::string rangesText(const std::vector<long>& numbers) {
  // Runs of three or more as ranges; after the first few parts, a count.
  constexpr std::size_t kParts = 5;
  std::vector<std::string> parts;
  std::size_t shown = 0;
  for (std::size_t i = 0; i < numbers.size() && parts.size() < kParts;) {
    std::size_t j = i;
    while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
    // A run of only two is taken back to its first number, and the second is then met as a part of
    // its own.
    if (j < i + 2) j = i;
    parts.push_back(j > i ? std::to_string(numbers[i]) + " to " +
                                std::to_string(numbers[j])
                          : std::to_string(numbers[i]));
    // Counts the numbers covered so far, not the parts, so the remainder below is right even after
    // ranges.
    shown = j + 1;
    i = j + 1;
  }
  // A single number left over is written out, as "1 more" would be no shorter. 2, 4, 6, 8, 10, 12
  // is therefore listed in full, while a further 14 makes the end "10 and 2 more".
  if (shown + 1 == numbers.size()) {
    parts.push_back(std::to_string(numbers.back()));
  } else if (shown < numbers.size()) {
    parts.push_back(std::to_string(numbers.size() - shown) + " more");
  }
  std::string text;
  for (std::size_t p = 0; p < parts.size(); ++p) {
    if (p > 0) text += p + 1 == parts.size() ? " and " : ", ";
    text += parts[p];
  }
  return text;
}

// The order of the calls is the order of the warnings in the result. rows is the N given, or 0 if
// none was; rowsRead is the number of rows taken.
std::vector<DataWarning> dataWarnings(const ReadTrace& trace,
                                      const WrittenReading& reading, int k,
                                      int rows, int rowsRead) {
  std::vector<DataWarning> warnings;
  heading(trace, warnings);
  // The furthest line the reading came to: the stop, the end of the last whole row or the end of
  // an unfinished one. It keeps decimalCommas from reporting notes or other text that follows the
  // data and was never read as values.
  long lastLine = trace.stopLine;
  if (!reading.rows.empty())
    lastLine = std::max(lastLine, reading.rows.back().endLine);
  if (reading.unfinished)
    lastLine = std::max(lastLine, reading.unfinished->endLine);
  decimalCommas(trace, lastLine, warnings);
  rowsOverLines(trace, reading, k, warnings);
  valuesSkipped(trace, reading, k, warnings);
  valuesWithoutDigits(reading, warnings);
  emptyValues(reading, warnings);
  incompleteRow(reading, k, rows, warnings);
  linesNotRead(trace, rows, rowsRead, warnings);
  return warnings;
}

}  // namespace pavlex::audit
