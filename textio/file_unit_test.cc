#include "textio/file_unit.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/memory_console.h"
#include "tests/support/memory_platform.h"
#include "tests/support/read_stop.h"
#include "tests/support/unit_reads.h"
#include "textio/list_input.h"
#include "textio/stop.h"

namespace pavlex {
namespace {

const std::string kQuestion =
    "File name missing or blank - please enter file name\r\nUNIT 13? ";

using testing_support::expectStop;
using testing_support::kEarlier;
using testing_support::kResidualRecord;
using testing_support::readAll;
using testing_support::records;
using testing_support::repeated;
using testing_support::stopOf;
using testing_support::StopSeen;

// ---- Reading (how the bytes are decoded is the line reader's).

TEST(FileUnitTest, ValuesMissingOnALineComeFromTheNext) {
  MemoryFileSystem files;
  files.setFile("rows", "1 2\r\n3 4\r\n5 6 7 8 9\r\n10 11 12\r\n");
  UnitRig rig(files);
  rig.unit.openNamed("rows");
  float row[3];
  const ListVariable variables[] = {ListVariable::real(row[0]),
                                    ListVariable::real(row[1]),
                                    ListVariable::real(row[2])};
  readListValues(rig.unit.listSource(), rig.unit.name(), variables, 3);
  EXPECT_EQ(std::vector<float>(row, row + 3), (std::vector<float>{1, 2, 3}));
  readListValues(rig.unit.listSource(), rig.unit.name(), variables, 3);
  EXPECT_EQ(std::vector<float>(row, row + 3), (std::vector<float>{5, 6, 7}));
  readListValues(rig.unit.listSource(), rig.unit.name(), variables, 3);
  EXPECT_EQ(std::vector<float>(row, row + 3), (std::vector<float>{10, 11, 12}));
  rig.unit.closeUnit();
  // Reading never changes the file.
  EXPECT_EQ(files.contents("rows"), "1 2\r\n3 4\r\n5 6 7 8 9\r\n10 11 12\r\n");
}

// Each connection reads its file from the start, whatever was left
// unread or held back of the file before.
TEST(FileUnitTest, EachConnectionReadsItsFileFromTheStart) {
  MemoryFileSystem files;
  files.setFile("first", "1\n2\n");
  files.setFile("second", "3\n4\x1a");
  UnitRig rig(files);
  rig.unit.openNamed("first");
  float value = 0;
  const ListVariable variable = ListVariable::real(value);
  readListValues(rig.unit.listSource(), rig.unit.name(), &variable, 1);
  EXPECT_EQ(value, 1);
  rig.unit.openNamed("second");
  StopSeen end;
  EXPECT_EQ(readAll(rig.unit, &end), (std::vector<float>{3, 4}));
  expectStop(end, kEndOfFile, Statement::kRead, "second");
  rig.unit.openNamed("first");
  EXPECT_EQ(readAll(rig.unit, &end), (std::vector<float>{1, 2}));
  expectStop(end, kEndOfFile, Statement::kRead, "first");
}

// Writing after reading starts where the reading has left the file (after
// the piece read), and a failed write cuts it back to what was read and
// the whole records after it.
TEST(FileUnitTest, WritingAfterReadingKeepsWhatWasRead) {
  const std::string record(28, 'r');
  MemoryFileSystem files;
  files.setFile("both", "1\n2\n");
  files.setCapacity(1500);
  UnitRig rig(files);
  rig.unit.openNamed("both");
  float value = 0;
  const ListVariable variable = ListVariable::real(value);
  readListValues(rig.unit.listSource(), rig.unit.name(), &variable, 1);
  EXPECT_EQ(value, 1);
  // The second block fails: it was full, so the stop is a WRITE, although
  // the blocks reach the file together at the close.
  expectStop(stopOf([&] {
               for (int i = 0; i < 100; ++i) rig.unit.writeRecord(record);
               rig.unit.closeUnit();
             }),
             kNoSpace, Statement::kWrite, "both");
  rig.unit.closeQuietly();
  // 4 + 1024 bytes reached the file: the 4 read and 34 whole records.
  EXPECT_EQ(files.contents("both"), "1\n2\n" + records(34, record));
}

TEST(FileUnitTest, ReadRefusedBySystem) {
  MemoryFileSystem files;
  files.setFile("locked", "1\n");
  files.setReadFailure("locked");
  UnitRig rig(files);
  rig.unit.openNamed("locked");
  StopSeen end;
  EXPECT_TRUE(readAll(rig.unit, &end).empty());
  expectStop(end, kNotOpenForReading, Statement::kRead, "locked");
}

// ---- Names.

TEST(FileUnitTest, NameIsTrimmed) {
  MemoryFileSystem files;
  files.setFile("my data.txt", "3\n");
  UnitRig rig(files);
  rig.unit.openNamed("   my data.txt                      ");
  EXPECT_EQ(rig.unit.name(), "my data.txt");
  FileIdentity identity;
  ASSERT_TRUE(files.identify("my data.txt", &identity));
  EXPECT_EQ(rig.unit.identity(), identity);
  StopSeen end;
  EXPECT_EQ(readAll(rig.unit, &end), std::vector<float>{3});
}

TEST(FileUnitTest, BlankNamesTakeArgumentsThenAsk) {
  MemoryFileSystem files;
  const std::string typed =
      "     \n   second.dat  \n" + repeated(90, 'n') + "\n";
  UnitRig rig(files, typed, {"first.dat"});
  rig.console.writeListText("before");
  const std::string blank(40, ' ');

  rig.unit.openNamed(blank);
  EXPECT_EQ(rig.unit.name(), "first.dat");
  EXPECT_TRUE(files.hasFile("first.dat"));
  rig.unit.closeUnit();
  rig.console.flush();
  EXPECT_EQ(rig.output.bytes(), "before");

  // No argument is left: the open line is ended once, then the question
  // is asked until the answer is not blank.
  rig.unit.openNamed(blank);
  EXPECT_EQ(rig.unit.name(), "second.dat");
  EXPECT_EQ(rig.output.bytes(), "before\r\n" + kQuestion + kQuestion);
  rig.unit.closeUnit();

  // A typed name is cut at 80 characters.
  rig.unit.openNamed("");
  EXPECT_EQ(rig.unit.name(), repeated(80, 'n'));
  rig.unit.closeUnit();

  // The console input ends while the question waits.
  expectStop(stopOf([&] { rig.unit.openNamed(blank); }), kEndOfFile,
             Statement::kRead, "CON");
  EXPECT_FALSE(rig.unit.isOpen());
}

// ---- Refusals of the open and of writes (memory file system).

struct RefusalCase {
  const char* what;
  void (*prepare)(MemoryFileSystem&);
  const char* name;
  int code;
};

TEST(FileUnitTest, OpenRefusals) {
  const RefusalCase cases[] = {
      {"missing directory",
       [](MemoryFileSystem& f) { f.setMissingDirectory("nowhere"); },
       "nowhere/out.txt", kFileNotFound},
      {"no access",
       [](MemoryFileSystem& f) {
         f.setFile("secret", "1");
         f.setNoAccess("secret");
       },
       "secret", kAccessNotAllowed},
      {"too many open files, existing file",
       [](MemoryFileSystem& f) {
         f.setFile("data", "1");
         f.setOpenFileLimit(0);
       },
       "data", kTooManyOpenFiles},
      {"too many open files, new file",
       [](MemoryFileSystem& f) { f.setOpenFileLimit(0); }, "new",
       kTooManyOpenFiles},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem files;
    c.prepare(files);
    UnitRig rig(files);
    expectStop(stopOf([&] { rig.unit.openNamed(c.name); }), c.code,
               Statement::kOpen, c.name);
    EXPECT_FALSE(rig.unit.isOpen());
  }
}

TEST(FileUnitTest, ReadOnlyFileIsReadButNotWritten) {
  MemoryFileSystem files;
  files.setFile("old", "4\n");
  files.setReadOnly("old");
  UnitRig rig(files);
  rig.unit.openNamed("old");
  StopSeen end;
  EXPECT_EQ(readAll(rig.unit, &end), std::vector<float>{4});
  rig.unit.closeUnit();

  rig.unit.openNamed("old");
  expectStop(stopOf([&] { rig.unit.writeRecord(" x"); }), kReadOnlyFile,
             Statement::kWrite, "old");
  rig.unit.closeQuietly();
  EXPECT_EQ(files.contents("old"), "4\n");
  EXPECT_EQ(files.openCount(), 0);
}

TEST(FileUnitTest, FullDiskOnWriteOrClose) {
  const std::string record(28, 'r');
  {
    SCOPED_TRACE("the last block, not full, fails: the stop is a CLOSE");
    MemoryFileSystem files;
    files.setCapacity(100);
    UnitRig rig(files);
    rig.unit.openNamed("out");
    for (int i = 0; i < 10; ++i) rig.unit.writeRecord(record);
    expectStop(stopOf([&] { rig.unit.closeUnit(); }), kNoSpace,
               Statement::kClose, "out");
    EXPECT_FALSE(rig.unit.isOpen());
    EXPECT_EQ(files.contents("out"), "");
  }
  {
    SCOPED_TRACE("a full block fails: the stop is a WRITE");
    MemoryFileSystem files;
    files.setCapacity(1500);
    UnitRig rig(files);
    rig.unit.openNamed("out");
    const StopSeen seen = stopOf([&] {
      for (int i = 0; i < 100; ++i) rig.unit.writeRecord(record);
      rig.unit.closeUnit();
    });
    expectStop(seen, kNoSpace, Statement::kWrite, "out");
    // The end of the run closes without a second report.
    rig.unit.closeQuietly();
    EXPECT_FALSE(rig.unit.isOpen());
    // The file is cut back to the last whole record that reached it.
    EXPECT_EQ(files.contents("out"), records(34, record));
  }
}

// After a failed write the file ends with the last whole record that had
// been written, wherever the buffers cut the records.
TEST(FileUnitTest, FailedWriteLeavesOnlyWholeRecords) {
  struct Case {
    const char* what;
    std::size_t recordLength;  // without CR LF
    int count;
    std::size_t capacity;
    Statement failing;
    int wholeRecords;
  };
  // clang-format off
  const Case cases[] = {
      {"a record cut by the buffer's end", 28, 100, 1500, Statement::kWrite,
       34},
      {"a record ending with the buffer", 62, 100, 1500, Statement::kWrite,
       16},
      // Filled exactly, the block counts as written at once, not at the
      // close.
      {"records filling the buffer", 62, 16, 1000, Statement::kWrite, 0},
      {"a line end cut by the buffer's end", 39, 100, 1500,
       Statement::kWrite, 24},
      {"the close after a buffer was written", 28, 40, 1040,
       Statement::kClose, 34},
      {"records longer than the buffer", 3000, 5, 5000, Statement::kWrite, 1},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string record(c.recordLength, 'r');
    MemoryFileSystem files;
    files.setCapacity(c.capacity);
    // An older, longer file: nothing of it may stay behind the records.
    files.setFile("out", repeated(c.capacity, 'o'));
    UnitRig rig(files);
    rig.unit.openNamed("out");
    const StopSeen seen = stopOf([&] {
      for (int i = 0; i < c.count; ++i) rig.unit.writeRecord(record);
      rig.unit.closeUnit();
    });
    expectStop(seen, kNoSpace, c.failing, "out");
    rig.unit.closeQuietly();
    EXPECT_EQ(files.contents("out"), records(c.wholeRecords, record));
  }
}

// ---- Output: replaced whole, or written in place (memory file system).

constexpr std::size_t kResidualLine = 30;

// What a run of `count` residual records through an output connection to
// "out" did: its stop and what the file system holds after the end of the
// run.
struct OutputRun {
  StopSeen stop;
  bool exists = false;
  std::string contents;
  std::vector<std::string> names;
};

OutputRun writeOutput(MemoryFileSystem& files, const std::string& name,
                      int count) {
  UnitRig rig(files);
  OutputRun run;
  run.stop = stopOf([&] {
    rig.unit.openNamedForOutput(name);
    for (int i = 0; i < count; ++i) rig.unit.writeRecord(kResidualRecord);
    rig.unit.closeUnit();
  });
  rig.unit.closeQuietly();
  EXPECT_EQ(files.openCount(), 0);
  run.exists = files.hasFile(name);
  run.contents = files.contents(name);
  run.names = files.names();
  return run;
}

// The statement of a failure at byte `failing` of `total` bytes written:
// the block of 1024 it falls in counts as written by a WRITE when it was
// full, by the CLOSE when it is the last one and not full.
Statement statementOfFailureAt(std::size_t failing, std::size_t total) {
  const std::size_t block = failing / FileUnit::kBlockSize;
  return (block + 1) * FileUnit::kBlockSize <= total ? Statement::kWrite
                                                     : Statement::kClose;
}

// Until the close the name keeps what it had (or stays without a file);
// the records lie beside it under a hidden name, which the close puts in
// its place.
TEST(FileUnitTest, OutputTakesTheNamesPlaceWholeAtTheClose) {
  for (const bool existed : {true, false}) {
    SCOPED_TRACE(existed ? "over an existing file" : "a new name");
    MemoryFileSystem files;
    if (existed) files.setFile("out", kEarlier);
    UnitRig rig(files);
    rig.unit.openNamedForOutput("out");
    for (int i = 0; i < 3000; ++i) rig.unit.writeRecord(kResidualRecord);
    EXPECT_EQ(files.hasFile("out"), existed);
    EXPECT_EQ(files.contents("out"), existed ? kEarlier : "");
    EXPECT_EQ(files.names().size(), existed ? 2u : 1u);
    rig.unit.closeUnit();
    EXPECT_EQ(files.contents("out"), records(3000, kResidualRecord));
    EXPECT_EQ(files.names(), std::vector<std::string>{"out"});
    EXPECT_EQ(files.openCount(), 0);
    EXPECT_EQ(files.lockCount(), 0);
    EXPECT_EQ(files.largestWrite(), FileUnit::kPieceSize);
  }
}

// A failure at any byte, by a full disk or any other cause, and at the
// close: the stop of the block it falls in, and the earlier file as it
// was, or no file; nothing hidden is left.
TEST(FileUnitTest, OutputFailureAnywhereLeavesTheEarlierFile) {
  // One block and a part; across the first piece; the longest file.
  for (const int count : {40, 2200, 9000}) {
    const std::size_t total = count * kResidualLine;
    std::vector<std::size_t> failures;
    for (std::size_t block = 0; block * FileUnit::kBlockSize < total;
         block += count == 9000 ? 31 : 1) {
      for (const std::size_t in :
           {std::size_t{0}, std::size_t{1}, FileUnit::kBlockSize - 1}) {
        failures.push_back(block * FileUnit::kBlockSize + in);
      }
    }
    failures.push_back(FileUnit::kPieceSize - 1);
    failures.push_back(FileUnit::kPieceSize);
    failures.push_back(total - 1);
    for (const std::size_t failing : failures) {
      if (failing >= total) continue;
      for (const bool existed : {true, false}) {
        for (const bool full : {true, false}) {
          SCOPED_TRACE(std::to_string(count) + " records, failing at byte " +
                       std::to_string(failing) +
                       (existed ? ", over a file" : ", a new name") +
                       (full ? ", disk full" : ", write error"));
          MemoryFileSystem files;
          if (existed) files.setFile("out", kEarlier);
          if (full) {
            files.setCapacity((existed ? kEarlier.size() : 0) + failing);
          } else {
            files.setWriteFailure(failing, FileCause::kOther);
          }
          const OutputRun run = writeOutput(files, "out", count);
          expectStop(run.stop, full ? kNoSpace : kReadOnlyFile,
                     statementOfFailureAt(failing, total), "out");
          EXPECT_EQ(run.exists, existed);
          EXPECT_EQ(run.contents, existed ? kEarlier : "");
          EXPECT_EQ(run.names.size(), existed ? 1u : 0u);
        }
      }
    }
  }
  for (const FileCause cause : {FileCause::kOther, FileCause::kNoSpace}) {
    SCOPED_TRACE("the close fails");
    MemoryFileSystem files;
    files.setFile("out", kEarlier);
    files.setCloseFailure(cause);
    const OutputRun run = writeOutput(files, "out", 9000);
    expectStop(run.stop,
               cause == FileCause::kNoSpace ? kNoSpace : kReadOnlyFile,
               Statement::kClose, "out");
    EXPECT_EQ(run.contents, kEarlier);
    EXPECT_EQ(run.names, std::vector<std::string>{"out"});
  }
}

// A file with other names (hard links) would lose them to a new file, and
// in a folder where no new file can be made none can be put in place: both
// are written in place, under the lock, and a failure leaves the whole
// records of the blocks before it, as in any file written in place.
TEST(FileUnitTest, OutputInPlaceWhereNoNewFileCanTakeThePlace) {
  struct Case {
    const char* what;
    const char* name;
    void (*prepare)(MemoryFileSystem&);
  };
  const Case cases[] = {
      {"hard links", "out",
       [](MemoryFileSystem& f) { f.setHardLinked("out"); }},
      {"a folder without new files", "locked/out",
       [](MemoryFileSystem& f) { f.setNoNewFiles("locked"); }},
  };
  // The last: no failure.
  const std::size_t kNever = static_cast<std::size_t>(-1);
  for (const Case& c : cases) {
    for (const std::size_t failing : {std::size_t{0}, std::size_t{1500},
                                      FileUnit::kPieceSize + 700, kNever}) {
      SCOPED_TRACE(std::string(c.what) + ", failing at byte " +
                   std::to_string(failing));
      const int count = 9000;
      MemoryFileSystem files;
      files.setFile(c.name, kEarlier);
      c.prepare(files);
      files.setWriteFailure(failing, FileCause::kOther);
      FileIdentity before;
      files.identify(c.name, &before);
      const OutputRun run = writeOutput(files, c.name, count);
      FileIdentity after;
      files.identify(c.name, &after);
      EXPECT_EQ(after, before);
      EXPECT_EQ(files.lockCount(), 1);
      EXPECT_EQ(run.names, std::vector<std::string>{c.name});
      if (failing == kNever) {
        EXPECT_FALSE(run.stop.stopped);
        EXPECT_EQ(run.contents, records(count, kResidualRecord));
        continue;
      }
      expectStop(run.stop, kReadOnlyFile,
                 statementOfFailureAt(failing, count * kResidualLine), c.name);
      const std::size_t blockStart =
          failing / FileUnit::kBlockSize * FileUnit::kBlockSize;
      EXPECT_EQ(run.contents,
                records(static_cast<int>(blockStart / kResidualLine),
                        kResidualRecord));
    }
  }
}

// What an output connection cannot change: a file that may not be written
// fails at its first record and keeps its bytes; a new name in a folder
// where nothing can be made, or in one that does not exist, stops the open.
TEST(FileUnitTest, OutputRefusalsAreThoseOfAnyConnection) {
  {
    MemoryFileSystem files;
    files.setFile("old", kEarlier);
    files.setReadOnly("old");
    const OutputRun run = writeOutput(files, "old", 10);
    expectStop(run.stop, kReadOnlyFile, Statement::kWrite, "old");
    EXPECT_EQ(run.contents, kEarlier);
  }
  {
    MemoryFileSystem files;
    files.setNoNewFiles("locked");
    const OutputRun run = writeOutput(files, "locked/new", 10);
    expectStop(run.stop, kAccessNotAllowed, Statement::kOpen, "locked/new");
    EXPECT_TRUE(run.names.empty());
  }
  {
    MemoryFileSystem files;
    files.setMissingDirectory("nowhere");
    const OutputRun run = writeOutput(files, "nowhere/new", 10);
    expectStop(run.stop, kFileNotFound, Statement::kOpen, "nowhere/new");
    EXPECT_TRUE(run.names.empty());
  }
}

// A stop that comes while full blocks wait in the buffer (an arithmetic
// fault of a later record) is preceded by the failure of one of them, as
// each counted as written when it was full; a failure in the last block,
// not full yet, comes after it.
TEST(FileUnitTest, FullBlockThatFailsComesBeforeALaterStop) {
  const Stop fault = Stop::arithmetic(kOverflow);
  struct Case {
    bool inPlace;
    std::size_t failing;
    bool writeStop;
    int wholeRecords;  // in place, after the end of the run
  };
  // 100 records: two full blocks (2048 of 3000 bytes) wait in the buffer.
  // clang-format off
  const Case cases[] = {
      {false, 1500, true, 0}, {false, 2500, false, 0},
      {true, 1500, true, 34}, {true, 2500, false, 68},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.inPlace ? "in place" : "replaced") +
                 ", failing at byte " + std::to_string(c.failing));
    MemoryFileSystem files;
    files.setFile("out", kEarlier);
    if (c.inPlace) files.setHardLinked("out");
    files.setWriteFailure(c.failing, FileCause::kOther);
    UnitRig rig(files);
    rig.unit.openNamedForOutput("out");
    for (int i = 0; i < 100; ++i) rig.unit.writeRecord(kResidualRecord);
    const Stop first = rig.unit.firstStop(fault);
    if (c.writeStop) {
      ASSERT_EQ(first.kind(), StopKind::kInputOutput);
      EXPECT_EQ(first.code(), kReadOnlyFile);
      EXPECT_EQ(first.statement(), Statement::kWrite);
      EXPECT_EQ(first.unit(), "out");
    } else {
      EXPECT_EQ(first.kind(), StopKind::kArithmetic);
    }
    rig.unit.closeQuietly();
    EXPECT_EQ(files.contents("out"),
              c.inPlace ? records(c.wholeRecords, kResidualRecord) : kEarlier);
    EXPECT_EQ(files.names(), std::vector<std::string>{"out"});
  }
}

