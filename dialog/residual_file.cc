#include "dialog/residual_file.h"

#include <algorithm>
#include <string>

#include "regression/fitted_values.h"
#include "textio/record.h"

namespace pavlex {

namespace {

// The data file must never be overwritten: neither by its own name as
// typed, nor by another name for the same file (a blank before it, a path
// prefix, a link, another letter case on a file system that ignores case);
// nor, by any name, the file of answers that standard input reads.
bool namesDataFile(Session& session, std::string_view residualName) {
  if (textEquals(session.residualFileName.view(), session.fileName.view())) {
    return true;
  }
  const std::string name(residualName);
  // The file of answers standard input reads is input too.
  if (session.files.isOwnInputStream(name)) return true;
  FileIdentity residual;
  return session.files.identify(name, &residual) &&
         residual == session.unit13.identity();
}

// Rows are fitted this many at a time before their records are written.
constexpr int kRowsAtOnce = 64;

void writeResidualRecord(FileUnit& unit, const FittedRow& row) {
  unit.writeRecord(
      Record().exponent(14, 4, row.yFit).exponent(14, 4, row.yRes).view());
}

// Row by row as the records go: a row that does not store stops the run
// after the records of the rows before it.
void writeResiduals(Session& session) {
  FileUnit& unit = session.unit13;
  unit.openNamedForOutput(session.residualFileName.view());
  FittedRow rows[kRowsAtOnce];
  for (std::int32_t next = 1; next <= session.rowCount; next += kRowsAtOnce) {
    const int wanted = std::min(kRowsAtOnce, session.rowCount - next + 1);
    const FittedBatch batch =
        fitRows(session.results, session.table, next, wanted, rows);
    for (int r = 0; r < batch.count; ++r) writeResidualRecord(unit, rows[r]);
    if (batch.refused) batch.refused->raise();
  }
  unit.closeUnit();
}

}  // namespace

void residualFileDialog(Session& session) {
  Console& console = session.console;
  for (;;) {
    console.writeBlankLines(1);
    console.writeListText(
        "      name of output file (ENTER for none) for residuals "
        "(y-fit , y-res)");
    console.readText(session.residualFileName);
    const std::string_view name = trimBlanks(session.residualFileName.view());
    // An empty reply always means no file, whatever the data file's name.
    if (name.empty()) return;
    if (!namesDataFile(session, name)) break;
    console.writeBlankLines(1);
    console.writeListText("input file is not allowed to be output file!");
  }
  writeResiduals(session);
}

}  // namespace pavlex
