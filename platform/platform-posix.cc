#include "platform/posix_platform.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/xattr.h>
#endif

#include <atomic>
#include <csignal>
#include <cstring>

namespace pavlex {

FileStatus fileStatusOfErrno(int error) {
  FileCause cause = FileCause::kOther;
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: cause = FileCause::kMissing; break;
    case EACCES:
    case EPERM:
    case EISDIR: cause = FileCause::kDenied; break;
    // A program being run is locked against writing.
    case EROFS:
    case ETXTBSY: cause = FileCause::kReadOnly; break;
    case EMFILE:
    case ENFILE: cause = FileCause::kTooManyOpenFiles; break;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG: cause = FileCause::kNoSpace; break;
    case ENOMEM: cause = FileCause::kNoMemory; break;
    default: break;
  }
  return FileStatus(cause, std::strerror(error));
}

namespace {

FileStatus lastStatus() { return fileStatusOfErrno(errno); }

// Declined: the caller writes the file in place, or creates it.
FileStatus notReplaceable() {
  return FileStatus(FileCause::kNotReplaceable,
                    "the file cannot be replaced whole");
}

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

FileResult<std::size_t> readRetrying(int fd, char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t count = ::read(fd, buffer, size);
    if (count >= 0) return static_cast<std::size_t>(count);
    if (errno != EINTR) return lastStatus();
  }
}

// Writes every byte, going on after short counts and interruptions.
FileStatus writeFully(int fd, const char* data, std::size_t size) {
  std::size_t left = size;
  while (left > 0) {
    const ssize_t count = ::write(fd, data, left);
    if (count < 0) {
      if (errno == EINTR) continue;
      return lastStatus();
    }
    data += count;
    left -= static_cast<std::size_t>(count);
  }
  return FileStatus();
}

// A file system that cannot sync (EINVAL) has nothing to sync to.
FileStatus syncRetrying(int fd) {
  for (;;) {
    if (::fsync(fd) == 0 || errno == EINVAL) return FileStatus();
    if (errno != EINTR) return lastStatus();
  }
}

// The handle of an open, or its failure (-errno).
FileResult<FileHandle> opened(int fd) {
  if (fd >= 0) return FileHandle(fd);
  return fileStatusOfErrno(-fd);
}

// ---- Replacements.

// The hidden name that a signal ending the run removes first: the name a
// replacement has while it is written, or between its link and its rename.
// Changed only while nothing is pending, so that the handler never sees a
// name half written.
constexpr std::size_t kLongestHiddenPath = PATH_MAX + 64;
char hiddenPathOnSignal[kLongestHiddenPath];
volatile std::sig_atomic_t hiddenPathPending = 0;

// The file written in place that a signal ending the run cuts back to its
// whole records: its descriptor and the length they fill. Two slots, so
// that the one the handler may read is never the one being changed; the
// handler reads the slot that `cutSlotOnSignal` names, -1 for none.
struct CutOnSignal {
  int fd;
  off_t size;
};
CutOnSignal cutsOnSignal[2];
volatile std::sig_atomic_t cutSlotOnSignal = -1;

// ftruncate and unlink are safe in a signal handler.
void cleanUpAndEnd(int signal) {
  if (hiddenPathPending != 0) ::unlink(hiddenPathOnSignal);
  const int slot = cutSlotOnSignal;
  if (slot >= 0) {
    ::ftruncate(cutsOnSignal[slot].fd, cutsOnSignal[slot].size);
  }
  // The disposition is the default again (SA_RESETHAND) and the signal is
  // not blocked in its handler (SA_NODEFER): it ends the run here, as it
  // would have without the handler.
  ::raise(signal);
}

void setHiddenPathOnSignal(const std::string& path) {
  hiddenPathPending = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  // A longer path cannot be made either.
  if (path.size() >= kLongestHiddenPath) return;
  std::memcpy(hiddenPathOnSignal, path.c_str(), path.size() + 1);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  hiddenPathPending = 1;
}

void clearHiddenPathOnSignal() {
  hiddenPathPending = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

// Once per run. A signal that the run was started to ignore (as nohup
// does with SIGHUP) stays ignored.
void cleanUpOnSignals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    struct sigaction previous;
    if (::sigaction(signal, nullptr, &previous) != 0 ||
        previous.sa_handler == SIG_IGN) {
      continue;
    }
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = cleanUpAndEnd;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    ::sigaction(signal, &action, nullptr);
  }
}

