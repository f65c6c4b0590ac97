// The file unit on real files of a POSIX system: creating, replacing and
// writing in place through the system's calls, links, permissions, a full
// device, and signals that end the run while a file is written.
#include "textio/file_unit.h"

#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/posix_platform.h"
#include "tests/support/memory_console.h"
#include "tests/support/read_stop.h"
#include "tests/support/unit_reads.h"
#include "textio/stop.h"

namespace pavlex {
namespace {

using testing_support::expectStop;
using testing_support::kEarlier;
using testing_support::kResidualRecord;
using testing_support::readAll;
using testing_support::records;
using testing_support::repeated;
using testing_support::stopOf;
using testing_support::StopSeen;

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
  expectStop(stopOf([&] { rig.unit.closeUnit(); }), kNoSpace, Statement::kClose,
             device);

  rig.unit.openNamed(device);
  expectStop(stopOf([&] {
               for (int i = 0; i < 40; ++i) rig.unit.writeRecord(record);
             }),
             kNoSpace, Statement::kWrite, device);
  rig.unit.closeQuietly();
  EXPECT_FALSE(rig.unit.isOpen());
}

// ---- Real files: the output replaced whole.

std::vector<std::string> namesIn(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

struct stat statusOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
  return status;
}

void writeResiduals(FileUnit& unit, const std::string& name, int count) {
  unit.openNamedForOutput(name);
  for (int i = 0; i < count; ++i) unit.writeRecord(kResidualRecord);
}

// Before the close nothing shows but the earlier file (and the hidden name
// of the new one, where the file system has no unnamed files); after it,
// a new file with the earlier one's bits, owner and group.
TEST_F(PosixFileUnitTest, OutputReplacesTheFileKeepingItsBits) {
  const std::string path = directory_.file("out.res");
  writeFile(path, kEarlier);
  ASSERT_EQ(chmod(path.c_str(), 0604), 0);
  const struct stat before = statusOf(path);
  UnitRig rig(files_);
  writeResiduals(rig.unit, path, 3000);
  EXPECT_EQ(readFile(path), kEarlier);
  for (const std::string& name : namesIn(directory_.file(""))) {
    EXPECT_TRUE(name == "out.res" || name.rfind(".pavlex-", 0) == 0) << name;
  }
  rig.unit.closeUnit();
  const struct stat after = statusOf(path);
  EXPECT_EQ(readFile(path), records(3000, kResidualRecord));
  EXPECT_NE(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode & 07777, 0604u);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  EXPECT_EQ(namesIn(directory_.file("")), std::vector<std::string>{"out.res"});
}

// A new name gets the bits of a create; a stop before the close leaves no
// file where there was none, and the earlier file as it was.
TEST_F(PosixFileUnitTest, OutputNewNameAndStopBeforeTheClose) {
  const mode_t mask = umask(027);
  UnitRig rig(files_);
  const std::string fresh = directory_.file("new.res");
  writeResiduals(rig.unit, fresh, 10);
  EXPECT_FALSE(std::filesystem::exists(fresh));
  rig.unit.closeUnit();
  umask(mask);
  EXPECT_EQ(readFile(fresh), records(10, kResidualRecord));
  EXPECT_EQ(statusOf(fresh).st_mode & 07777, 0640u);

  writeResiduals(rig.unit, fresh, 3000);
  rig.unit.closeQuietly();
  EXPECT_EQ(readFile(fresh), records(10, kResidualRecord));
  const std::string never = directory_.file("never.res");
  writeResiduals(rig.unit, never, 3000);
  rig.unit.closeQuietly();
  EXPECT_EQ(namesIn(directory_.file("")), std::vector<std::string>{"new.res"});
}

// In a folder whose path leaves no room for the new file's hidden name
// (a name the system still takes), a missing file is created and written,
// an existing one written in place: the records arrive either way, and no
// other name is left.
TEST_F(PosixFileUnitTest, OutputWhereNoHiddenNameFits) {
  std::string folder = directory_.file("");
  folder.pop_back();
  const std::size_t longest = PATH_MAX - 8;
  while (folder.size() < longest) {
    const std::size_t room = longest - folder.size() - 1;
    folder += "/" + std::string(room < 200 ? room : 200, 'd');
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0) << folder.size();
  }
  const std::string path = folder + "/r";
  UnitRig rig(files_);
  writeResiduals(rig.unit, path, 10);
  EXPECT_TRUE(std::filesystem::exists(path));
  rig.unit.closeUnit();
  EXPECT_EQ(readFile(path), records(10, kResidualRecord));
  const ino_t created = statusOf(path).st_ino;
  writeResiduals(rig.unit, path, 20);
  rig.unit.closeUnit();
  EXPECT_EQ(readFile(path), records(20, kResidualRecord));
  EXPECT_EQ(statusOf(path).st_ino, created);
  EXPECT_EQ(namesIn(folder + "/"), std::vector<std::string>{"r"});
}

