// The file system as the program sees it: files opened, created, read,
// written, cut and closed by name and handle, identified whatever name
// reaches them, and replaced whole. The real implementations
// (posix_platform.h, windows_platform.h) are made only at the entry point
// (native_platform.h); tests and fuzzers use an in-memory one
// (tests/support/memory_platform.h).
//
// Every call that can fail says how it came out in the same terms
// (file_status.h): a status, or a result that holds the handle or the
// count on success.
#ifndef PAVLEX_PLATFORM_FILE_SYSTEM_H_
#define PAVLEX_PLATFORM_FILE_SYSTEM_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/file_status.h"

namespace pavlex {

// A file the file system has open, by the small number it gave it. A
// handle made without one names no file.
class FileHandle {
 public:
  constexpr FileHandle() = default;
  constexpr explicit FileHandle(int number) : number_(number) {}

  constexpr bool namesFile() const { return number_ >= 0; }
  constexpr int number() const { return number_; }
  friend constexpr bool operator==(FileHandle a, FileHandle b) {
    return a.number_ == b.number_;
  }
  friend constexpr bool operator!=(FileHandle a, FileHandle b) {
    return !(a == b);
  }

 private:
  int number_ = -1;
};

enum class Access { kReadWrite, kReadOnly, kWriteOnly };

// Identifies a file independently of the name it was reached by.
struct FileIdentity {
  unsigned long long device = 0;
  unsigned long long inode = 0;
  bool operator==(const FileIdentity& other) const {
    return device == other.device && inode == other.inode;
  }
};

// File operations by name and by handle. read and write go on when a
// signal interrupts them, and write transfers all bytes or fails; a write
// that fails leaves the bytes it transferred before the failure in the
// file, and the handle's position after them.
//
// A file written by name is either written in place, under a lock (fcntl
// on POSIX, LockFileEx on Windows), or replaced whole: its records go to a
// new file beside it, which no reader sees until the commit puts it in the
// name's place in one step (a rename; on Windows MoveFileExW, or a second
// name for a name that has no file yet). See textio/output_file.h for the
// one way the program chooses between the two.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Opens an existing file; kMissing when there is none.
  virtual FileResult<FileHandle> openExisting(const std::string& path,
                                              Access access) = 0;
  // Creates a new, empty file open for reading and writing.
  virtual FileResult<FileHandle> create(const std::string& path) = 0;
  // The count read, 0 at the end of the file.
  virtual FileResult<std::size_t> read(FileHandle handle, char* buffer,
                                       std::size_t size) = 0;
  virtual FileStatus write(FileHandle handle, const char* data,
                           std::size_t size) = 0;
  // Cuts a regular file off at its current position; other files (devices)
  // are left as they are.
  virtual FileStatus cutAtPosition(FileHandle handle) = 0;
  // Cuts a regular file off after its first `size` bytes; other files are
  // left as they are.
  virtual FileStatus cutAt(FileHandle handle, std::uint64_t size) = 0;
  virtual FileStatus close(FileHandle handle) = 0;
  // The identity of the existing file the path names; false if none.
  virtual bool identify(const std::string& path, FileIdentity* identity) = 0;
  // True when the path names an existing pipe, socket or device: a stream
  // that is only ever opened for the one direction it is used in, as a
  // descriptor held for the other direction would keep it from ending.
  virtual bool isStream(const std::string& path) = 0;

  // The position of the handle in its file; none where the file has none
  // (a stream). After a failed write it tells how far the write came.
  virtual std::optional<std::uint64_t> position(FileHandle handle) = 0;

  // Starts a replacement of the file that `path` names (the target of a
  // link) and returns its handle, open for writing: a new file in the same
  // folder that no name shows yet, with the permission bits, the owner and
  // the group of the file open as `existing`; or, when `existing` names
  // no file and the path names none either, with the bits a create gives.
  //
  // Fails when the new file cannot be made; with an existing file also,
  // as kNotReplaceable, when it could not keep what its users rely on:
  // more than one name (hard links), attributes or an owner the new file
  // would not carry, a name that is not the file's own path. The caller
  // then writes the existing file in place, whatever the failure. For a
  // missing path the failure is that of a create of the path, or
  // kNotReplaceable where the new file's name would be longer than the
  // system takes: the caller then creates the path.
  virtual FileResult<FileHandle> createReplacement(const std::string& path,
                                                   FileHandle existing) = 0;
  // Puts the replacement in the place of its path, whole, and closes it:
  // a reader of the path, or another writer of it, sees either the earlier
  // file or all of the new one. On a failure the replacement is removed and
  // the path keeps what it had.
  virtual FileStatus commitReplacement(FileHandle handle) = 0;
  // Closes the replacement and removes it: the path keeps what it had.
  virtual void discardReplacement(FileHandle handle) = 0;
  // Waits until the file open as `handle` (for writing) is locked for this
  // handle alone, and holds the lock until the handle is closed, so that
  // two writers in place never interleave. A file that takes no such lock
  // is written without it.
  virtual void lockForWriting(FileHandle handle) = 0;
  // A handle on the connection of the run's own standard output or standard
  // error where `path` names the regular file that stream writes, so that
  // what is written through it follows what the stream has written, and
  // the stream's later output follows it; a handle that names no file
  // where it names neither.
  virtual FileHandle openOwnOutputStream(const std::string& /*path*/) {
    return FileHandle();
  }
  // True where `path` names the regular file the run's standard input
  // reads (/dev/stdin, its own name): a file of answers, which a file
  // written over it would lose.
  virtual bool isOwnInputStream(const std::string& /*path*/) { return false; }
  // Should a signal end the run while the file open as `handle` is written
  // in place, the file is cut back to its first `size` bytes (its whole
  // records) before the run ends; called again as more of them reach the
  // file, and with a handle that names no file when there is nothing to
  // cut any more. A system whose runs no signal ends in the middle of a
  // write needs nothing.
  virtual void cutOnSignal(FileHandle /*handle*/, std::uint64_t /*size*/) {}
};

}  // namespace pavlex

#endif  // PAVLEX_PLATFORM_FILE_SYSTEM_H_
