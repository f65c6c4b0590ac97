#include "platform/windows_platform.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/utf16.h"
#include "tests/support/memory_platform.h"
#include "tests/support/read_stop.h"
#include "textio/file_unit.h"
#include "textio/list_input.h"
#include "textio/stop.h"

namespace pavlex {
namespace {

std::wstring wide(const std::string& utf8) {
  std::u16string utf16;
  EXPECT_TRUE(utf16Name(utf8, &utf16)) << utf8;
  return std::wstring(utf16.begin(), utf16.end());
}

std::string narrow(const std::wstring& text) {
  return utf8Text(std::u16string(text.begin(), text.end()));
}

// A fresh folder under the system's temporary folder, removed with
// everything in it (one level of folders) at the end of the test.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    wchar_t base[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, base);
    if (length == 0 || length > MAX_PATH) return;
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
      const std::wstring candidate = std::wstring(base) + L"pavlex-" +
                                     std::to_wstring(GetCurrentProcessId()) +
                                     L"-" +
                                     std::to_wstring(GetTickCount() + attempt);
      if (CreateDirectoryW(candidate.c_str(), nullptr)) {
        path_ = narrow(candidate);
        return;
      }
    }
  }
  ~TemporaryFolder() {
    if (path_.empty()) return;
    removeAll(wide(path_));
  }
  bool made() const { return !path_.empty(); }
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const {
    return path_ + "\\" + name;
  }

 private:
  static void removeAll(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring path = folder + L"\\" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
          removeAll(path);
        } else {
          SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
          DeleteFileW(path.c_str());
        }
      } while (FindNextFileW(search, &found));
      FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
  }

  std::string path_;
};

void writeFile(const std::string& path, const std::string& bytes) {
  const HANDLE file = CreateFileW(wide(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written,
            nullptr);
  CloseHandle(file);
  ASSERT_EQ(written, bytes.size());
}

bool exists(const std::string& path) {
  return GetFileAttributesW(wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string readFile(const std::string& path) {
  const HANDLE file =
      CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                  OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "<missing>";
  std::string bytes;
  char buffer[4096];
  DWORD count = 0;
  while (ReadFile(file, buffer, sizeof buffer, &count, nullptr) && count > 0) {
    bytes.append(buffer, count);
  }
  CloseHandle(file);
  return bytes;
}

// Unit 13 on the real file system, with a console that types nothing.
struct UnitRig {
  explicit UnitRig(FileSystem& files)
      : console(ConsoleStreams{input, output, error, false, false}),
        commandLine(0, nullptr),
        unit(files, console, commandLine) {}

  MemorySource input{""};
  MemorySink output;
  MemorySink error;
  Console console;
  CommandLine commandLine;
  FileUnit unit;
};

using testing_support::expectStop;
using testing_support::stopOf;
using testing_support::StopSeen;

// The first real of the file; the stop that ends the read, if any.
StopSeen readOneValue(FileUnit& unit, float* value) {
  return stopOf([&] {
    const ListVariable variable = ListVariable::real(*value);
    readListValues(unit.listSource(), unit.name(), &variable, 1);
  });
}

std::string records(int count, const std::string& record) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += record + "\r\n";
  return bytes;
}

class WindowsPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!folder_.made()) GTEST_SKIP() << "no temporary folder";
  }

  WindowsFileSystem files_;
  TemporaryFolder folder_;
};

TEST_F(WindowsPlatformTest, MissingFileIsCreatedExistingOneHoldsTheNewRecords) {
  const std::string path = folder_.file("fuel.res");
  UnitRig rig(files_);
  rig.unit.openNamed(path);
  float value = 0;
  expectStop(readOneValue(rig.unit, &value), kEndOfFile, Statement::kRead,
             path);
  rig.unit.closeQuietly();
  EXPECT_EQ(readFile(path), "");

  writeFile(path, std::string(5000, 'o'));
  rig.unit.openNamedForOutput(path);
  const std::string record = "     .1235E+01    -.1235E-01";
  for (int i = 0; i < 50; ++i) rig.unit.writeRecord(record);
  rig.unit.closeUnit();
  EXPECT_EQ(readFile(path), records(50, record));
}

