#include "textio/posix_platform.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pavlex {

namespace {

// A name holding a NUL byte names no file: the system would see only the
// part before it.
bool namesNoFile(const std::string& path) {
  return path.find('\0') != std::string::npos;
}

int openRetrying(const std::string& path, int flags) {
  for (;;) {
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd >= 0) return fd;
    if (errno != EINTR) return -errno;
  }
}

// A symbolic link whose target does not exist.
bool isDanglingLink(const std::string& path) {
  struct stat status;
  return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode) &&
         ::stat(path.c_str(), &status) != 0 && errno == ENOENT;
}

bool isClosed(int fd) { return ::fcntl(fd, F_GETFD) < 0 && errno == EBADF; }

// Opens `path` as descriptor `fd`, which is closed.
bool openAs(int fd, const char* path, int flags) {
  const int opened = ::open(path, flags);
  if (opened < 0) return false;
  if (opened == fd) return true;
  const bool moved = ::dup2(opened, fd) == fd;
  ::close(opened);
  return moved;
}

long readRetrying(int fd, char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t count = ::read(fd, buffer, size);
    if (count >= 0) return count;
    if (errno != EINTR) return -errno;
  }
}

// Writes every byte, going on after short counts and interruptions; the
// count written, or -errno.
long writeFully(int fd, const char* data, std::size_t size) {
  std::size_t left = size;
  while (left > 0) {
    const ssize_t count = ::write(fd, data, left);
    if (count < 0) {
      if (errno == EINTR) continue;
      return -errno;
    }
    data += count;
    left -= static_cast<std::size_t>(count);
  }
  return static_cast<long>(size);
}

}  // namespace

long FdSource::read(char* buffer, std::size_t size) {
  return readRetrying(fd_, buffer, size);
}

long FdSink::write(const char* data, std::size_t size) {
  return writeFully(fd_, data, size);
}

bool isTerminal(int fd) { return ::isatty(fd) == 1; }

bool fillClosedStandardStreams() {
  // Standard input open for writing only, standard output for reading
  // only: their reads and writes fail as on a closed descriptor. The root
  // directory serves where there is no null device: it can be neither read
  // nor written through a descriptor open for reading.
  const int directions[] = {O_WRONLY, O_RDONLY, O_WRONLY};
  for (int fd = 0; fd <= 2; ++fd) {
    if (!isClosed(fd)) continue;
    if (!openAs(fd, "/dev/null", directions[fd]) &&
        !openAs(fd, "/", O_RDONLY | O_DIRECTORY)) {
      return false;
    }
  }
  return true;
}

void ignoreWriteSignals() {
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
}

int PosixFileSystem::openExisting(const std::string& path, Access access) {
  if (namesNoFile(path)) return -ENOENT;
  int flags = O_CLOEXEC | O_NOCTTY;
  switch (access) {
    case Access::kReadWrite: flags |= O_RDWR; break;
    case Access::kReadOnly: flags |= O_RDONLY; break;
    case Access::kWriteOnly: flags |= O_WRONLY; break;
  }
  return openRetrying(path, flags);
}

// The create is exclusive, so that a file made meanwhile by someone else is
// not taken for a new one; but a link to a missing file is a missing file,
// and its target is created (in a folder that does not exist, that fails
// as for any other path).
int PosixFileSystem::create(const std::string& path) {
  if (namesNoFile(path)) return -ENOENT;
  const int flags = O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY;
  const int fd = openRetrying(path, flags | O_EXCL);
  if (fd == -EEXIST && isDanglingLink(path)) return openRetrying(path, flags);
  return fd;
}

long PosixFileSystem::read(int handle, char* buffer, std::size_t size) {
  return readRetrying(handle, buffer, size);
}

long PosixFileSystem::write(int handle, const char* data, std::size_t size) {
  return writeFully(handle, data, size);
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

int PosixFileSystem::cutAt(int handle, unsigned long long size) {
  struct stat status;
  if (::fstat(handle, &status) != 0) return -errno;
  if (!S_ISREG(status.st_mode)) return 0;
  for (;;) {
    if (::ftruncate(handle, static_cast<off_t>(size)) == 0) return 0;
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
  if (namesNoFile(path) || ::stat(path.c_str(), &status) != 0) return false;
  identity->device = status.st_dev;
  identity->inode = status.st_ino;
  return true;
}

bool PosixFileSystem::isStream(const std::string& path) {
  struct stat status;
  if (namesNoFile(path) || ::stat(path.c_str(), &status) != 0) return false;
  return !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}

}  // namespace pavlex
