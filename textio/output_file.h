// A file written by name from its start, the one way both programs write
// one (the residual file, the audit's picture). Where a new file can keep
// what the earlier one's users rely on, the bytes go to a new file beside
// the name, which takes the name whole at the commit: a symbolic link
// keeps pointing at its target, which is replaced; the new file gets the
// earlier one's permission bits, owner and group (a new name those of any
// new file) and is on the disk before it takes the name. Elsewhere (see
// FileSystem::createReplacement) the file is written in place, under a
// lock that keeps out other writers, cut at its first write; and a name of
// the file the run's own standard output or error writes is written
// through that stream, after what it has written.
#ifndef PAVLEX_TEXTIO_OUTPUT_FILE_H_
#define PAVLEX_TEXTIO_OUTPUT_FILE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace pavlex {

// How a file unit, or a file written by name, is connected to its name.
enum class Connection {
  kClosed,
  // A pipe, FIFO or device, opened only at its first read or write, for
  // that direction alone.
  kStreamAwaitingUse,
  // The file itself, as it is: read, or written in place and cut at the
  // first write.
  kFile,
  // A new file, put in the name's place whole at the close.
  kReplacement,
  // The file of one of the run's standard output streams, through that
  // stream, after what it holds.
  kOwnStream,
};

class OutputFile {
 public:
  explicit OutputFile(FileSystem& files) : files_(files) {}

  // Opens `name` for output: an existing file for reading and writing,
  // else for reading only, else for writing only, as the program opens
  // every file; one that could be opened for reading only is written in
  // place, and its first write fails. A pipe or a device is written in
  // place (the file unit opens those itself, at their first use). The
  // handle, or the failure of the open.
  FileResult<FileHandle> open(const std::string& name);

  // kReplacement, kFile or kOwnStream once open, else kClosed.
  Connection connection() const { return connection_; }
  FileHandle handle() const { return handle_; }
  // Where the first byte written goes: 0 but for an own stream.
  std::uint64_t start() const { return start_; }
  // Opened for reading only, as the open for writing was refused; then
  // why.
  bool readOnly() const { return readOnly_; }
  const FileStatus& refusal() const { return refusal_; }

  // Puts a replacement in the name's place, or closes the file written in
  // place; on a failure a replacement is removed, and the name keeps what
  // it had.
  FileStatus commit();
  // After a failure: a replacement is removed, leaving the name as it was;
  // a file written in place is closed with what it holds.
  void abandon();

 private:
  FileSystem& files_;
  Connection connection_ = Connection::kClosed;
  FileHandle handle_;
  std::uint64_t start_ = 0;
  bool readOnly_ = false;
  FileStatus refusal_;
};

// Opens an existing file as the program opens every file: for reading and
// writing, else for reading only, else for writing only (`granted` tells
// which, and `refusal`, when given, why the open for reading and writing
// was refused, a success where it was not); kMissing when there is none.
FileResult<FileHandle> openExistingFile(FileSystem& files,
                                        const std::string& name,
                                        Access* granted,
                                        FileStatus* refusal = nullptr);

// Writes `bytes` as the whole contents of the file `name` names, by the
// rules above: a success, or the first failure, after which the name keeps
// what it had (written in place: what the failed write left).
FileStatus writeWholeFile(FileSystem& files, const std::string& name,
                          std::string_view bytes);

}  // namespace pavlex

#endif  // PAVLEX_TEXTIO_OUTPUT_FILE_H_
