// Everything that lives for the whole run: the console, the command line,
// unit 13, the data table, the texts of the dialog and the results of the
// last regression. Made once by the entry point; going back to the main
// menu resets nothing.
#ifndef PAVLEX_DIALOG_SESSION_H_
#define PAVLEX_DIALOG_SESSION_H_

#include <cstdint>

#include "platform/byte_streams.h"
#include "platform/file_system.h"
#include "regression/data_table.h"
#include "regression/regression_results.h"
#include "textio/command_line.h"
#include "textio/console.h"
#include "textio/file_unit.h"
#include "textio/text.h"

namespace pavlex {

using Reply = FixedText<2>;
using FileName = FixedText<40>;

// Where a dialog that can end the run goes next.
enum class NextStep { kMainMenu, kExit };

struct Session {
  Session(const ConsoleStreams& streams, FileSystem& fileSystem,
          int argumentCount, const char* const* arguments)
      : console(streams),
        commandLine(argumentCount, arguments),
        files(fileSystem),
        unit13(fileSystem, console, commandLine) {}

  Console console;
  CommandLine commandLine;
  FileSystem& files;
  FileUnit unit13;

  std::int32_t maxRows = 0;
  Reply reply;
  FileName fileName;
  FileName residualFileName;
  std::int32_t rowCount = 0;
  DataTable table;
  RegressionResults results;
};

}  // namespace pavlex

#endif  // PAVLEX_DIALOG_SESSION_H_