// The folder part of a path with its slash; empty for a name in the
// working folder.
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file that writing `path` reaches: a symbolic link is followed to its
// last target, which need not exist.
int resolveLinks(const std::string& path, std::string* target) {
  constexpr int kMostLinks = 40;
  std::string current = path;
  for (int links = 0; links <= kMostLinks; ++links) {
    struct stat status;
    if (::lstat(current.c_str(), &status) != 0) {
      if (errno != ENOENT) return -errno;
      *target = current;
      return 0;
    }
    if (!S_ISLNK(status.st_mode)) {
      *target = current;
      return 0;
    }
    char link[PATH_MAX];
    const ssize_t length = ::readlink(current.c_str(), link, sizeof link);
    if (length < 0) return -errno;
    if (static_cast<std::size_t>(length) == sizeof link) return -ENAMETOOLONG;
    const std::string to(link, static_cast<std::size_t>(length));
    current = to.front() == '/' ? to : folderOf(current) + to;
  }
  return -ELOOP;
}

// A name of the program's own, hidden in listings, that no other run
// chooses at the same time.
std::string hiddenName(const std::string& folder, unsigned attempt) {
  return folder + ".pavlex-" + std::to_string(::getpid()) + "-" +
         std::to_string(attempt);
}

constexpr unsigned kHiddenNameAttempts = 100;

// A new file without a name in the folder, which only the commit links in;
// a negative result as the open gives it.
int openUnnamed(const std::string& folder) {
#ifdef O_TMPFILE
  // Linking it needs the process's descriptors as names.
  static const bool linkable = ::access("/proc/self/fd", X_OK) == 0;
  if (!linkable) return -EOPNOTSUPP;
  return openRetrying(folder.empty() ? "." : folder,
                      O_TMPFILE | O_RDWR | O_CLOEXEC);
#else
  (void)folder;
  return -EOPNOTSUPP;
#endif
}

// What the open of an unnamed file returns where the system or the file
// system has none.
bool isUnnamedFileUnsupported(int result) {
  return result == -EOPNOTSUPP || result == -EISDIR || result == -EINVAL;
}

// A new file under a hidden name in the folder; the name is removed by a
// signal from the moment it may exist.
int openHidden(const std::string& folder, std::string* name) {
  for (unsigned attempt = 0; attempt < kHiddenNameAttempts; ++attempt) {
    *name = hiddenName(folder, attempt);
    setHiddenPathOnSignal(*name);
    const int fd =
        openRetrying(*name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY);
    if (fd >= 0) return fd;
    if (fd != -EEXIST) {
      clearHiddenPathOnSignal();
      name->clear();
      return fd;
    }
  }
  clearHiddenPathOnSignal();
  name->clear();
  return -EEXIST;
}

// Gives an unnamed file a hidden name in its folder, for the rename.
int linkHidden(int fd, const std::string& folder, std::string* name) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  for (unsigned attempt = 0; attempt < kHiddenNameAttempts; ++attempt) {
    *name = hiddenName(folder, attempt);
    setHiddenPathOnSignal(*name);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name->c_str(),
                 AT_SYMLINK_FOLLOW) == 0) {
      return 0;
    }
    if (errno != EEXIST) break;
  }
  const int error = errno;
  clearHiddenPathOnSignal();
  name->clear();
  return -error;
}

// Extended attributes of the file that a new file would not carry (an
// access control list, say). The security label does not count: the
// system gives every new file in the folder its own. Where the system has
// no list of them, any may be there.
bool hasOwnAttributes(int fd) {
#ifdef __linux__
  char names[1024];
  const ssize_t length = ::flistxattr(fd, names, sizeof names);
  if (length < 0) return errno != ENOTSUP;
  for (ssize_t at = 0; at < length;) {
    const char* name = names + at;
    if (std::strcmp(name, "security.selinux") != 0) return true;
    at += static_cast<ssize_t>(std::strlen(name)) + 1;
  }
  return false;
#else
  (void)fd;
  return true;
#endif
}

// The owner, the group and the permission bits of the earlier file; false
// when the process may not give them.
bool takeOver(int fd, const struct stat& earlier) {
  return ::fchown(fd, earlier.st_uid, earlier.st_gid) == 0 &&
         ::fchmod(fd, earlier.st_mode & 07777) == 0;
}

}  // namespace

FileResult<std::size_t> FdSource::read(char* buffer, std::size_t size) {
  return readRetrying(fd_, buffer, size);
}