// A file system that can replace no file here, as where a new file's name
// would be longer than the system takes, and whose files have no position,
// as a stream has none.
class WithoutReplacements : public FileSystem {
 public:
  explicit WithoutReplacements(MemoryFileSystem& files) : files_(files) {}
  FileResult<FileHandle> openExisting(const std::string& path,
                                      Access access) override {
    return files_.openExisting(path, access);
  }
  FileResult<FileHandle> create(const std::string& path) override {
    return files_.create(path);
  }
  FileResult<std::size_t> read(FileHandle handle, char* buffer,
                               std::size_t size) override {
    return files_.read(handle, buffer, size);
  }
  FileStatus write(FileHandle handle, const char* data,
                   std::size_t size) override {
    return files_.write(handle, data, size);
  }
  FileStatus cutAtPosition(FileHandle handle) override {
    return files_.cutAtPosition(handle);
  }
  FileStatus cutAt(FileHandle handle, std::uint64_t size) override {
    return files_.cutAt(handle, size);
  }
  FileStatus close(FileHandle handle) override { return files_.close(handle); }
  bool identify(const std::string& path, FileIdentity* identity) override {
    return files_.identify(path, identity);
  }
  bool isStream(const std::string& path) override {
    return files_.isStream(path);
  }
  std::optional<std::uint64_t> position(FileHandle /*handle*/) override {
    return std::nullopt;
  }
  FileResult<FileHandle> createReplacement(const std::string& /*path*/,
                                           FileHandle /*existing*/) override {
    return FileStatus(FileCause::kNotReplaceable, "name too long");
  }
  FileStatus commitReplacement(FileHandle /*handle*/) override {
    return FileStatus(FileCause::kOther, "no replacement");
  }
  void discardReplacement(FileHandle /*handle*/) override {}
  void lockForWriting(FileHandle /*handle*/) override {}