// A symbolic link keeps pointing at its target, which the new file
// replaces (or, dangling, becomes); a file of two names is written in
// place, so that both show the records.
TEST_F(PosixFileUnitTest, OutputThroughLinks) {
  UnitRig rig(files_);
  const std::string target = directory_.file("target.res");
  const std::string symbolic = directory_.file("link.res");
  writeFile(target, kEarlier);
  ASSERT_EQ(symlink("target.res", symbolic.c_str()), 0);
  writeResiduals(rig.unit, symbolic, 50);
  rig.unit.closeUnit();
  EXPECT_TRUE(S_ISLNK(statusOf(symbolic).st_mode));
  EXPECT_EQ(readFile(target), records(50, kResidualRecord));

  const std::string dangling = directory_.file("dangling.res");
  ASSERT_EQ(symlink("made.res", dangling.c_str()), 0);
  writeResiduals(rig.unit, dangling, 5);
  EXPECT_FALSE(std::filesystem::exists(directory_.file("made.res")));
  rig.unit.closeUnit();
  EXPECT_TRUE(S_ISLNK(statusOf(dangling).st_mode));
  EXPECT_EQ(readFile(directory_.file("made.res")), records(5, kResidualRecord));

  const std::string first = directory_.file("first.res");
  const std::string second = directory_.file("second.res");
  writeFile(first, kEarlier);
  ASSERT_EQ(link(first.c_str(), second.c_str()), 0);
  const ino_t inode = statusOf(first).st_ino;
  writeResiduals(rig.unit, second, 3000);
  rig.unit.closeUnit();
  EXPECT_EQ(statusOf(second).st_ino, inode);
  EXPECT_EQ(readFile(first), records(3000, kResidualRecord));
}

// Writes residual records over `path` and ends by `signal` while the
// replacement is written; exits instead when the replacement's hidden name
// is not where the signal should find it.
void writeUntilSignal(const std::string& folder, const std::string& path,
                      bool unnamed, int signal) {
  const struct rlimit noCore = {0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  PosixFileSystem files(unnamed);
  UnitRig rig(files);
  writeResiduals(rig.unit, path, 3000);
  if (namesIn(folder).size() != (unnamed ? 1u : 2u)) _exit(3);
  raise(signal);
  _exit(4);
}

// A signal that ends the run while a replacement is written leaves the
// earlier file and nothing else, named or unnamed, and the run still ends
// by the signal.
TEST_F(PosixFileUnitTest, SignalLeavesTheEarlierFileAlone) {
  const std::string path = directory_.file("out.res");
  for (const bool unnamed : {true, false}) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
      SCOPED_TRACE(std::string(unnamed ? "unnamed" : "hidden name") +
                   ", signal " + std::to_string(signal));
      writeFile(path, kEarlier);
      EXPECT_EXIT(writeUntilSignal(directory_.file(""), path, unnamed, signal),
                  ::testing::KilledBySignal(signal), "");
      EXPECT_EQ(readFile(path), kEarlier);
      EXPECT_EQ(namesIn(directory_.file("")),
                std::vector<std::string>{"out.res"});
    }
  }
}

}  // namespace
}  // namespace pavlex