FileStatus FdSink::write(const char* data, std::size_t size) {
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

FileResult<FileHandle> PosixFileSystem::openExisting(const std::string& path,
                                                     Access access) {
  if (namesNoFile(path)) return fileStatusOfErrno(ENOENT);
  int flags = O_CLOEXEC | O_NOCTTY;
  switch (access) {
    case Access::kReadWrite: flags |= O_RDWR; break;
    case Access::kReadOnly: flags |= O_RDONLY; break;
    case Access::kWriteOnly: flags |= O_WRONLY; break;
  }
  return opened(openRetrying(path, flags));
}

// The create is exclusive, so that a file made meanwhile by someone else is
// not taken for a new one; but a link to a missing file is a missing file,
// and its target is created (in a folder that does not exist, that fails
// as for any other path).
FileResult<FileHandle> PosixFileSystem::create(const std::string& path) {
  if (namesNoFile(path)) return fileStatusOfErrno(ENOENT);
  const int flags = O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY;
  const int fd = openRetrying(path, flags | O_EXCL);
  if (fd == -EEXIST && isDanglingLink(path)) {
    return opened(openRetrying(path, flags));
  }
  return opened(fd);
}

FileResult<std::size_t> PosixFileSystem::read(FileHandle handle, char* buffer,
                                              std::size_t size) {
  return readRetrying(handle.number(), buffer, size);
}

FileStatus PosixFileSystem::write(FileHandle handle, const char* data,
                                  std::size_t size) {
  return writeFully(handle.number(), data, size);
}

FileStatus PosixFileSystem::cutAtPosition(FileHandle handle) {
  const int fd = handle.number();
  struct stat status;
  if (::fstat(fd, &status) != 0) return lastStatus();
  if (!S_ISREG(status.st_mode)) return FileStatus();
  const off_t position = ::lseek(fd, 0, SEEK_CUR);
  if (position < 0) return lastStatus();
  for (;;) {
    if (::ftruncate(fd, position) == 0) return FileStatus();
    if (errno != EINTR) return lastStatus();
  }
}

FileStatus PosixFileSystem::cutAt(FileHandle handle, std::uint64_t size) {
  const int fd = handle.number();
  struct stat status;
  if (::fstat(fd, &status) != 0) return lastStatus();
  if (!S_ISREG(status.st_mode)) return FileStatus();
  for (;;) {
    if (::ftruncate(fd, static_cast<off_t>(size)) == 0) {
      return FileStatus();
    }
    if (errno != EINTR) return lastStatus();
  }
}

FileStatus PosixFileSystem::close(FileHandle handle) {
  const int fd = handle.number();
  // close() is not retried on EINTR: the descriptor is gone either way.
  if (::close(fd) == 0 || errno == EINTR) return FileStatus();
  return lastStatus();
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

std::optional<std::uint64_t> PosixFileSystem::position(FileHandle handle) {
  const int fd = handle.number();
  const off_t position = ::lseek(fd, 0, SEEK_CUR);
  if (position < 0) return std::nullopt;
  return static_cast<std::uint64_t>(position);
}

// A replacement is declined for a file with other names (the new file
// would not be theirs), with attributes or an owner the new file would not
// get. A missing name ending with a slash names a folder that is not there.
FileResult<FileHandle> PosixFileSystem::createReplacement(
    const std::string& path, FileHandle existing) {
  const int existingFd = existing.number();
  if (namesNoFile(path)) return fileStatusOfErrno(ENOENT);
  struct stat earlier;
  if (existing.namesFile()) {
    if (::fstat(existingFd, &earlier) != 0) return lastStatus();
    if (!S_ISREG(earlier.st_mode) || earlier.st_nlink > 1 ||
        hasOwnAttributes(existingFd)) {
      return notReplaceable();
    }
  } else if (path.back() == '/') {
    // The folder it names does not exist, or it would have been opened.
    return fileStatusOfErrno(ENOENT);
  }
  Replacement made;
  const int resolved = resolveLinks(path, &made.target);
  if (resolved < 0) return fileStatusOfErrno(-resolved);
  // The name reached must be the file opened: the text of a link of the
  // system's own (/proc/self/fd/N) to a file without a name, "/tmp/r
  // (deleted)", is no path of it.
  if (existing.namesFile()) {
    struct stat reached;
    if (::stat(made.target.c_str(), &reached) != 0 ||
        reached.st_dev != earlier.st_dev || reached.st_ino != earlier.st_ino) {
      return notReplaceable();
    }
  }
  made.folder = folderOf(made.target);
  // The hidden name, and the target it is renamed to, must be names the
  // system takes; where they would not be, the file is written in place.
  if (hiddenName(made.folder, kHiddenNameAttempts).size() >= PATH_MAX ||
      made.target.size() >= PATH_MAX) {
    return notReplaceable();
  }
  cleanUpOnSignals();
  int fd = unnamedFiles_ ? openUnnamed(made.folder) : -EOPNOTSUPP;
  if (isUnnamedFileUnsupported(fd)) {
    fd = openHidden(made.folder, &made.hiddenName);
  }
  if (fd < 0) return fileStatusOfErrno(-fd);
  made.handle = fd;
  replacements_.push_back(made);
  if (existing.namesFile() && !takeOver(fd, earlier)) {
    discardReplacement(FileHandle(fd));
    return notReplaceable();
  }
  return FileHandle(fd);
}

// The new file is synced and closed before the rename, so that a failure
// either reports (on a network file system) keeps it from taking the name.
FileStatus PosixFileSystem::commitReplacement(FileHandle handle) {
  const int fd = handle.number();
  const Replacement* found = replacementOf(fd);
  if (found == nullptr) return fileStatusOfErrno(EBADF);
  Replacement made = *found;
  forget(fd);
  // On the disk before it takes the name, so that after a crash the name
  // holds the earlier file or the whole new one, never an empty one.
  FileStatus failure = syncRetrying(fd);
  if (failure.ok() && made.hiddenName.empty()) {
    const int linked = linkHidden(fd, made.folder, &made.hiddenName);
    if (linked < 0) failure = fileStatusOfErrno(-linked);
  }
  FileStatus closed = close(handle);
  if (failure.ok()) failure = std::move(closed);
  if (failure.ok() &&
      ::rename(made.hiddenName.c_str(), made.target.c_str()) != 0) {
    failure = lastStatus();
  }
  if (!failure.ok() && !made.hiddenName.empty()) {
    ::unlink(made.hiddenName.c_str());
  }
  clearHiddenPathOnSignal();
  return failure;
}

void PosixFileSystem::discardReplacement(FileHandle handle) {
  const int fd = handle.number();
  const Replacement* found = replacementOf(fd);
  if (found == nullptr) return;
  const std::string hidden = found->hiddenName;
  forget(fd);
  close(handle);
  if (!hidden.empty()) ::unlink(hidden.c_str());
  clearHiddenPathOnSignal();
}

void PosixFileSystem::cutOnSignal(FileHandle handle, std::uint64_t size) {
  const int fd = handle.number();
  if (!handle.namesFile()) {
    cutSlotOnSignal = -1;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    return;
  }
  cleanUpOnSignals();
  const int next = cutSlotOnSignal == 0 ? 1 : 0;
  cutsOnSignal[next].fd = fd;
  cutsOnSignal[next].size = static_cast<off_t>(size);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  cutSlotOnSignal = next;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

// /dev/stdout, /proc/self/fd/1 or the file's own name: a new open of it
// would write from its start, over what the stream has written, and the
// stream would then write over the records.
FileHandle PosixFileSystem::openOwnOutputStream(const std::string& path) {
  struct stat named;
  if (namesNoFile(path) || ::stat(path.c_str(), &named) != 0 ||
      !S_ISREG(named.st_mode)) {
    return FileHandle();
  }
  for (const int stream : {1, 2}) {
    struct stat open;
    if (::fstat(stream, &open) == 0 && open.st_dev == named.st_dev &&
        open.st_ino == named.st_ino) {
      // Without a descriptor of its own, the name is opened as any other.
      const int fd = ::fcntl(stream, F_DUPFD_CLOEXEC, 3);
      return fd >= 0 ? FileHandle(fd) : FileHandle();
    }
  }
  return FileHandle();
}

bool PosixFileSystem::isOwnInputStream(const std::string& path) {
  struct stat named;
  struct stat input;
  return !namesNoFile(path) && ::stat(path.c_str(), &named) == 0 &&
         S_ISREG(named.st_mode) && ::fstat(0, &input) == 0 &&
         input.st_dev == named.st_dev && input.st_ino == named.st_ino;
}

// An open-file-description lock where the system has it: it belongs to the
// handle, not to the process, and ends with it.
void PosixFileSystem::lockForWriting(FileHandle handle) {
  const int fd = handle.number();
  struct flock lock;
  std::memset(&lock, 0, sizeof lock);
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
#ifdef F_OFD_SETLKW
  const int command = F_OFD_SETLKW;
#else
  const int command = F_SETLKW;
#endif
  while (::fcntl(fd, command, &lock) != 0 && errno == EINTR) {
  }
}

PosixFileSystem::Replacement* PosixFileSystem::replacementOf(int handle) {
  for (Replacement& replacement : replacements_) {
    if (replacement.handle == handle) return &replacement;
  }
  return nullptr;
}

void PosixFileSystem::forget(int handle) {
  for (std::size_t i = 0; i < replacements_.size(); ++i) {
    if (replacements_[i].handle == handle) {
      replacements_.erase(replacements_.begin() + static_cast<long>(i));
      return;
    }
  }
}

}  // namespace pavlex