 private:
  MemoryFileSystem& files_;
};

// Without replacements every output is created (where it is missing) and
// written in place, and a failure is reported as by any file written in
// place: a file system that has no position gives the block of the piece's
// start.
TEST(FileUnitTest, OutputWithoutReplacementsIsWrittenInPlace) {
  for (const bool existed : {true, false}) {
    SCOPED_TRACE(existed ? "over an existing file" : "a new name");
    MemoryFileSystem memory;
    if (existed) memory.setFile("out", kEarlier);
    WithoutReplacements files(memory);
    UnitRig rig(files);
    rig.unit.openNamedForOutput("out");
    EXPECT_TRUE(memory.hasFile("out"));
    for (int i = 0; i < 3000; ++i) rig.unit.writeRecord(kResidualRecord);
    rig.unit.closeUnit();
    EXPECT_EQ(memory.contents("out"), records(3000, kResidualRecord));
    EXPECT_EQ(memory.names(), std::vector<std::string>{"out"});

    memory.setWriteFailure(FileUnit::kPieceSize + 5000, FileCause::kOther);
    const StopSeen seen = stopOf([&] {
      rig.unit.openNamedForOutput("out");
      for (int i = 0; i < 3000; ++i) rig.unit.writeRecord(kResidualRecord);
      rig.unit.closeUnit();
    });
    rig.unit.closeQuietly();
    expectStop(seen, kReadOnlyFile, Statement::kWrite, "out");
    EXPECT_EQ(memory.contents("out"),
              records(FileUnit::kPieceSize / kResidualLine, kResidualRecord));
  }
}

