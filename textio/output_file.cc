/*
 * Chooses how a file is written by name, and carries the write through to its end. An open first
 * looks for one of the run's own output streams, then tries the existing file, and writes to a
 * replacement where the file system grants one, else in place. The connection chosen there is
 * shared state: commit() and abandon() go by it to decide between putting a replacement in place,
 * discarding it and closing. A caller opens, writes through the handle, then calls one of those
 * two; writeWholeFile() runs that whole sequence for a text in memory.
 */
#include "textio/output_file.h"

#include <utility>

namespace pavlex {

namespace {

// Refusals after which the next, weaker access is tried.
bool isAccessRefusal(FileCause cause) {
  return cause == FileCause::kDenied || cause == FileCause::kReadOnly;
}

}  // namespace

FileResult<FileHandle> openExistingFile(FileSystem& files,
                                        const std::string& name,
                                        Access* granted, FileStatus* refusal) {
  *granted = Access::kReadWrite;
  FileResult<FileHandle> handle = files.openExisting(name, Access::kReadWrite);
  // Taken before the weaker attempts overwrite `handle`, so it keeps the cause of the read-write
  // refusal even when a later attempt succeeds.
  if (refusal != nullptr) *refusal = handle.status();
  // Only a refusal leads on to weaker access; another failure, such as kMissing, is returned at
  // once with `granted` still kReadWrite.
  if (isAccessRefusal(handle.cause())) {
    *granted = Access::kReadOnly;
    handle = files.openExisting(name, Access::kReadOnly);
    if (isAccessRefusal(handle.cause())) {
      *granted = Access::kWriteOnly;
      handle = files.openExisting(name, Access::kWriteOnly);
    }
  }
  return handle;
}

FileResult<FileHandle> OutputFile::open(const std::string& name) {
  // Every field is reset first, so an open that fails leaves the object kClosed. A handle held
  // from an earlier open is forgotten here, not closed: commit() or abandon() comes before a
  // second open.
  connection_ = Connection::kClosed;
  handle_ = FileHandle();
  start_ = 0;
  refusal_ = FileStatus();
  readOnly_ = false;
  const FileHandle own = files_.openOwnOutputStream(name);
  if (own.namesFile()) {
    start_ = files_.position(own).value_or(0);
    connection_ = Connection::kOwnStream;
    return handle_ = own;
  }
  Access granted;
  FileResult<FileHandle> opened =
      openExistingFile(files_, name, &granted, &refusal_);
  if (opened.cause() == FileCause::kMissing) {
    // Nothing is created before the commit: until then the name stays
    // without a file.
    FileResult<FileHandle> replacement =
        files_.createReplacement(name, FileHandle());
    if (replacement.ok()) {
      connection_ = Connection::kReplacement;
      return handle_ = replacement.value();
    }
    // For a missing name only kNotReplaceable leads to creating the file directly; any other cause
    // fails the open.
    if (replacement.cause() != FileCause::kNotReplaceable) return replacement;
    opened = files_.create(name);
    if (!opened.ok()) return opened;
  } else if (!opened.ok()) {
    return opened;
  } else if (granted != Access::kReadOnly) {
    // Whatever keeps the file from being replaced, it is written in place.
    const FileResult<FileHandle> replacement =
        files_.createReplacement(name, opened.value());
    if (replacement.ok()) {
      // Writing goes to the replacement from here on, so the handle of the earlier file is
      // released now; commit() will know only the new one.
      files_.close(opened.value());
      connection_ = Connection::kReplacement;
      return handle_ = replacement.value();
    }
  }
  const FileHandle handle = opened.value();
  if (granted == Access::kReadOnly) {
    readOnly_ = true;
  } else {
    files_.lockForWriting(handle);
  }
  connection_ = Connection::kFile;
  return handle_ = handle;
}

FileStatus OutputFile::commit() {
  // The members are cleared before the calls that may fail, so the object is closed whatever they
  // return, and a second commit(), or an abandon() after it, does nothing and succeeds.
  const FileHandle handle = handle_;
  const Connection connection = connection_;
  handle_ = FileHandle();
  connection_ = Connection::kClosed;
  if (connection == Connection::kClosed) return FileStatus();
  if (connection == Connection::kReplacement) {
    return files_.commitReplacement(handle);
  }
  files_.cutOnSignal(FileHandle(), 0);
  return files_.close(handle);
}

void OutputFile::abandon() {
  if (connection_ == Connection::kReplacement) {
    files_.discardReplacement(handle_);
    handle_ = FileHandle();
    connection_ = Connection::kClosed;
    return;
  }
  commit();
}

FileStatus writeWholeFile(FileSystem& files, const std::string& name,
                          std::string_view bytes) {
  OutputFile file(files);
  const FileResult<FileHandle> opened = file.open(name);
  if (!opened.ok()) return opened.status();
  const FileHandle handle = opened.value();
  // What refused the writing open (a folder, a protected file) says why
  // it cannot be written.
  FileStatus failure = file.readOnly() ? file.refusal() : FileStatus();
  // Only a file written in place can hold old bytes to remove: 5 bytes written over 18 would
  // otherwise leave the last 13 standing. An own stream must keep its earlier output.
  if (failure.ok() && file.connection() == Connection::kFile) {
    failure = files.cutAtPosition(handle);
  }
  if (failure.ok()) failure = files.write(handle, bytes.data(), bytes.size());
  // The first failure is what the caller gets; abandon() reports none of its own.
  if (!failure.ok()) {
    file.abandon();
    return failure;
  }
  return file.commit();
}

}  // namespace pavlex
