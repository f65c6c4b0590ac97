#include "audit/pavlex_data.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "audit/output/replace_file.h"
#include "audit/quiet_console.h"
#include "platform/posix_platform.h"
#include "textio/command_line.h"
#include "textio/console.h"
#include "textio/file_unit.h"
#include "textio/list_input.h"
#include "textio/list_source.h"
#include "textio/stop.h"

namespace pavlex::audit {

namespace {

// Why creating the file `path` would be refused (an errno), or 0.
int creationRefusal(const std::string& path) {
  if (!path.empty() && path.back() == '/') return EISDIR;
  const std::string folder = folderOf(path);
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
  FileResult<FileHandle> create(const std::string& path) override {
    const int refusal = creationRefusal(path);
    if (refusal != 0) return fileStatusOfErrno(refusal);
    return openExisting("/dev/null", Access::kReadOnly);
  }
};

// PAVLEX's reads, passed on to the unit's own source, taken down in a
// trace as they go. The source offers no plain runs or lines, so the read
// takes each character through peek() and advance(), where the trace sees
// it; a read gives the same values either way.
class RecordingSource : public ListSource {
 public:
  RecordingSource(ListSource& inner, TraceRecorder& recorder)
      : inner_(inner), recorder_(recorder) {}

  void beginRead() override {
    inner_.beginRead();
    recorder_.beginRead();
  }
  int peek() override { return inner_.peek(); }
  void advance() override {
    const int c = inner_.peek();
    inner_.advance();
    if (c != kLineEnd) recorder_.take(c);
  }
  void nextLine() override {
    recorder_.endLine();
    inner_.nextLine();
  }
  void endRead() override {
    recorder_.endRead();
    passRest();
    inner_.endRead();
    recorder_.endLine();
  }

  // The rest of the current line, into the trace.
  void passRest() {
    for (int c = inner_.peek(); c != kLineEnd; c = inner_.peek()) {
      inner_.advance();
      recorder_.take(c);
    }
  }

 private:
  ListSource& inner_;
  TraceRecorder& recorder_;
};

// One row as the regression dialog reads it: k + 1 values in the order of
// the file, x1 y x2 x3 x4. A value the read leaves unchanged stays 0, as in
// the fresh table of a run.
void readRow(ListSource& source, const std::string& unit, int k,
             float (&row)[5]) {
  ListVariable variables[5];
  for (int c = 0; c <= k; ++c) variables[c] = ListVariable::real(row[c]);
  readListValues(source, unit, variables, k + 1);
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

// True when the file ended before `rows` rows, which counting them ends.
bool readRows(ListSource& source, const std::string& unit, int rows,
              StoredData& data, TraceRecorder& recorder) {
  const bool counting = rows == 0;
  const int limit = counting ? kMaxRows : rows;
  for (int i = 1; i <= limit; ++i) {
    float row[5] = {};
    try {
      readRow(source, unit, data.k, row);
    } catch (const Stop& stop) {
      // Counting the rows, the end of the file ends the data; a file of
      // fewer rows than PAVLEX accepts stops as a run of that many would.
      if (!counting || !isEndOfFile(stop) || i - 1 < kMinRows) throw;
      recorder.abandonRead();
      return true;
    }
    appendRow(data, row);
  }
  return false;
}

// At most this many characters are searched for lines after the last row:
// a device may never end.
constexpr long kLongestUnreadSearch = 64L << 20;

// The lines after the last row, to the end of the file: what PAVLEX never
// reads. Nor does it meet a failure there, so none stops the audit: the
// search only ends.
void passUnreadLines(ListSource& source, TraceRecorder& recorder) {
  long passed = 0;
  try {
    for (;;) {
      source.beginRead();
      for (int c = source.peek(); c != ListSource::kLineEnd;
           c = source.peek()) {
        source.advance();
        recorder.takeUnread(c);
        if (++passed > kLongestUnreadSearch) {
          recorder.giveUpUnread();
          return;
        }
      }
      source.endRead();
      recorder.endUnreadLine();
      ++passed;
    }
  } catch (const Stop& stop) {
    if (!isEndOfFile(stop)) recorder.giveUpUnread();
  }
}

// The lines of a text as unit 13 reads a file of them: each read begins
// with the line after the last one an earlier read touched.
class TextSource : public ListSource {
 public:
  TextSource(std::string unit, const std::string& text)
      : unit_(std::move(unit)) {
    for (std::size_t start = 0; start < text.size();) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      lines_.push_back(text.substr(start, end - start));
      start = end + 1;
    }
  }

  void beginRead() override {
    if (line_ >= lines_.size()) {
      throw Stop::inputOutput(kEndOfFile, Statement::kRead, unit_);
    }
  }
  int peek() override {
    const std::string& line = lines_[line_];
    return column_ < line.size() ? static_cast<unsigned char>(line[column_])
                                 : kLineEnd;
  }
  void advance() override { ++column_; }
  void nextLine() override {
    endRead();
    beginRead();
  }
  void endRead() override {
    ++line_;
    column_ = 0;
  }

 private:
  std::string unit_;
  std::vector<std::string> lines_;
  std::size_t line_ = 0;
  std::size_t column_ = 0;
};

void takeStop(const Stop& stop, LoadResult& result) {
  result.stopMessage = stopMessage(stop);
  result.exitStatus = stopExitStatus(stop);
  result.stopCode = stopCode(stop);
  result.stopStatement = std::string(statementName(stop.statement()));
  result.stopText = std::string(stopText(stop.kind(), stop.code()));
}

}  // namespace

LoadResult loadTextWithPavlex(const std::string& name, const std::string& text,
                              int k, int rows) {
  TextSource file(name, text);
  TraceRecorder recorder;
  RecordingSource source(file, recorder);
  LoadResult result;
  result.data.k = k;
  try {
    const bool ended = readRows(source, name, rows, result.data, recorder);
    if (!ended) passUnreadLines(file, recorder);
    result.loaded = true;
  } catch (const Stop& stop) {
    recorder.abandonRead();
    recorder.endLine();
    takeStop(stop, result);
  }
  result.trace = recorder.trace();
  return result;
}

LoadResult loadWithPavlex(const std::string& path, int k, int rows) {
  // The name is never blank, so the console is never asked for one.
  QuietConsole quiet;
  CommandLine noArguments(0, nullptr);
  NonCreatingFileSystem files;
  const auto unit =
      std::make_unique<FileUnit>(files, quiet.console, noArguments);

  TraceRecorder recorder;
  RecordingSource source(unit->listSource(), recorder);

  LoadResult result;
  result.data.k = k;
  // Every stop of the loading ends the audit, with PAVLEX's message.
  try {
    unit->openNamed(path);
    const bool ended =
        readRows(source, unit->name(), rows, result.data, recorder);
    if (!ended) passUnreadLines(unit->listSource(), recorder);
    unit->closeUnit();
    result.loaded = true;
  } catch (const Stop& stop) {
    // A value stops a read on its line; the end of the file and a failed
    // open are on none.
    if (!isEndOfFile(stop) && stop.statement() == Statement::kRead)
      recorder.stopHere();
    recorder.abandonRead();
    // The whole line the read stopped on, for the warnings; a failure
    // to read it only leaves it shorter.
    try {
      source.passRest();
    } catch (const Stop&) {
    }
    recorder.endLine();
    unit->closeQuietly();
    takeStop(stop, result);
  }
  result.trace = recorder.trace();
  return result;
}

}  // namespace pavlex::audit