// ---- Streams: pipes and devices (memory file system).

TEST(FileUnitTest, StreamIsOpenedOneWayAtItsFirstUse) {
  MemoryFileSystem files;
  files.setFile("pipe", "1\n2\n");
  files.setStream("pipe");
  files.setFile("sink", "");
  files.setStream("sink");
  UnitRig rig(files);

  rig.unit.openNamed("pipe");
  EXPECT_TRUE(rig.unit.isOpen());
  EXPECT_EQ(files.openCount(), 0);
  StopSeen end;
  EXPECT_EQ(readAll(rig.unit, &end), (std::vector<float>{1, 2}));
  expectStop(end, kEndOfFile, Statement::kRead, "pipe");
  EXPECT_EQ(files.openCount(), 1);
  rig.unit.closeUnit();

  // Connected and closed without a read or a write: never opened.
  rig.unit.openNamed("pipe");
  rig.unit.closeUnit();
  EXPECT_FALSE(rig.unit.isOpen());

  rig.unit.openNamed("sink");
  EXPECT_EQ(files.openCount(), 0);
  for (int i = 0; i < 50; ++i) rig.unit.writeRecord(" record");
  rig.unit.closeUnit();
  EXPECT_EQ(files.contents("sink"), records(50, " record"));
  EXPECT_EQ(files.openCount(), 0);

  // As the output of a run it is written in place too, under the lock that
  // any writer of a stream takes, and gets each block as soon as it is
  // full.
  files.setFile("sink", "");
  const int locks = files.lockCount();
  rig.unit.openNamedForOutput("sink");
  EXPECT_EQ(files.openCount(), 0);
  for (int i = 0; i < 500; ++i) rig.unit.writeRecord(" record");
  EXPECT_EQ(files.lockCount(), locks + 1);
  rig.unit.closeUnit();
  EXPECT_EQ(files.contents("sink"), records(500, " record"));
  EXPECT_EQ(files.largestWrite(), FileUnit::kBlockSize);
  EXPECT_EQ(files.names(), (std::vector<std::string>{"pipe", "sink"}));
}

TEST(FileUnitTest, StreamRefusingItsDirectionStopsAtTheOpen) {
  MemoryFileSystem files;
  files.setFile("sink", "");
  files.setStream("sink");
  files.setReadOnly("sink");
  UnitRig rig(files);
  rig.unit.openNamed("sink");
  expectStop(stopOf([&] { rig.unit.writeRecord(" x"); }), kAccessNotAllowed,
             Statement::kOpen, "sink");
  // The end of the run has nothing to close.
  rig.unit.closeQuietly();
  EXPECT_FALSE(rig.unit.isOpen());
  EXPECT_EQ(files.openCount(), 0);
}

}  // namespace
}  // namespace pavlex
