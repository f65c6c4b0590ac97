#include "textio/file_unit.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/memory_console.h"
#include "tests/support/memory_platform.h"
#include "textio/list_input.h"
#include "textio/posix_platform.h"
#include "textio/stop.h"

namespace pavlex {
namespace {

const std::string kQuestion =
    "File name missing or blank - please enter file name\r\nUNIT 13? ";

struct StopSeen {
  bool stopped = false;
  int code = 0;
  Statement statement = Statement::kRead;
  std::string unit;
};

template <typename Action>
StopSeen stopOf(Action action) {
  StopSeen seen;
  try {
    action();
  } catch (const Stop& stop) {
    EXPECT_EQ(stop.kind(), StopKind::kInputOutput);
    seen.stopped = true;
    seen.code = stop.code();
    seen.statement = stop.statement();
    seen.unit = stop.unit();
  }
  return seen;
}

void expectStop(const StopSeen& seen, int code, Statement statement,
                const std::string& unit) {
  EXPECT_TRUE(seen.stopped);
  EXPECT_EQ(seen.code, code);
  EXPECT_EQ(seen.statement, statement);
  EXPECT_EQ(seen.unit, unit);
}

// One real per read until the reads stop; the values read and the stop.
std::vector<float> readAll(FileUnit& unit, StopSeen* end) {
  std::vector<float> values;
  *end = stopOf([&] {
    for (;;) {
      float value = 0;
      const ListVariable variable = ListVariable::real(value);
      readListValues(unit.listSource(), unit.name(), &variable, 1);
      values.push_back(value);
    }
  });
  return values;
}

// A fresh directory under the system's temporary directory, removed with
// everything in it at the end of the test.
class TemporaryDirectory {
 public:
  TemporaryDirectory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "pavlex-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TemporaryDirectory() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  bool made() const { return !path_.empty(); }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

std::string records(int count, const std::string& record) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += record + "\r\n";
  return bytes;
}

std::string repeated(std::size_t count, char c) { return std::string(count, c); }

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
  EXPECT_EQ(std::vector<float>(row, row + 3),
            (std::vector<float>{10, 11, 12}));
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
  expectStop(stopOf([&] {
               for (int i = 0; i < 100; ++i) rig.unit.writeRecord(record);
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
    SCOPED_TRACE("buffer not yet full: the close writes");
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
    SCOPED_TRACE("buffer full: the write writes");
    MemoryFileSystem files;
    files.setCapacity(1500);
    UnitRig rig(files);
    rig.unit.openNamed("out");
    const StopSeen seen = stopOf([&] {
      for (int i = 0; i < 100; ++i) rig.unit.writeRecord(record);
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
  const Case cases[] = {
      {"a record cut by the buffer's end", 28, 100, 1500, Statement::kWrite,
       34},
      {"a record ending with the buffer", 62, 100, 1500, Statement::kWrite,
       16},
      // Filled exactly, the buffer is written at once, not at the close.
      {"records filling the buffer", 62, 16, 1000, Statement::kWrite, 0},
      {"a line end cut by the buffer's end", 39, 100, 1500,
       Statement::kWrite, 24},
      {"the close after a buffer was written", 28, 40, 1040,
       Statement::kClose, 34},
      {"records longer than the buffer", 3000, 5, 5000, Statement::kWrite, 1},
  };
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

// ---- Real files.

class PosixFileUnitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!directory_.made()) GTEST_SKIP() << "no temporary directory";
  }

  PosixFileSystem files_;
  TemporaryDirectory directory_;
};

TEST_F(PosixFileUnitTest, MissingFileIsCreatedAndStaysEmpty) {
  const std::string path = directory_.file("absent.dat");
  UnitRig rig(files_);
  rig.unit.openNamed("  " + path + "  ");
  EXPECT_TRUE(std::filesystem::exists(path));
  StopSeen end;
  EXPECT_TRUE(readAll(rig.unit, &end).empty());
  expectStop(end, kEndOfFile, Statement::kRead, path);
  rig.unit.closeQuietly();
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

TEST_F(PosixFileUnitTest, ExistingFileHoldsExactlyTheNewRecords) {
  const std::string path = directory_.file("residuals.txt");
  writeFile(path, repeated(5000, 'o'));
  UnitRig rig(files_);
  // Another name for the same file has the same identity.
  rig.unit.openNamed(directory_.file("./residuals.txt"));
  FileIdentity identity;
  ASSERT_TRUE(files_.identify(path, &identity));
  EXPECT_EQ(rig.unit.identity(), identity);
  const std::string record = "     .1235E+01    -.1235E-01";
  for (int i = 0; i < 50; ++i) rig.unit.writeRecord(record);
  rig.unit.closeUnit();
  EXPECT_EQ(readFile(path), records(50, record));

  // An open that writes nothing leaves the file as it was.
  rig.unit.openNamed(path);
  rig.unit.closeUnit();
  EXPECT_EQ(readFile(path), records(50, record));
}

TEST_F(PosixFileUnitTest, PathRefusals) {
  const std::string missing = directory_.file("nowhere/out.txt");
  UnitRig rig(files_);
  expectStop(stopOf([&] { rig.unit.openNamed(missing); }), kFileNotFound,
             Statement::kOpen, missing);
  const std::string tooLong = directory_.file(repeated(5000, 'a'));
  expectStop(stopOf([&] { rig.unit.openNamed(tooLong); }), kFileNotFound,
             Statement::kOpen, tooLong);
}

// A link to a missing file is a missing file: its target is created.
TEST_F(PosixFileUnitTest, DanglingLinks) {
  const std::string link = directory_.file("dl");
  const std::string target = directory_.file("nowhere.dat");
  ASSERT_EQ(symlink("nowhere.dat", link.c_str()), 0);
  UnitRig rig(files_);
  rig.unit.openNamed(link);
  StopSeen end;
  EXPECT_TRUE(readAll(rig.unit, &end).empty());
  expectStop(end, kEndOfFile, Statement::kRead, link);
  rig.unit.closeQuietly();
  EXPECT_TRUE(std::filesystem::exists(target));
  EXPECT_EQ(std::filesystem::file_size(target), 0u);

  const std::string written = directory_.file("out-link");
  ASSERT_EQ(symlink("out.res", written.c_str()), 0);
  rig.unit.openNamed(written);
  rig.unit.writeRecord(" one");
  rig.unit.closeUnit();
  EXPECT_EQ(readFile(directory_.file("out.res")), records(1, " one"));

  const std::string intoNowhere = directory_.file("dm");
  ASSERT_EQ(symlink(directory_.file("missing/zz").c_str(), intoNowhere.c_str()),
            0);
  expectStop(stopOf([&] { rig.unit.openNamed(intoNowhere); }), kFileNotFound,
             Statement::kOpen, intoNowhere);
  EXPECT_FALSE(std::filesystem::exists(directory_.file("missing")));
}

// The system would see only the part of a name before a NUL byte.
TEST_F(PosixFileUnitTest, NameWithNulNamesNoFile) {
  const std::string before = directory_.file("z.res");
  const std::string name = before + std::string("\0evil", 5);
  UnitRig rig(files_);
  expectStop(stopOf([&] { rig.unit.openNamed(name); }), kFileNotFound,
             Statement::kOpen, name);
  EXPECT_FALSE(std::filesystem::exists(before));
  FileIdentity identity;
  writeFile(before, "1\n");
  EXPECT_FALSE(files_.identify(name, &identity));
  expectStop(stopOf([&] { rig.unit.openNamed(name); }), kFileNotFound,
             Statement::kOpen, name);
  EXPECT_EQ(readFile(before), "1\n");
}

TEST_F(PosixFileUnitTest, ReadOnlyFileOnWrite) {
  if (geteuid() == 0) {
    GTEST_SKIP() << "running as root: a file without write permission is "
                    "still opened for writing";
  }
  const std::string path = directory_.file("protected.txt");
  writeFile(path, "1 2 3\n");
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  UnitRig rig(files_);
  rig.unit.openNamed(path);
  expectStop(stopOf([&] { rig.unit.writeRecord(" x"); }), kReadOnlyFile,
             Statement::kWrite, path);
  rig.unit.closeQuietly();
  EXPECT_EQ(readFile(path), "1 2 3\n");
}

TEST_F(PosixFileUnitTest, FullDevice) {
  const std::string device = "/dev/full";
  if (!std::filesystem::exists(device)) GTEST_SKIP() << "no " << device;
  const std::string record(28, 'r');
  UnitRig rig(files_);
  rig.unit.openNamed(device);
  rig.unit.writeRecord(record);
  expectStop(stopOf([&] { rig.unit.closeUnit(); }), kNoSpace,
             Statement::kClose, device);

  rig.unit.openNamed(device);
  expectStop(stopOf([&] {
               for (int i = 0; i < 40; ++i) rig.unit.writeRecord(record);
             }),
             kNoSpace, Statement::kWrite, device);
  rig.unit.closeQuietly();
  EXPECT_FALSE(rig.unit.isOpen());
}

}  // namespace
}  // namespace pavlex