// Another letter case, the short name, a dot folder, a folder and its way
// back, either slash, a drive letter and a trailing dot all name the data
// file; the residual question refuses them by its identity.
TEST_F(WindowsPlatformTest, EverySpellingOfANameHasItsIdentity) {
  CreateDirectoryW(wide(folder_.file("sub")).c_str(), nullptr);
  const std::string data = folder_.file("measurements.dat");
  writeFile(data, "1 2 3\n");
  writeFile(folder_.file("other.dat"), "1 2 3\n");
  FileIdentity original;
  ASSERT_TRUE(files_.identify(data, &original));

  wchar_t shortName[MAX_PATH];
  ASSERT_NE(GetShortPathNameW(wide(data).c_str(), shortName, MAX_PATH), 0u);
  wchar_t fullName[MAX_PATH];
  ASSERT_NE(GetFullPathNameW(wide(data).c_str(), MAX_PATH, fullName, nullptr),
            0u);
  std::string forward = data;
  for (char& c : forward) {
    if (c == '\\') c = '/';
  }
  const std::string spellings[] = {
      folder_.file("MEASUREMENTS.DAT"),
      folder_.file("Measurements.Dat"),
      narrow(shortName),
      folder_.file(".\\measurements.dat"),
      folder_.file("sub\\..\\measurements.dat"),
      folder_.file("sub/../measurements.dat"),
      forward,
      narrow(fullName),
      folder_.file("measurements.dat."),
  };
  for (const std::string& spelling : spellings) {
    SCOPED_TRACE(spelling);
    FileIdentity identity;
    ASSERT_TRUE(files_.identify(spelling, &identity));
    EXPECT_EQ(identity, original);
  }
  FileIdentity other;
  ASSERT_TRUE(files_.identify(folder_.file("other.dat"), &other));
  EXPECT_FALSE(other == original);
  FileIdentity none;
  EXPECT_FALSE(files_.identify(folder_.file("missing.dat"), &none));
  EXPECT_FALSE(files_.identify("NUL", &none));
}

TEST_F(WindowsPlatformTest, NameRefusals) {
  UnitRig rig(files_);
  const struct {
    const char* what;
    std::string name;
  } refused[] = {
      {"a folder that does not exist", folder_.file("nowhere\\out.txt")},
      {"a name too long", folder_.file(std::string(5000, 'a'))},
      {"a question mark", folder_.file("out?.res")},
      {"a vertical bar", folder_.file("a|b.res")},
      {"angle brackets", folder_.file("<b>.res")},
      {"a double quote", folder_.file("a\"b.res")},
      {"an asterisk", folder_.file("*.res")},
      {"a NUL byte", folder_.file(std::string("z.res\0evil", 10))},
      {"bytes that are no UTF-8", folder_.file("r\xE9sum\xE9.res")},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    expectStop(stopOf([&] { rig.unit.openNamed(c.name); }), kFileNotFound,
               Statement::kOpen, c.name);
  }
  EXPECT_FALSE(exists(folder_.file("z.res")));
  EXPECT_FALSE(exists(folder_.file("nowhere")));
}

TEST_F(WindowsPlatformTest, NonAsciiNamesNameTheirFiles) {
  const std::string names[] = {"r\xC3\xA9sum\xC3\xA9.dat", "\xE6\x95\xB0.res",
                               "\xF0\x9F\x93\x88.dat"};
  UnitRig rig(files_);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string path = folder_.file(name);
    rig.unit.openNamedForOutput(path);
    rig.unit.writeRecord(" one");
    rig.unit.closeUnit();
    EXPECT_EQ(readFile(path), records(1, " one"));
  }
}

