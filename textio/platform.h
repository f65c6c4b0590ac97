// The platform as the program sees it: the console's byte streams with the
// terminal test, and the file system. The real implementations
// (posix_platform.h) are made only at the entry point; tests and fuzzers use
// in-memory ones (memory_platform.h).
//
// Every call that can fail returns the same way: a count, a handle or 0 on
// success, -errno on failure.
#ifndef PAVLEX_TEXTIO_PLATFORM_H_
#define PAVLEX_TEXTIO_PLATFORM_H_

#include <cstddef>
#include <string>

namespace pavlex {

// A stream of bytes to read. read() returns the count read (0 at the end of
// the stream); it waits for at least one byte.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual long read(char* buffer, std::size_t size) = 0;
};

// A stream of bytes to write. write() writes all of the bytes and returns
// their count, or fails.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual long write(const char* data, std::size_t size) = 0;
};

// The console's three streams, whether standard input is a terminal, and
// whether standard input and standard output both are (then the console is
// one device).
struct ConsoleStreams {
  ByteSource& input;
  ByteSink& output;
  ByteSink& error;
  bool inputIsTerminal;
  bool oneDevice;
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

// File operations by name and by handle. read and write retry on EINTR,
// and write transfers all bytes or fails.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Opens an existing file; -ENOENT when there is none.
  virtual int openExisting(const std::string& path, Access access) = 0;
  // Creates a new, empty file open for reading and writing.
  virtual int create(const std::string& path) = 0;
  virtual long read(int handle, char* buffer, std::size_t size) = 0;
  virtual long write(int handle, const char* data, std::size_t size) = 0;
  // Cuts a regular file off at its current position; other files (devices)
  // are left as they are.
  virtual int cutAtPosition(int handle) = 0;
  // Cuts a regular file off after its first `size` bytes; other files are
  // left as they are.
  virtual int cutAt(int handle, unsigned long long size) = 0;
  virtual int close(int handle) = 0;
  // The identity of the existing file the path names; false if none.
  virtual bool identify(const std::string& path, FileIdentity* identity) = 0;
  // True when the path names an existing pipe, socket or device: a stream
  // that is only ever opened for the one direction it is used in, as a
  // descriptor held for the other direction would keep it from ending.
  virtual bool isStream(const std::string& path) = 0;
};

}  // namespace pavlex

#endif  // PAVLEX_TEXTIO_PLATFORM_H_
