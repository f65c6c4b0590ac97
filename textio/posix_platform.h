// The real platform: file descriptors 0, 1 and 2 for the console and the
// POSIX calls for files. Used only by the entry point and by tests that need
// a real file system.
#ifndef PAVLEX_TEXTIO_POSIX_PLATFORM_H_
#define PAVLEX_TEXTIO_POSIX_PLATFORM_H_

#include "textio/platform.h"

namespace pavlex {

class FdSource : public ByteSource {
 public:
  explicit FdSource(int fd) : fd_(fd) {}
  long read(char* buffer, std::size_t size) override;

 private:
  int fd_;
};

class FdSink : public ByteSink {
 public:
  explicit FdSink(int fd) : fd_(fd) {}
  int write(const char* data, std::size_t size) override;

 private:
  int fd_;
};

bool isTerminal(int fd);

class PosixFileSystem : public FileSystem {
 public:
  int openExisting(const std::string& path, Access access) override;
  int create(const std::string& path) override;
  long read(int handle, char* buffer, std::size_t size) override;
  long write(int handle, const char* data, std::size_t size) override;
  int cutAtPosition(int handle) override;
  int close(int handle) override;
  bool identify(const std::string& path, FileIdentity* identity) override;
};

}  // namespace pavlex

#endif  // PAVLEX_TEXTIO_POSIX_PLATFORM_H_
