#include "platform/posix_platform.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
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

// The console's streams fail with the same causes and texts as files: a
// full device, a descriptor open for the other direction. What was read
// before is not lost to a later failure.
TEST(PosixStreamTest, FailuresAreCauses) {
  const int full = ::open("/dev/full", O_WRONLY);
  if (full >= 0) {
    const FileStatus written = FdSink(full).write("x", 1);
    EXPECT_EQ(written.cause(), FileCause::kNoSpace);
    EXPECT_EQ(written.message(), std::strerror(ENOSPC));
    ::close(full);
  } else {
    std::printf("no /dev/full: its case is left out\n");
  }

  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  EXPECT_TRUE(FdSink(pipe[1]).write("12", 2).ok());
  ::close(pipe[1]);
  char buffer[4];
  const FileResult<std::size_t> read = FdSource(pipe[0]).read(buffer, 4);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(std::string(buffer, read.value()), "12");
  EXPECT_EQ(FdSource(pipe[0]).read(buffer, 4).value(), 0u);
  const FileStatus wrongWay = FdSink(pipe[0]).write("x", 1);
  EXPECT_EQ(wrongWay.cause(), FileCause::kOther);
  EXPECT_EQ(wrongWay.message(), std::strerror(EBADF));
  ::close(pipe[0]);
  ASSERT_EQ(::pipe(pipe), 0);
  EXPECT_EQ(FdSource(pipe[1]).read(buffer, 4).cause(), FileCause::kOther);
  ::close(pipe[0]);
  ::close(pipe[1]);
}

}  // namespace
}  // namespace pavlex
