// The real platform: file descriptors 0, 1 and 2 for the console and the
// POSIX calls for files (platform-posix.cc). Used only by the native platform
// (native_platform-posix.cc), the audit and tests that need a real file
// system.
#ifndef PAVLEX_PLATFORM_POSIX_PLATFORM_H_
#define PAVLEX_PLATFORM_POSIX_PLATFORM_H_

#include <string>
#include <vector>

#include "platform/byte_streams.h"
#include "platform/file_system.h"

namespace pavlex {

// Reads a descriptor; a failure is reported by fileStatusOfErrno.
class FdSource : public ByteSource {
 public:
  explicit FdSource(int fd) : fd_(fd) {}
  FileResult<std::size_t> read(char* buffer, std::size_t size) override;

 private:
  int fd_;
};

// Writes all of the bytes to a descriptor; a failure is reported by
// fileStatusOfErrno.
class FdSink : public ByteSink {
 public:
  explicit FdSink(int fd) : fd_(fd) {}
  FileStatus write(const char* data, std::size_t size) override;

 private:
  int fd_;
};

bool isTerminal(int fd);

// The status a failure with the errno value `error` reports: its cause in
// the program's terms and the system's text for it. The one place where
// POSIX error numbers become causes.
FileStatus fileStatusOfErrno(int error);

// Fills each of descriptors 0, 1 and 2 that is closed, before anything else
// is opened, so that no file the program opens can take the place of a
// console stream (and receive the console's output or the stop message).
// The filler keeps what a closed stream does: standard input cannot be
// read, standard output cannot be written, standard error takes the
// message without showing it. False when a closed one cannot be filled.
bool fillClosedStandardStreams();

// A write to a pipe whose reader has left (EPIPE), or past the limit of a
// file's size (EFBIG), fails and stops the run like any other failed
// write, instead of ending the process by signal.
void ignoreWriteSignals();

// Replacements are made as unnamed files in the target's folder (O_TMPFILE)
// and given a hidden name of their own only at the commit, for the rename;
// where the file system has no unnamed files, they carry the hidden name
// from the start. When the run ends by SIGINT, SIGTERM, SIGHUP or SIGQUIT
// (the signal then ends the run as it would have), a hidden name is
// removed, so that neither a stop nor a signal leaves one behind, and a
// file written in place is cut back to its whole records; one file at a
// time is covered, as the program has one file open.
class PosixFileSystem : public FileSystem {
 public:
  // Without unnamed files, every replacement carries its hidden name from
  // the start, as where the system has none (for tests of that way).
  explicit PosixFileSystem(bool unnamedFiles = true)
      : unnamedFiles_(unnamedFiles) {}

  FileResult<FileHandle> openExisting(const std::string& path,
                                      Access access) override;
  FileResult<FileHandle> create(const std::string& path) override;
  FileResult<std::size_t> read(FileHandle handle, char* buffer,
                               std::size_t size) override;
  FileStatus write(FileHandle handle, const char* data,
                   std::size_t size) override;
  FileStatus cutAtPosition(FileHandle handle) override;
  FileStatus cutAt(FileHandle handle, std::uint64_t size) override;
  FileStatus close(FileHandle handle) override;
  bool identify(const std::string& path, FileIdentity* identity) override;
  bool isStream(const std::string& path) override;
  std::optional<std::uint64_t> position(FileHandle handle) override;
  FileResult<FileHandle> createReplacement(const std::string& path,
                                           FileHandle existing) override;
  FileStatus commitReplacement(FileHandle handle) override;
  void discardReplacement(FileHandle handle) override;
  void lockForWriting(FileHandle handle) override;
  void cutOnSignal(FileHandle handle, std::uint64_t size) override;
  FileHandle openOwnOutputStream(const std::string& path) override;
  bool isOwnInputStream(const std::string& path) override;

 private:
  // A replacement being written: its handle, the path whose place it
  // takes, its folder, and its hidden name (empty while it has none).
  struct Replacement {
    int handle = -1;
    std::string target;
    std::string folder;
    std::string hiddenName;
  };

  Replacement* replacementOf(int handle);
  void forget(int handle);

  bool unnamedFiles_;
  std::vector<Replacement> replacements_;
};

}  // namespace pavlex

#endif  // PAVLEX_PLATFORM_POSIX_PLATFORM_H_
