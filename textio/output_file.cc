#include "textio/output_file.h"

#include <errno.h>

namespace pavlex {

namespace {

// Refusals after which the next, weaker access is tried.
bool isAccessRefusal(int error) {
  return error == EACCES || error == EPERM || error == EROFS ||
         error == EISDIR || error == ETXTBSY;
}

}  // namespace

int openExistingFile(FileSystem& files, const std::string& name,
                     Access* granted, int* refusal) {
  *granted = Access::kReadWrite;
  int handle = files.openExisting(name, Access::kReadWrite);
  if (refusal != nullptr) *refusal = handle < 0 ? -handle : 0;
  if (handle < 0 && isAccessRefusal(-handle)) {
    *granted = Access::kReadOnly;
    handle = files.openExisting(name, Access::kReadOnly);
    if (handle < 0 && isAccessRefusal(-handle)) {
      *granted = Access::kWriteOnly;
      handle = files.openExisting(name, Access::kWriteOnly);
    }
  }
  return handle;
}

int OutputFile::open(const std::string& name) {
  connection_ = Connection::kClosed;
  handle_ = -1;
  start_ = 0;
  refusal_ = 0;
  readOnly_ = false;
  const int own = files_.openOwnOutputStream(name);
  if (own >= 0) {
    const long long at = files_.position(own);
    if (at > 0) start_ = static_cast<std::uint64_t>(at);
    connection_ = Connection::kOwnStream;
    return handle_ = own;
  }
  Access granted;
  int handle = openExistingFile(files_, name, &granted, &refusal_);
  if (handle == -ENOENT) {
    // Nothing is created before the commit: until then the name stays
    // without a file.
    handle = files_.createReplacement(name, -1);
    if (handle >= 0) {
      connection_ = Connection::kReplacement;
      return handle_ = handle;
    }
    if (handle != -ENOSYS) return handle;
    handle = files_.create(name);
    if (handle < 0) return handle;
  } else if (handle < 0) {
    return handle;
  } else if (granted != Access::kReadOnly) {
    const int replacement = files_.createReplacement(name, handle);
    if (replacement >= 0) {
      files_.close(handle);
      connection_ = Connection::kReplacement;
      return handle_ = replacement;
    }
  }
  if (granted == Access::kReadOnly) {
    readOnly_ = true;
  } else {
    files_.lockForWriting(handle);
  }
  connection_ = Connection::kFile;
  return handle_ = handle;
}

int OutputFile::commit() {
  const int handle = handle_;
  const Connection connection = connection_;
  handle_ = -1;
  connection_ = Connection::kClosed;
  if (connection == Connection::kClosed) return 0;
  if (connection == Connection::kReplacement) {
    return files_.commitReplacement(handle);
  }
  files_.cutOnSignal(-1, 0);
  return files_.close(handle);
}

void OutputFile::abandon() {
  if (connection_ == Connection::kReplacement) {
    files_.discardReplacement(handle_);
    handle_ = -1;
    connection_ = Connection::kClosed;
    return;
  }
  commit();
}

int writeWholeFile(FileSystem& files, const std::string& name,
                   std::string_view bytes) {
  OutputFile file(files);
  const int handle = file.open(name);
  if (handle < 0) return handle;
  // What refused the writing open (a folder, a protected file) says why
  // it cannot be written.
  long failure = file.readOnly() ? -file.refusal() : 0;
  if (failure == 0 && file.connection() == Connection::kFile) {
    failure = files.cutAtPosition(handle);
  }
  if (failure == 0) {
    const long written = files.write(handle, bytes.data(), bytes.size());
    if (written < 0) failure = written;
  }
  if (failure != 0) {
    file.abandon();
    return static_cast<int>(failure);
  }
  return file.commit();
}

}  // namespace pavlex
