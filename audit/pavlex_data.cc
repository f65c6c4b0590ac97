#include "audit/pavlex_data.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "audit/quiet_console.h"
#include "textio/command_line.h"
#include "textio/console.h"
#include "textio/file_unit.h"
#include "textio/list_input.h"
#include "textio/posix_platform.h"
#include "textio/stop.h"

namespace pavlex::audit {

namespace {

// Why creating the file `path` would be refused (an errno), or 0.
int creationRefusal(const std::string& path) {
  if (!path.empty() && path.back() == '/') return EISDIR;
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0             ? "/"
                                                      : path.substr(0, slash);
  struct stat status;
  if (stat(folder.c_str(), &status) != 0) return errno;
  if (!S_ISDIR(status.st_mode)) return ENOTDIR;
  if (access(folder.c_str(), W_OK | X_OK) != 0) return errno;
  return 0;
}

// PAVLEX creates a data file that does not exist, and its first read then
// stops with the end of the file. The audit stops in the same way, but an
// empty file, /dev/null, stands in for the new one once the checks by which
// creating it could have been refused are passed.
class NonCreatingFileSystem : public PosixFileSystem {
 public:
  int create(const std::string& path) override {
    const int refusal = creationRefusal(path);
    if (refusal != 0) return -refusal;
    return openExisting("/dev/null", Access::kReadOnly);
  }
};

// One row as the regression dialog reads it: k + 1 values in the order of
// the file, x1 y x2 x3 x4. A value the read leaves unchanged stays 0, as in
// the fresh table of a run.
void readRow(FileUnit& unit, int k, float (&row)[5]) {
  ListVariable variables[5];
  for (int c = 0; c <= k; ++c) variables[c] = ListVariable::real(row[c]);
  readListValues(unit.listSource(), unit.name(), variables, k + 1);
}

void appendRow(StoredData& data, const float (&row)[5]) {
  data.x[0].push_back(row[0]);
  data.y.push_back(row[1]);
  for (int j = 2; j <= data.k; ++j) data.x[j - 1].push_back(row[j]);
  ++data.n;
}

bool isEndOfFile(const Stop& stop) {
  return stop.kind() == StopKind::kInputOutput && stop.code() == kEndOfFile;
}

void readRows(FileUnit& unit, int rows, StoredData& data) {
  const bool counting = rows == 0;
  const int limit = counting ? kMaxRows : rows;
  for (int i = 1; i <= limit; ++i) {
    float row[5] = {};
    try {
      readRow(unit, data.k, row);
    } catch (const Stop& stop) {
      // Counting the rows, the end of the file ends the data; a file of
      // fewer rows than PAVLEX accepts stops as a run of that many would.
      if (!counting || !isEndOfFile(stop) || i - 1 < kMinRows) throw;
      return;
    }
    appendRow(data, row);
  }
}

}  // namespace

LoadResult loadWithPavlex(const std::string& path, int k, int rows) {
  // The name is never blank, so the console is never asked for one.
  QuietConsole quiet;
  CommandLine noArguments(0, nullptr);
  NonCreatingFileSystem files;
  const auto unit =
      std::make_unique<FileUnit>(files, quiet.console, noArguments);

  LoadResult result;
  result.data.k = k;
  // Every stop of the loading ends the audit, with PAVLEX's message.
  try {
    unit->openNamed(path);
    readRows(*unit, rows, result.data);
    unit->closeUnit();
    result.loaded = true;
  } catch (const Stop& stop) {
    unit->closeQuietly();
    result.stopMessage = stopMessage(stop);
    result.exitStatus = stopExitStatus(stop);
  }
  return result;
}

}  // namespace pavlex::audit
