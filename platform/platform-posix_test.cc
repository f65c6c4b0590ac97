#include "platform/posix_platform.h"

#include <errno.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace pavlex {
namespace {

// Each error number the program tells apart has its cause, and every
// status carries the system's own text for it.
TEST(PosixErrorTest, EachErrorHasItsCause) {
  const struct {
    int error;
    FileCause cause;
  } cases[] = {
      {ENOENT, FileCause::kMissing},
      {ENOTDIR, FileCause::kMissing},
      {ENAMETOOLONG, FileCause::kMissing},
      {ELOOP, FileCause::kMissing},
      {EACCES, FileCause::kDenied},
      {EPERM, FileCause::kDenied},
      {EISDIR, FileCause::kDenied},
      {EROFS, FileCause::kReadOnly},
      {ETXTBSY, FileCause::kReadOnly},
      {EMFILE, FileCause::kTooManyOpenFiles},
      {ENFILE, FileCause::kTooManyOpenFiles},
      {ENOSPC, FileCause::kNoSpace},
#ifdef EDQUOT
      {EDQUOT, FileCause::kNoSpace},
#endif
      {EFBIG, FileCause::kNoSpace},
      {ENOMEM, FileCause::kNoMemory},
      {EIO, FileCause::kOther},
      {EBADF, FileCause::kOther},
      {EPIPE, FileCause::kOther},
  };
  for (const auto& c : cases) {
    const FileStatus status = fileStatusOfErrno(c.error);
    EXPECT_EQ(status.cause(), c.cause) << c.error;
    EXPECT_EQ(status.message(), std::strerror(c.error)) << c.error;
  }
}

// A refusal reaches the caller as its cause, not as a number: a missing
// folder, a name that names no file, a folder opened for writing (refused
// to root too) or read. A pipe has no position, and names no output
// stream of the run's own.
TEST(PosixErrorTest, RefusalsOfRealCalls) {
  PosixFileSystem files;
  const FileResult<FileHandle> missing =
      files.openExisting("/nonexistent-folder/x.dat", Access::kReadOnly);
  EXPECT_EQ(missing.cause(), FileCause::kMissing);
  EXPECT_EQ(missing.status().message(), std::strerror(ENOENT));
  EXPECT_EQ(files.create(std::string("a\0b", 3)).cause(), FileCause::kMissing);
  EXPECT_EQ(files.openExisting("/", Access::kReadWrite).cause(),
            FileCause::kDenied);
  const FileResult<FileHandle> folder =
      files.openExisting("/", Access::kReadOnly);
  ASSERT_TRUE(folder.ok());
  char byte;
  EXPECT_EQ(files.read(folder.value(), &byte, 1).cause(), FileCause::kDenied);
  EXPECT_TRUE(files.close(folder.value()).ok());

  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  EXPECT_FALSE(files.position(FileHandle(pipe[0])).has_value());
  EXPECT_FALSE(files.openOwnOutputStream("/dev/fd/" + std::to_string(pipe[1]))
                   .namesFile());
  ::close(pipe[0]);
  ::close(pipe[1]);
}

}  // namespace
}  // namespace pavlex