// The reserved names are the devices, in any case, with an extension, in
// any folder: streams, never files, and never created.
TEST_F(WindowsPlatformTest, ReservedNamesAreDevices) {
  for (const std::string name :
       {"NUL", "nul", "Nul.txt", "nul.res", "CON", "con.dat", "PRN", "aux",
        "COM1", "com9.txt", "LPT1", "lpt9"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(files_.isStream(name));
    EXPECT_TRUE(files_.isStream(folder_.file(name)));
  }
  writeFile(folder_.file("fuel.dat"), "1 2 3\n");
  CreateDirectoryW(wide(folder_.file("sub")).c_str(), nullptr);
  EXPECT_FALSE(files_.isStream(folder_.file("fuel.dat")));
  EXPECT_FALSE(files_.isStream(folder_.file("sub")));
  EXPECT_FALSE(files_.isStream(folder_.file("missing.dat")));
  EXPECT_FALSE(files_.isStream(folder_.file("nullify.dat")));

  UnitRig rig(files_);
  rig.unit.openNamedForOutput("nul.res");
  for (int i = 0; i < 100; ++i) rig.unit.writeRecord(" record");
  rig.unit.closeUnit();
  rig.unit.openNamed("NUL");
  float value = 0;
  expectStop(readOneValue(rig.unit, &value), kEndOfFile, Statement::kRead,
             "NUL");
  rig.unit.closeQuietly();
}

// The device namespace holds devices and files alike: a file reached
// through it is that file, under its identity, and only the names of
// devices there are streams.
TEST_F(WindowsPlatformTest, DeviceNamespaceNamesFilesToo) {
  const std::string plain = folder_.file("fuel.dat");
  writeFile(plain, "1 2 3\n");
  FileIdentity expected;
  ASSERT_TRUE(files_.identify(plain, &expected));
  std::string slashed = plain;
  for (char& c : slashed) {
    if (c == '\\') c = '/';
  }
  for (const std::string& name :
       {"\\\\.\\" + plain, "//./" + slashed, "\\\\?\\" + plain}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(files_.isStream(name));
    FileIdentity identity;
    ASSERT_TRUE(files_.identify(name, &identity));
    EXPECT_EQ(identity, expected);
  }
  for (const std::string name :
       {"\\\\.\\COM1", "\\\\.\\COM10", "\\\\.\\pipe\\pavlex-none",
        "\\\\.\\PhysicalDrive0", "\\\\.\\C:", "//./nul"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(files_.isStream(name));
    FileIdentity identity;
    EXPECT_FALSE(files_.identify(name, &identity));
  }
}

// As on POSIX: a folder opens for reading, and its read fails; it cannot
// take the residual records.
TEST_F(WindowsPlatformTest, FolderAsDataOrResidualFile) {
  const std::string folder = folder_.file("sub");
  ASSERT_TRUE(CreateDirectoryW(wide(folder).c_str(), nullptr));
  UnitRig rig(files_);
  rig.unit.openNamed(folder);
  float value = 0;
  expectStop(readOneValue(rig.unit, &value), kNotOpenForReading,
             Statement::kRead, folder);
  rig.unit.closeQuietly();
  rig.unit.openNamedForOutput(folder);
  rig.unit.writeRecord(" one");
  expectStop(stopOf([&] { rig.unit.closeUnit(); }), kReadOnlyFile,
             Statement::kClose, folder);
}

// A file that another program holds: one that lets others read (a
// spreadsheet) is read but not written; one that lets no one in is not
// opened at all.
TEST_F(WindowsPlatformTest, FilesInUseByAnotherProgram) {
  const std::string path = folder_.file("held.dat");
  writeFile(path, "1.5 2 3\n");
  UnitRig rig(files_);
  for (const DWORD sharing : {DWORD{FILE_SHARE_READ}, DWORD{0}}) {
    SCOPED_TRACE(sharing);
    const HANDLE holder = CreateFileW(wide(path).c_str(), GENERIC_READ, sharing,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    if (sharing == FILE_SHARE_READ) {
      rig.unit.openNamedForOutput(path);
      float value = 0;
      EXPECT_FALSE(readOneValue(rig.unit, &value).stopped);
      EXPECT_EQ(value, 1.5f);
      expectStop(stopOf([&] { rig.unit.writeRecord(" x"); }), kReadOnlyFile,
                 Statement::kWrite, path);
      rig.unit.closeQuietly();
    } else {
      expectStop(stopOf([&] { rig.unit.openNamedForOutput(path); }),
                 kAccessNotAllowed, Statement::kOpen, path);
    }
    CloseHandle(holder);
  }
  EXPECT_EQ(readFile(path), "1.5 2 3\n");
}

TEST_F(WindowsPlatformTest, ReadOnlyFileIsReadButNotWritten) {
  const std::string path = folder_.file("protected.txt");
  writeFile(path, "1 2 3\n");
  ASSERT_TRUE(SetFileAttributesW(wide(path).c_str(), FILE_ATTRIBUTE_READONLY));
  const HANDLE probe = CreateFileW(wide(path).c_str(), GENERIC_WRITE, 0,
                                   nullptr, OPEN_EXISTING, 0, nullptr);
  if (probe != INVALID_HANDLE_VALUE) {
    CloseHandle(probe);
    GTEST_SKIP() << "the system lets this user write a read-only file "
                    "(wine run by root)";
  }
  UnitRig rig(files_);
  rig.unit.openNamedForOutput(path);
  expectStop(stopOf([&] { rig.unit.writeRecord(" x"); }), kReadOnlyFile,
             Statement::kWrite, path);
  rig.unit.closeQuietly();
  EXPECT_EQ(readFile(path), "1 2 3\n");
}

// ---- The output replaced whole.

const std::string kResidualRecord = "     .1235E+01    -.1235E-01";
const std::string kEarlier = "the earlier residual file\r\n";

void writeResiduals(FileUnit& unit, const std::string& path, int count) {
  unit.openNamedForOutput(path);
  for (int i = 0; i < count; ++i) unit.writeRecord(kResidualRecord);
}

std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(wide(folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = narrow(found.cFileName);
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

// Before the close nothing shows but the earlier file and the hidden name
// of the new one; after it, the new file alone.
TEST_F(WindowsPlatformTest, OutputReplacesTheFileWhole) {
  const std::string path = folder_.file("out.res");
  writeFile(path, kEarlier);
  UnitRig rig(files_);
  writeResiduals(rig.unit, path, 3000);
  EXPECT_EQ(readFile(path), kEarlier);
  const std::vector<std::string> during = namesIn(folder_.path());
  EXPECT_EQ(during.size(), 2u);
  for (const std::string& name : during) {
    EXPECT_TRUE(name == "out.res" || name.rfind(".pavlex-", 0) == 0) << name;
  }
  rig.unit.closeUnit();
  EXPECT_EQ(readFile(path), records(3000, kResidualRecord));
  EXPECT_EQ(namesIn(folder_.path()), std::vector<std::string>{"out.res"});
}

// A new name has no file before the close; a stop before the close leaves
// no file where there was none, and the earlier file as it was.
TEST_F(WindowsPlatformTest, OutputNewNameAndStopBeforeTheClose) {
  UnitRig rig(files_);
  const std::string fresh = folder_.file("new.res");
  writeResiduals(rig.unit, fresh, 10);
  EXPECT_FALSE(exists(fresh));
  rig.unit.closeUnit();
  EXPECT_EQ(readFile(fresh), records(10, kResidualRecord));

  writeResiduals(rig.unit, fresh, 3000);
  rig.unit.closeQuietly();
  EXPECT_EQ(readFile(fresh), records(10, kResidualRecord));
  writeResiduals(rig.unit, folder_.file("never.res"), 3000);
  rig.unit.closeQuietly();
  EXPECT_EQ(namesIn(folder_.path()), std::vector<std::string>{"new.res"});
}

// A program that holds the residual file keeps it from being replaced
// while it holds it without letting others remove it (and, where the
// system refuses a rename over any open file, while it holds it at all):
// after a short wait the run stops at the close with F6421 and the earlier
// file is kept. Either way nothing is left in the folder but the file.
TEST_F(WindowsPlatformTest, HeldFileIsReplacedOrKeptWithNothingLeftBehind) {
  const std::string path = folder_.file("out.res");
  const struct {
    DWORD sharing;
    bool mayBeReplaced;
  } cases[] = {
      {FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, true},
      {FILE_SHARE_READ | FILE_SHARE_WRITE, false},
  };
  for (const auto& held : cases) {
    SCOPED_TRACE(held.sharing);
    writeFile(path, kEarlier);
    const HANDLE holder =
        CreateFileW(wide(path).c_str(), GENERIC_READ, held.sharing, nullptr,
                    OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    UnitRig rig(files_);
    writeResiduals(rig.unit, path, 40);
    const StopSeen seen = stopOf([&] { rig.unit.closeUnit(); });
    CloseHandle(holder);
    if (held.mayBeReplaced && !seen.stopped) {
      EXPECT_EQ(readFile(path), records(40, kResidualRecord));
    } else {
      expectStop(seen, kReadOnlyFile, Statement::kClose, path);
      EXPECT_EQ(readFile(path), kEarlier);
    }
    EXPECT_EQ(namesIn(folder_.path()), std::vector<std::string>{"out.res"});
  }
}

// The earlier file's attributes are the new file's.
TEST_F(WindowsPlatformTest, ReplacementKeepsTheAttributes) {
  const std::string path = folder_.file("out.res");
  writeFile(path, kEarlier);
  const DWORD attributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
  ASSERT_TRUE(SetFileAttributesW(wide(path).c_str(), attributes));
  UnitRig rig(files_);
  writeResiduals(rig.unit, path, 40);
  rig.unit.closeUnit();
  EXPECT_EQ(readFile(path), records(40, kResidualRecord));
  EXPECT_EQ(GetFileAttributesW(wide(path).c_str()) & attributes, attributes);
}

// A file of two names is written in place, so that both show the records.
TEST_F(WindowsPlatformTest, FileOfTwoNamesIsWrittenInPlace) {
  const std::string path = folder_.file("out.res");
  const std::string link = folder_.file("out.link");
  writeFile(path, kEarlier);
  ASSERT_TRUE(CreateHardLinkW(wide(link).c_str(), wide(path).c_str(), nullptr));
  UnitRig rig(files_);
  writeResiduals(rig.unit, link, 40);
  rig.unit.closeUnit();
  EXPECT_EQ(readFile(path), records(40, kResidualRecord));
  EXPECT_EQ(readFile(link), records(40, kResidualRecord));
  EXPECT_EQ(namesIn(folder_.path()).size(), 2u);
}

// Each error code has the cause of the condition the stops report, and
// the system's words without their line end.
TEST(WindowsErrorTest, EachErrorHasItsCause) {
  const struct {
    DWORD error;
    FileCause cause;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, FileCause::kMissing},
      {ERROR_PATH_NOT_FOUND, FileCause::kMissing},
      {ERROR_INVALID_NAME, FileCause::kMissing},
      {ERROR_BAD_NETPATH, FileCause::kMissing},
      {ERROR_DIRECTORY, FileCause::kMissing},
      {ERROR_FILENAME_EXCED_RANGE, FileCause::kMissing},
      {ERROR_ACCESS_DENIED, FileCause::kDenied},
      {ERROR_WRITE_PROTECT, FileCause::kReadOnly},
      {ERROR_SHARING_VIOLATION, FileCause::kReadOnly},
      {ERROR_LOCK_VIOLATION, FileCause::kReadOnly},
      {ERROR_TOO_MANY_OPEN_FILES, FileCause::kTooManyOpenFiles},
      {ERROR_NOT_ENOUGH_MEMORY, FileCause::kNoMemory},
      {ERROR_DISK_FULL, FileCause::kNoSpace},
      {ERROR_HANDLE_DISK_FULL, FileCause::kNoSpace},
      {1295, FileCause::kNoSpace},
      {ERROR_FILE_TOO_LARGE, FileCause::kNoSpace},
      {ERROR_BROKEN_PIPE, FileCause::kOther},
      {ERROR_NO_DATA, FileCause::kOther},
      {ERROR_FILE_EXISTS, FileCause::kOther},
      {ERROR_INVALID_HANDLE, FileCause::kOther},
      {ERROR_CRC, FileCause::kOther},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fileCauseOfWindowsError(c.error), c.cause) << c.error;
    const FileStatus status = fileStatusOfWindowsError(c.error);
    EXPECT_EQ(status.cause(), c.cause) << c.error;
    EXPECT_FALSE(status.message().empty()) << c.error;
    EXPECT_NE(status.message().back(), '\n') << c.error;
  }
  // The conditions the stops then report.
  EXPECT_EQ(openFailureCondition(fileCauseOfWindowsError(ERROR_PATH_NOT_FOUND)),
            kFileNotFound);
  EXPECT_EQ(writeFailureCondition(fileCauseOfWindowsError(ERROR_DISK_FULL)),
            kNoSpace);
  EXPECT_EQ(writeFailureCondition(fileCauseOfWindowsError(ERROR_NO_DATA)),
            kReadOnlyFile);
}

// A pipe ends when its writer leaves; writing to one whose reader has left
// fails (F6421 on the console), never ends the process.
TEST(WindowsConsoleTest, PipesEndAndBreak) {
  HANDLE reader;
  HANDLE writer;
  ASSERT_TRUE(CreatePipe(&reader, &writer, nullptr, 0));
  HandleSink sink(writer);
  EXPECT_TRUE(sink.write("1\r\n2\n", 5).ok());
  CloseHandle(writer);
  HandleSource source(reader);
  char buffer[16];
  EXPECT_EQ(source.read(buffer, sizeof buffer).value(), 5u);
  EXPECT_EQ(std::string(buffer, 5), "1\r\n2\n");
  const FileResult<std::size_t> ended = source.read(buffer, sizeof buffer);
  EXPECT_TRUE(ended.ok());
  EXPECT_EQ(ended.value(), 0u);
  CloseHandle(reader);

  ASSERT_TRUE(CreatePipe(&reader, &writer, nullptr, 0));
  CloseHandle(reader);
  HandleSink broken(writer);
  const FileStatus refused = broken.write("x", 1);
  EXPECT_EQ(writeFailureCondition(refused.cause()), kReadOnlyFile);
  EXPECT_EQ(refused.message(), "Broken pipe");
  CloseHandle(writer);
}

// The standard handles a program gets when it is started without a
// console (none, an invalid one, a closed one) are filled with the null
// device so that input cannot be read, output cannot be written, and the
// error stream swallows the message; open ones are left as they are.
TEST(WindowsConsoleTest, MissingStandardHandlesAreFilled) {
  const HANDLE saved[] = {GetStdHandle(STD_INPUT_HANDLE),
                          GetStdHandle(STD_OUTPUT_HANDLE),
                          GetStdHandle(STD_ERROR_HANDLE)};
  HANDLE reader;
  HANDLE writer;
  ASSERT_TRUE(CreatePipe(&reader, &writer, nullptr, 0));
  CloseHandle(reader);
  HANDLE closed;
  ASSERT_TRUE(CreatePipe(&closed, &reader, nullptr, 0));
  CloseHandle(closed);
  CloseHandle(reader);

  const struct {
    const char* what;
    HANDLE input;
    HANDLE output;
    HANDLE error;
  } starts[] = {
      {"none", nullptr, nullptr, nullptr},
      {"invalid", INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE,
       INVALID_HANDLE_VALUE},
      {"closed", closed, closed, closed},
  };
  for (const auto& start : starts) {
    SCOPED_TRACE(start.what);
    SetStdHandle(STD_INPUT_HANDLE, start.input);
    SetStdHandle(STD_OUTPUT_HANDLE, start.output);
    SetStdHandle(STD_ERROR_HANDLE, start.error);
    const bool filled = fillClosedStandardHandles();
    HandleSource input(standardHandle(StandardStream::kInput));
    HandleSink output(standardHandle(StandardStream::kOutput));
    HandleSink error(standardHandle(StandardStream::kError));
    char buffer[4];
    const bool read = input.read(buffer, sizeof buffer).ok();
    const bool written = output.write("x", 1).ok();
    const bool message = error.write("message", 7).ok();
    for (const DWORD id :
         {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
      CloseHandle(GetStdHandle(id));
    }
    EXPECT_TRUE(filled);
    EXPECT_FALSE(read);
    EXPECT_FALSE(written);
    EXPECT_TRUE(message);
  }

  // An open handle is kept.
  SetStdHandle(STD_INPUT_HANDLE, saved[0]);
  SetStdHandle(STD_OUTPUT_HANDLE, saved[1]);
  SetStdHandle(STD_ERROR_HANDLE, writer);
  EXPECT_TRUE(fillClosedStandardHandles());
  EXPECT_EQ(GetStdHandle(STD_ERROR_HANDLE), writer);
  SetStdHandle(STD_ERROR_HANDLE, saved[2]);
  CloseHandle(writer);
  EXPECT_EQ(GetStdHandle(STD_INPUT_HANDLE), saved[0]);
  EXPECT_EQ(GetStdHandle(STD_OUTPUT_HANDLE), saved[1]);
}

}  // namespace
}  // namespace pavlex
