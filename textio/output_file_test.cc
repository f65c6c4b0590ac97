/*
 * Runs the whole-file write against an in-memory file system, one table row per situation. Each
 * row prepares the files, opens the name once just to see which connection is chosen, and then
 * writes for real. Afterwards the status, the contents, the list of names and the count of open
 * handles are compared with what the row expects.
 */
#include "textio/output_file.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/memory_platform.h"

namespace pavlex {
namespace {

const std::string kEarlier = "the earlier file\r\n";
const std::string kNew = "the new file, longer than the earlier one\r\n";

// The whole file by the one rule of both programs: replaced where it can
// be, else written in place; a failure leaves the name as it was and
// nothing beside it, and says why in the system's words.
TEST(OutputFileTest, WholeFileReplacedOrWrittenInPlace) {
  const struct {
    const char* what;
    const char* name;
    void (*set)(MemoryFileSystem&);
    // What writeWholeFile() reports, not the open: the probe's open must succeed in every row,
    // even where the write is to fail.
    FileCause result;
    const char* message;
    Connection connection;
    std::string left;
  } cases[] = {
      {"a new name", "out", [](MemoryFileSystem&) {}, FileCause::kNone, "",
       Connection::kReplacement, kNew},
      {"an earlier file", "out",
       [](MemoryFileSystem& files) { files.setFile("out", kEarlier); },
       FileCause::kNone, "", Connection::kReplacement, kNew},
      {"a file of two names", "out",
       [](MemoryFileSystem& files) {
         files.setFile("out", kEarlier);
         files.setHardLinked("out");
       },
       FileCause::kNone, "", Connection::kFile, kNew},
      {"a folder where nothing can be made", "dir/out",
       [](MemoryFileSystem& files) {
         files.setFile("dir/out", kEarlier);
         // The existing file still opens for writing, so when no replacement can be made beside
         // it, the open falls back to kFile.
         files.setNoNewFiles("dir");
       },
       FileCause::kNone, "", Connection::kFile, kNew},
      {"a read-only file", "out",
       [](MemoryFileSystem& files) {
         files.setFile("out", kEarlier);
         // The open succeeds through its read-only attempt, hence kFile; the kDenied comes from
         // the refusal it kept, and is returned before anything is cut or written.
         files.setReadOnly("out");
       },
       FileCause::kDenied, "Permission denied", Connection::kFile, kEarlier},
      {"a failing write", "out",
       [](MemoryFileSystem& files) {
         files.setFile("out", kEarlier);
         // The failure comes after the open, so the connection is still kReplacement, and
         // discarding the replacement leaves the earlier text whole.
         files.setWriteFailure(10, FileCause::kNoSpace);
       },
       FileCause::kNoSpace, "No space left on device", Connection::kReplacement,
       kEarlier},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem files;
    c.set(files);
    const std::string name = c.name;
    OutputFile probe(files);
    ASSERT_TRUE(probe.open(name).ok());
    EXPECT_EQ(probe.connection(), c.connection);
    // Abandoning without a write must change nothing, or the second pass would start from another
    // state: a new name has to be missing again, and an earlier file uncut.
    probe.abandon();
    const FileStatus written = writeWholeFile(files, name, kNew);
    EXPECT_EQ(written.cause(), c.result);
    EXPECT_EQ(written.message(), c.message);
    EXPECT_EQ(files.contents(name), c.left);
    EXPECT_EQ(files.names(), std::vector<std::string>{name});
    // Covers both passes, including the earlier file's handle, which open() gives up once it has a
    // replacement.
    EXPECT_EQ(files.openCount(), 0);
  }
}

}  // namespace
}  // namespace pavlex
