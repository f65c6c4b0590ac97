#include "textio/posix_platform.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pavlex {

namespace {

long readRetrying(int fd, char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t count = ::read(fd, buffer, size);
    if (count >= 0) return count;
    if (errno != EINTR) return -errno;
  }
}

// Writes every byte, going on after short counts and interruptions.
int writeFully(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t count = ::write(fd, data, size);
    if (count < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += count;
    size -= static_cast<std::size_t>(count);
  }
  return 0;
}

}  // namespace

long FdSource::read(char* buffer, std::size_t size) {
  return readRetrying(fd_, buffer, size);
}

int FdSink::write(const char* data, std::size_t size) {
  return writeFully(fd_, data, size);
}

bool isTerminal(int fd) { return ::isatty(fd) == 1; }

int PosixFileSystem::openExisting(const std::string& path, Access access) {
  int flags = O_CLOEXEC | O_NOCTTY;
  switch (access) {
    case Access::kReadWrite: flags |= O_RDWR; break;
    case Access::kReadOnly: flags |= O_RDONLY; break;
    case Access::kWriteOnly: flags |= O_WRONLY; break;
  }
  for (;;) {
    const int fd = ::open(path.c_str(), flags);
    if (fd >= 0) return fd;
    if (errno != EINTR) return -errno;
  }
}

int PosixFileSystem::create(const std::string& path) {
  for (;;) {
    const int fd = ::open(path.c_str(),
                          O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                          0666);
    if (fd >= 0) return fd;
    if (errno != EINTR) return -errno;
  }
}

long PosixFileSystem::read(int handle, char* buffer, std::size_t size) {
  return readRetrying(handle, buffer, size);
}

long PosixFileSystem::write(int handle, const char* data, std::size_t size) {
  const int error = writeFully(handle, data, size);
  return error == 0 ? static_cast<long>(size) : -error;
}

int PosixFileSystem::cutAtPosition(int handle) {
  struct stat status;
  if (::fstat(handle, &status) != 0) return -errno;
  if (!S_ISREG(status.st_mode)) return 0;
  const off_t position = ::lseek(handle, 0, SEEK_CUR);
  if (position < 0) return -errno;
  for (;;) {
    if (::ftruncate(handle, position) == 0) return 0;
    if (errno != EINTR) return -errno;
  }
}

int PosixFileSystem::close(int handle) {
  // close() is not retried on EINTR: the descriptor is gone either way.
  return ::close(handle) == 0 || errno == EINTR ? 0 : -errno;
}

bool PosixFileSystem::identify(const std::string& path,
                               FileIdentity* identity) {
  struct stat status;
  if (::stat(path.c_str(), &status) != 0) return false;
  identity->device = status.st_dev;
  identity->inode = status.st_ino;
  return true;
}

}  // namespace pavlex
