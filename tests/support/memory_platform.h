// An in-memory platform for tests and fuzzing: console streams over byte
// strings and a file system of named byte strings whose refusals can be
// set file by file (read-only, no access, a missing directory, a read
// failure, a stream, a folder without new files, hard links) or as a whole
// (an open-file limit, a disk capacity, a failing write or close, reads in
// short pieces). Replacements get a hidden name beside their target.
#ifndef PAVLEX_TESTS_SUPPORT_MEMORY_PLATFORM_H_
#define PAVLEX_TESTS_SUPPORT_MEMORY_PLATFORM_H_

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/byte_streams.h"
#include "platform/file_system.h"

namespace pavlex {

// Standard input from a string, handed out in pieces of at most `piece`
// bytes, as a pipe might.
class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string bytes, std::size_t piece = 4096)
      : bytes_(std::move(bytes)), piece_(piece) {}
  FileResult<std::size_t> read(char* buffer, std::size_t size) override;

 private:
  std::string bytes_;
  std::size_t piece_;
  std::size_t position_ = 0;
};

// Collects what is written; fails with a full disk once told to.
class MemorySink : public ByteSink {
 public:
  FileStatus write(const char* data, std::size_t size) override;

  const std::string& bytes() const { return bytes_; }
  void failWithNoSpace(bool fail) { failing_ = fail; }

 private:
  std::string bytes_;
  bool failing_ = false;
};

class MemoryFileSystem : public FileSystem {
 public:
  void setFile(const std::string& path, const std::string& bytes);
  bool hasFile(const std::string& path) const;
  // The bytes of an existing file (empty when there is none).
  std::string contents(const std::string& path) const;

  // Opens for writing are refused (kDenied); opening for reading works.
  void setReadOnly(const std::string& path);
  // Every open is refused (kDenied).
  void setNoAccess(const std::string& path);
  // Reads of the file fail (kOther).
  void setReadFailure(const std::string& path);
  // The file is a stream (a pipe, a device): it may be opened for one
  // direction only (kOther for reading and writing) and is never cut.
  void setStream(const std::string& path);
  // Paths below this directory do not exist (kMissing on create and open).
  void setMissingDirectory(const std::string& directory);
  // No new file can be made in this directory (kDenied); the files in it
  // can still be written.
  void setNoNewFiles(const std::string& directory);
  // The file has other names too: it is not replaced (kNotReplaceable).
  void setHardLinked(const std::string& path);
  // At most this many files open at once (kTooManyOpenFiles beyond).
  void setOpenFileLimit(int limit) { openFileLimit_ = limit; }
  // The bytes all files may hold together: a write beyond writes what fits
  // and fails (kNoSpace).
  void setCapacity(std::size_t bytes) { capacity_ = bytes; }
  // A write that would take a file beyond `size` bytes writes up to there
  // and fails with `cause`.
  void setWriteFailure(std::size_t size, FileCause cause);
  // The close of a file written to, and the commit of a replacement, fail
  // with `cause` (the replacement is removed); kNone for none.
  void setCloseFailure(FileCause cause) { closeFailure_ = cause; }
  // Reads hand out at most these many bytes, the lengths taken in turn;
  // after the last, again from the one at `repeatFrom`.
  void setReadPieces(std::vector<std::size_t> pieces,
                     std::size_t repeatFrom = 0);

  int openCount() const;
  // The names of all files, hidden ones included.
  std::vector<std::string> names() const;
  // How many times a file was locked for writing.
  int lockCount() const { return lockCount_; }
  // The most bytes one write has handed over.
  std::size_t largestWrite() const { return largestWrite_; }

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

 private:
  struct File {
    std::string bytes;
    unsigned long long inode = 0;
    bool readOnly = false;
    bool noAccess = false;
    bool readFails = false;
    bool stream = false;
    bool hardLinked = false;
  };
  struct Handle {
    std::string path;
    Access access = Access::kReadWrite;
    std::size_t position = 0;
    bool open = false;
    bool written = false;
    // For a replacement: the path whose place it takes.
    std::string replaces;
  };

  static bool inDirectory(const std::vector<std::string>& directories,
                          const std::string& path);
  FileResult<FileHandle> newHandle(const std::string& path, Access access);
  Handle* handleAt(FileHandle handle);
  std::size_t storedBytes() const;
  std::size_t longestWrite(const std::string& bytes, FileCause* cause) const;

  std::map<std::string, File> files_;
  std::vector<Handle> handles_;
  std::vector<std::string> missingDirectories_;
  std::vector<std::string> noNewFiles_;
  int openFileLimit_ = 1000;
  std::size_t capacity_ = static_cast<std::size_t>(-1);
  std::size_t failingSize_ = static_cast<std::size_t>(-1);
  FileCause writeFailure_ = FileCause::kNone;
  FileCause closeFailure_ = FileCause::kNone;
  std::vector<std::size_t> readPieces_;
  std::size_t readPiecesRepeatFrom_ = 0;
  std::size_t nextReadPiece_ = 0;
  int lockCount_ = 0;
  std::size_t largestWrite_ = 0;
  unsigned long long nextInode_ = 1;
  unsigned nextHidden_ = 0;
};

}  // namespace pavlex

#endif  // PAVLEX_TESTS_SUPPORT_MEMORY_PLATFORM_H_
