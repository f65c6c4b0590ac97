/*
 * Keeps files as named byte strings in one map and open files as entries in a list, and answers
 * the file system calls from these two. A handle is an index into the list; its entry holds a
 * path, an access and a position, and calls that need the bytes look them up by that path. The
 * setters record flags and limits, which opens, reads, writes and closes turn into failures. A
 * replacement is written under a hidden name, then committed onto its target or discarded. The
 * console source and sink keep separate state of their own.
 */
#include "tests/support/memory_platform.h"

#include <cstring>

namespace pavlex {

namespace {

// A failure as a system would report it, with a text of its own.
FileStatus failure(FileCause cause) {
  // kNone yields a plain successful status, so a caller such as close() can pass a configured
  // cause without testing it first.
  switch (cause) {
    case FileCause::kNone: break;
    case FileCause::kMissing: return {cause, "No such file or directory"};
    case FileCause::kDenied: return {cause, "Permission denied"};
    case FileCause::kReadOnly: return {cause, "Read-only file system"};
    case FileCause::kTooManyOpenFiles: return {cause, "Too many open files"};
    case FileCause::kNoSpace: return {cause, "No space left on device"};
    case FileCause::kNoMemory: return {cause, "Cannot allocate memory"};
    case FileCause::kNotReplaceable: return {cause, "Not replaceable"};
    case FileCause::kOther: return {cause, "Input/output error"};
  }
  return FileStatus();
}

}  // namespace

// Hands out the smallest of what is left, what was asked for and the piece size: 10 bytes with a
// piece of 4 come as 4, 4, 2. After that the count is 0, which marks the end of the input.
FileResult<std::size_t> MemorySource::read(char* buffer, std::size_t size) {
  std::size_t count = bytes_.size() - position_;
  if (count > size) count = size;
  if (count > piece_) count = piece_;
  std::memcpy(buffer, bytes_.data() + position_, count);
  position_ += count;
  return count;
}

FileStatus MemorySink::write(const char* data, std::size_t size) {
  if (failing_) return failure(FileCause::kNoSpace);
  bytes_.append(data, size);
  return FileStatus();
}

void MemoryFileSystem::setFile(const std::string& path,
                               const std::string& bytes) {
  File& file = files_[path];
  // A new entry starts with inode 0 and numbering starts at 1, so 0 means not yet numbered.
  // Setting an existing file again keeps its inode and its flags; only the bytes change.
  if (file.inode == 0) file.inode = nextInode_++;
  file.bytes = bytes;
}

bool MemoryFileSystem::hasFile(const std::string& path) const {
  return files_.count(path) > 0;
}

std::string MemoryFileSystem::contents(const std::string& path) const {
  const auto found = files_.find(path);
  return found == files_.end() ? std::string() : found->second.bytes;
}

void MemoryFileSystem::setReadOnly(const std::string& path) {
  // at() throws for an unknown path, so setFile() must come before this and the other setters that
  // mark a single file.
  files_.at(path).readOnly = true;
}

void MemoryFileSystem::setNoAccess(const std::string& path) {
  files_.at(path).noAccess = true;
}

void MemoryFileSystem::setReadFailure(const std::string& path) {
  files_.at(path).readFails = true;
}

void MemoryFileSystem::setStream(const std::string& path) {
  files_.at(path).stream = true;
}

void MemoryFileSystem::setMissingDirectory(const std::string& directory) {
  // The slash keeps the prefix test in inDirectory() to whole names: "nodir/" matches "nodir/x"
  // but not "nodir2/x".
  missingDirectories_.push_back(directory + "/");
}

void MemoryFileSystem::setNoNewFiles(const std::string& directory) {
  noNewFiles_.push_back(directory + "/");
}

void MemoryFileSystem::setHardLinked(const std::string& path) {
  files_.at(path).hardLinked = true;
}

void MemoryFileSystem::setWriteFailure(std::size_t size, FileCause cause) {
  failingSize_ = size;
  writeFailure_ = cause;
}

void MemoryFileSystem::setReadPieces(std::vector<std::size_t> pieces,
                                     std::size_t repeatFrom) {
  readPieces_ = std::move(pieces);
  // An index beyond the list falls back to 0, so the wrap in read() stays in range. Pieces 5, 1, 2
  // repeated from 1 give 5, 1, 2, 1, 2 and so on.
  readPiecesRepeatFrom_ = repeatFrom < readPieces_.size() ? repeatFrom : 0;
  nextReadPiece_ = 0;
}

std::vector<std::string> MemoryFileSystem::names() const {
  std::vector<std::string> names;
  for (const auto& entry : files_) names.push_back(entry.first);
  return names;
}

int MemoryFileSystem::openCount() const {
  int count = 0;
  for (const Handle& handle : handles_) count += handle.open ? 1 : 0;
  return count;
}

FileResult<FileHandle> MemoryFileSystem::openExisting(const std::string& path,
                                                      Access access) {
  if (inDirectory(missingDirectories_, path)) {
    return failure(FileCause::kMissing);
  }
  const auto found = files_.find(path);
  if (found == files_.end()) return failure(FileCause::kMissing);
  const File& file = found->second;
  if (file.noAccess) return failure(FileCause::kDenied);
  // The flags are looked at only here, on opening; a handle already open keeps the access it was
  // given.
  if (file.readOnly && access != Access::kReadOnly) {
    return failure(FileCause::kDenied);
  }
  if (file.stream && access == Access::kReadWrite) {
    return failure(FileCause::kOther);
  }
  return newHandle(path, access);
}

FileResult<FileHandle> MemoryFileSystem::create(const std::string& path) {
  if (inDirectory(missingDirectories_, path)) {
    return failure(FileCause::kMissing);
  }
  if (files_.count(path) > 0) return failure(FileCause::kOther);
  if (inDirectory(noNewFiles_, path)) return failure(FileCause::kDenied);
  // Tested before setFile(), so that a refused create leaves no empty file behind.
  if (openCount() >= openFileLimit_) {
    return failure(FileCause::kTooManyOpenFiles);
  }
  setFile(path, std::string());
  return newHandle(path, Access::kReadWrite);
}

FileResult<std::size_t> MemoryFileSystem::read(FileHandle handle, char* buffer,
                                               std::size_t size) {
  Handle* open = handleAt(handle);
  if (open == nullptr || open->access == Access::kWriteOnly) {
    return failure(FileCause::kOther);
  }
  const File& file = files_.at(open->path);
  if (file.readFails) return failure(FileCause::kOther);
  // The position can lie past the end once the file has been cut or set shorter; the unsigned
  // subtraction would then wrap to a huge count.
  std::size_t count = open->position < file.bytes.size()
                          ? file.bytes.size() - open->position
                          : 0;
  if (count > size) count = size;
  if (!readPieces_.empty()) {
    // The turn is shared by all handles and moves on with each read that gets this far, even one
    // at the end of a file that returns 0.
    const std::size_t piece = readPieces_[nextReadPiece_++];
    if (nextReadPiece_ == readPieces_.size()) {
      nextReadPiece_ = readPiecesRepeatFrom_;
    }
    if (count > piece) count = piece;
  }
  std::memcpy(buffer, file.bytes.data() + open->position, count);
  open->position += count;
  return count;
}

FileStatus MemoryFileSystem::write(FileHandle handle, const char* data,
                                   std::size_t size) {
  Handle* open = handleAt(handle);
  if (open == nullptr || open->access == Access::kReadOnly) {
    return failure(FileCause::kOther);
  }
  std::string& bytes = files_.at(open->path).bytes;
  // Set before the limits are applied, so even a write that fails makes close() report the
  // configured close failure.
  open->written = true;
  if (size > largestWrite_) largestWrite_ = size;
  FileCause cause = FileCause::kNone;
  const std::size_t longest = longestWrite(bytes, &cause);
  const std::size_t room =
      longest > open->position ? longest - open->position : 0;
  // With 30 bytes in the file, a longest size of 40 and the position at 30, a write of 15 stores
  // 10, moves the position to 40 and returns the failure.
  const std::size_t count = size < room ? size : room;
  const std::size_t end = open->position + count;
  // Growing first also fills any gap before the position with zero bytes; replace() would throw if
  // the position were past the end.
  if (end > bytes.size()) bytes.resize(end);
  bytes.replace(open->position, count, data, count);
  open->position = end;
  return count < size ? failure(cause) : FileStatus();
}

// The size up to which a file now holding `bytes` can be written, and the
// failure beyond it.
std::size_t MemoryFileSystem::longestWrite(const std::string& bytes,
                                           FileCause* cause) const {
  const std::size_t stored = storedBytes();
  std::size_t longest = static_cast<std::size_t>(-1);
  if (capacity_ != static_cast<std::size_t>(-1)) {
    // The stored total already includes this file, so only the free remainder is added: capacity
    // 100, 90 stored in all and 30 here allow 40. The largest size_t means no limit, and the cause
    // then stays as the caller set it.
    longest = bytes.size() + (stored < capacity_ ? capacity_ - stored : 0);
    *cause = FileCause::kNoSpace;
  }
  // The smaller limit decides the cause; when both are equal, the full disk is reported.
  if (failingSize_ < longest) {
    longest = failingSize_;
    *cause = writeFailure_;
  }
  return longest;
}

FileStatus MemoryFileSystem::cutAtPosition(FileHandle handle) {
  Handle* open = handleAt(handle);
  if (open == nullptr) return failure(FileCause::kOther);
  // As ftruncate: a descriptor not open for writing cannot cut.
  if (open->access == Access::kReadOnly) return failure(FileCause::kOther);
  File& file = files_.at(open->path);
  // Cutting only ever shortens. A stream, or a position at or past the end, is left alone and
  // still counts as success.
  if (!file.stream && open->position < file.bytes.size()) {
    file.bytes.resize(open->position);
  }
  return FileStatus();
}

FileStatus MemoryFileSystem::cutAt(FileHandle handle, std::uint64_t size) {
  Handle* open = handleAt(handle);
  if (open == nullptr) return failure(FileCause::kOther);
  if (open->access == Access::kReadOnly) return failure(FileCause::kOther);
  File& file = files_.at(open->path);
  if (!file.stream && size < file.bytes.size()) {
    // The narrowing loses nothing, since the size was just found to be below a size_t.
    file.bytes.resize(static_cast<std::size_t>(size));
  }
  return FileStatus();
}

FileStatus MemoryFileSystem::close(FileHandle handle) {
  Handle* open = handleAt(handle);
  if (open == nullptr) return failure(FileCause::kOther);
  // The handle is closed even when a failure is returned, so a second close gets kOther.
  open->open = false;
  return open->written ? failure(closeFailure_) : FileStatus();
}

bool MemoryFileSystem::identify(const std::string& path,
                                FileIdentity* identity) {
  const auto found = files_.find(path);
  if (found == files_.end()) return false;
  identity->device = 1;
  identity->inode = found->second.inode;
  return true;
}

bool MemoryFileSystem::isStream(const std::string& path) {
  const auto found = files_.find(path);
  return found != files_.end() && found->second.stream;
}

std::optional<std::uint64_t> MemoryFileSystem::position(FileHandle handle) {
  Handle* open = handleAt(handle);
  if (open == nullptr || files_.at(open->path).stream) return std::nullopt;
  return open->position;
}

FileResult<FileHandle> MemoryFileSystem::createReplacement(
    const std::string& path, FileHandle existing) {
  if (inDirectory(missingDirectories_, path)) {
    return failure(FileCause::kMissing);
  }
  // A hard-linked target is refused before anything is created.
  if (existing.namesFile()) {
    Handle* open = handleAt(existing);
    if (open == nullptr) return failure(FileCause::kOther);
    if (files_.at(open->path).hardLinked) {
      return failure(FileCause::kNotReplaceable);
    }
  }
  if (inDirectory(noNewFiles_, path)) return failure(FileCause::kDenied);
  if (openCount() >= openFileLimit_) {
    return failure(FileCause::kTooManyOpenFiles);
  }
  // The hidden name goes in the target's own folder: "a/b" gives "a/.pavlex-replacement-0", and a
  // path without a slash gives just the hidden name.
  const std::size_t slash = path.rfind('/');
  const std::string folder =
      slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string hidden =
      folder + ".pavlex-replacement-" + std::to_string(nextHidden_++);
  setFile(hidden, std::string());
  const FileResult<FileHandle> handle = newHandle(hidden, Access::kWriteOnly);
  if (handle.ok()) {
    // A non-empty target path is what marks a handle as a replacement; commit and discard refuse
    // or ignore other handles.
    handles_[static_cast<std::size_t>(handle.value().number())].replaces = path;
  }
  return handle;
}

FileStatus MemoryFileSystem::commitReplacement(FileHandle handle) {
  Handle* open = handleAt(handle);
  if (open == nullptr || open->replaces.empty()) {
    return failure(FileCause::kOther);
  }
  open->open = false;
  // Unlike in close(), the failure applies even if nothing was written. The hidden file goes and
  // the target keeps its old bytes.
  if (closeFailure_ != FileCause::kNone) {
    files_.erase(open->path);
    return failure(closeFailure_);
  }
  // The whole entry is copied, so the target takes the new file's inode and flags, not just its
  // bytes, much as after a rename.
  files_[open->replaces] = files_.at(open->path);
  files_.erase(open->path);
  return FileStatus();
}

void MemoryFileSystem::discardReplacement(FileHandle handle) {
  Handle* open = handleAt(handle);
  // After a commit the handle is closed, so a later discard does nothing.
  if (open == nullptr || open->replaces.empty()) return;
  open->open = false;
  files_.erase(open->path);
}

void MemoryFileSystem::lockForWriting(FileHandle handle) {
  if (handleAt(handle) != nullptr) ++lockCount_;
}

bool MemoryFileSystem::inDirectory(const std::vector<std::string>& directories,
                                   const std::string& path) {
  for (const std::string& directory : directories) {
    if (path.compare(0, directory.size(), directory) == 0) return true;
  }
  return false;
}

FileResult<FileHandle> MemoryFileSystem::newHandle(const std::string& path,
                                                   Access access) {
  if (openCount() >= openFileLimit_) {
    return failure(FileCause::kTooManyOpenFiles);
  }
  Handle handle;
  handle.path = path;
  handle.access = access;
  handle.open = true;
  handles_.push_back(handle);
  // Entries are never removed from the list, so a number is not reused and a stale handle cannot
  // reach a later file.
  return FileHandle(static_cast<int>(handles_.size()) - 1);
}

MemoryFileSystem::Handle* MemoryFileSystem::handleAt(FileHandle handle) {
  const int number = handle.number();
  // The pointer returned is good only until newHandle() grows the list, which may move the
  // entries.
  if (number < 0 || static_cast<std::size_t>(number) >= handles_.size() ||
      !handles_[static_cast<std::size_t>(number)].open) {
    return nullptr;
  }
  return &handles_[static_cast<std::size_t>(number)];
}

std::size_t MemoryFileSystem::storedBytes() const {
  std::size_t total = 0;
  // Hidden replacements count too, so old and new contents must fit the capacity together until
  // the commit.
  for (const auto& entry : files_) total += entry.second.bytes.size();
  return total;
}

}  // namespace pavlex
