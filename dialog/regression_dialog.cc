/*
 * Runs one regression from the first question to the return prompt. The replies go into the
 * session, where loading finds the file name and row count; the fit then reads the session's table
 * and fills its results, which the report prints. The number of variables k is passed along as an
 * argument instead.
 */
#include "dialog/regression_dialog.h"

#include "dialog/residual_file.h"
#include "dialog/return_prompt.h"
#include "regression/regression.h"
#include "textio/list_input.h"
#include "textio/record.h"
#include "textio/report.h"

namespace pavlex {

namespace {

constexpr int kBlankLinesAfterTitle = 3;
constexpr std::int32_t kMinRows = 6;

void askRowCount(Session& session) {
  Console& console = session.console;
  for (;;) {
    console.writeBlankLines(1);
    console.writeListText("      number of rows");
    // The reply lands directly in session.rowCount, so a rejected number stays there until a later
    // reply replaces it.
    const ListVariable count = ListVariable::integer(session.rowCount);
    readListValues(console.listSource(), "CON", &count, 1);
    // Both bounds are accepted: 6 passes, 5 asks again.
    if (session.rowCount >= kMinRows && session.rowCount <= session.maxRows) {
      return;
    }
    console.writeBlankLines(1);
    console.writeRecord(Record()
                            .text(" n should be 6,7,...,")
                            .integer(4, session.maxRows)
                            .view());
  }
}

// The number of independent variables, from the replies "2", "3", "4".
int askVariableCount(Session& session) {
  Console& console = session.console;
  for (;;) {
    console.writeBlankLines(1);
    console.writeListText(
        "      two (2), three (3), or four (4) independent variables");
    console.readText(session.reply);
    for (const int k : {2, 3, 4}) {
      // For k = 2 this is the single character '2', with no terminating zero, hence the explicit
      // length below.
      const char choice[] = {static_cast<char>('0' + k)};
      if (textEquals(session.reply.view(), std::string_view(choice, 1))) {
        return k;
      }
    }
    console.writeBlankLines(1);
    console.writeListText("input not correct");
  }
}

}  // namespace

NextStep regressionDialog(Session& session) {
  Console& console = session.console;
  console.writeListText("      **** multiple linear regression ****");
  console.writeBlankLines(kBlankLinesAfterTitle);
  console.writeListText("      name of datafile");
  console.readText(session.fileName);
  askRowCount(session);
  const int k = askVariableCount(session);
  loadDataTable(session, k);
  runRegression(k, session.table, session.rowCount, session.results);
  // Checked before the residual dialog and the report, with the message written ahead of raise().
  if (session.results.zeroDeterminant) {
    console.writeListText("UNFORTUNATELY: ZERO DETERMINANT!");
    session.results.zeroDeterminant->raise();
  }
  residualFileDialog(session);
  writeReport(console, session.results, session.rowCount);
  return returnPrompt(session);
}

void loadDataTable(Session& session, int k) {
  FileUnit& unit = session.unit13;
  unit.openNamed(session.fileName.view());
  ListSource& source = unit.listSource();
  const std::string_view name = unit.name();
  const std::int32_t rowCount = session.rowCount;
  // x1, y, x2, x3, x4: the columns in the order of the file's values.
  float* columns[kColumnCount];
  // Table rows count from 1, so columns[c][0] is row 1; the indexing below relies on each column
  // being contiguous.
  for (int c = 0; c <= k; ++c) {
    columns[c] = &session.table.at(static_cast<Column>(c), 1);
  }
  for (std::int32_t i = 0; i < rowCount; ++i) {
    ListVariable row[kColumnCount];
    // With k = 2 a row takes three values: x1, y, x2.
    for (int c = 0; c <= k; ++c) row[c] = ListVariable::real(columns[c][i]);
    readListValues(source, name, row, k + 1);
  }
  unit.closeUnit();
}

}  // namespace pavlex
