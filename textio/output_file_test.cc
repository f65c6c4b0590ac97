#include "textio/output_file.h"

#include <errno.h>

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
// nothing beside it.
TEST(OutputFileTest, WholeFileReplacedOrWrittenInPlace) {
  const struct {
    const char* what;
    const char* name;
    void (*set)(MemoryFileSystem&);
    int result;
    Connection connection;
    std::string left;
  } cases[] = {
      {"a new name", "out", [](MemoryFileSystem&) {}, 0,
       Connection::kReplacement, kNew},
      {"an earlier file", "out",
       [](MemoryFileSystem& files) { files.setFile("out", kEarlier); }, 0,
       Connection::kReplacement, kNew},
      {"a file of two names", "out",
       [](MemoryFileSystem& files) {
         files.setFile("out", kEarlier);
         files.setHardLinked("out");
       },
       0, Connection::kFile, kNew},
      {"a folder where nothing can be made", "dir/out",
       [](MemoryFileSystem& files) {
         files.setFile("dir/out", kEarlier);
         files.setNoNewFiles("dir");
       },
       0, Connection::kFile, kNew},
      {"a read-only file", "out",
       [](MemoryFileSystem& files) {
         files.setFile("out", kEarlier);
         files.setReadOnly("out");
       },
       -EACCES, Connection::kFile, kEarlier},
      {"a failing write", "out",
       [](MemoryFileSystem& files) {
         files.setFile("out", kEarlier);
         files.setWriteFailure(10, ENOSPC);
       },
       -ENOSPC, Connection::kReplacement, kEarlier},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem files;
    c.set(files);
    const std::string name = c.name;
    OutputFile probe(files);
    ASSERT_GE(probe.open(name), 0);
    EXPECT_EQ(probe.connection(), c.connection);
    probe.abandon();
    EXPECT_EQ(writeWholeFile(files, name, kNew), c.result);
    EXPECT_EQ(files.contents(name), c.left);
    EXPECT_EQ(files.names(), std::vector<std::string>{name});
    EXPECT_EQ(files.openCount(), 0);
  }
}

}  // namespace
}  // namespace pavlex
