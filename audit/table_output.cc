/*
 * Lays an audit out as one string: a heading, one row per figure, a footnote when a row is marked,
 * and the verdict's paragraphs wrapped to the table's width. Column titles and figures go through
 * the same row format, so a title stands over its values. No figure is computed here; the code
 * only chooses what a column shows when a value is absent.
 */
#include "audit/table_output.h"

#include <cstdio>

#include "audit/big_float.h"
#include "audit/json_output.h"
#include "audit/verdict.h"

namespace pavlex::audit {

namespace {

constexpr const char* kMissing = "-";
// Digits of the exact value in the table; the JSON output has 17.
constexpr int kTableDigits = 15;

std::string row(const std::string& label, const std::string& printed,
                const std::string& exactPrinted, char mark,
                const std::string& digits, const std::string& legacy,
                const std::string& exact) {
  char line[256];
  // The widths are minimums, so a longer string pushes the later columns right. snprintf stops at
  // the buffer's end and cuts a longer line.
  std::snprintf(line, sizeof line, "%-12s%9s  %9s %c%6s  %-15s %s\n",
                label.c_str(), printed.c_str(), exactPrinted.c_str(), mark,
                digits.c_str(), legacy.c_str(), exact.c_str());
  std::string text = line;
  // Empty last columns leave padding, which goes together with the newline. The newline is then
  // put back, so a line that snprintf cut ends in one too.
  text.erase(text.find_last_not_of(" \n") + 1);
  return text + "\n";
}

// A dash stands for what PAVLEX did not give, "undefined" for an exact value that does not exist.
std::string figureRow(const FigureAudit& figure) {
  return row(figure.figure.label, figure.printed.value_or(kMissing),
             figure.exactPrinted.value_or("undefined"),
             figure.printedWrong() ? '*' : ' ',
             figure.digits ? std::to_string(*figure.digits) : kMissing,
             figure.legacy ? singleDigits(*figure.legacy) : kMissing,
             figure.exact ? BigFloat(*figure.exact).significant(kTableDigits)
                          : "undefined");
}

std::string heading(const Audit& audit) {
  std::string text = "pavlex-audit of " + audit.file + ": k = " +
                     std::to_string(audit.k) + ", n = " +
                     std::to_string(audit.n) + " rows\n";
  // The constant counts as a column of X, hence k + 1: full rank with k = 2 reads "3 of 3".
  text += "rank of X " + std::to_string(audit.exact.rank) + " of " +
          std::to_string(audit.k + 1) + ", " +
          (audit.exact.condition ? "condition number of X'X " + conditionText(audit)
                                 : std::string("X'X is singular")) +
          "\n\n";
  text += row("", "PAVLEX", "exact", ' ', "right", "", "");
  text += row("figure", "prints", "in field", ' ', "digits", "PAVLEX's value",
              "exact value");
  return text;
}

}  // namespace

std::string wrapped(const std::string& lead, const std::string& paragraph,
                    int width) {
  std::string text;
  std::string line = lead;
  const std::string indent(lead.size(), ' ');
  std::size_t start = 0;
  while (start < paragraph.size()) {
    std::size_t end = paragraph.find(' ', start);
    if (end == std::string::npos) end = paragraph.size();
    const std::string word = paragraph.substr(start, end - start);
    start = end + 1;
    if (word.empty()) continue;
    // A line as long as the indent holds no word yet. This covers the first line too, because the
    // indent has the length of the lead.
    const bool fresh = line.size() == indent.size();
    // The 1 is the blank before the word. A word too long for a line is not cut but stands on a
    // fresh line whole.
    if (!fresh && static_cast<int>(line.size() + 1 + word.size()) > width) {
      text += line + "\n";
      line = indent;
    }
    if (line.size() > indent.size()) line += ' ';
    line += word;
  }
  return text + line + "\n";
}

std::string auditTable(const Audit& audit) {
  std::string text = heading(audit);
  bool marked = false;
  for (const FigureAudit& figure : audit.figures) {
    text += figureRow(figure);
    marked = marked || figure.printedWrong();
  }
  if (marked) text += "* printed otherwise than the exact value in the same field\n";
  const std::vector<std::string> paragraphs = verdict(audit);
  for (std::size_t p = 0; p < paragraphs.size(); ++p) {
    // The blanks are as many as the characters of "Verdict: ", so the paragraphs share one left
    // edge.
    text += "\n" + wrapped(p == 0 ? "Verdict: " : "         ", paragraphs[p],
                          kTableWidth);
  }
  return text;
}

}  // namespace pavlex::audit
