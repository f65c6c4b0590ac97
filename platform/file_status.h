// How a call of the file system or a read or write of a console stream
// came out, in the program's own terms: the cause of a failure, as far as
// the program must tell causes apart, and the system's own words for it,
// for people. Each system maps its error codes to a cause once, in its
// implementation of the platform.
#ifndef PAVLEX_PLATFORM_FILE_STATUS_H_
#define PAVLEX_PLATFORM_FILE_STATUS_H_

#include <string>
#include <utility>

namespace pavlex {

enum class FileCause {
  kNone,
  // No file or folder by that path, or a name that names none (too long,
  // links in a loop, a character the system does not allow).
  kMissing,
  // Access not allowed: the file's permissions, a folder, a file another
  // program keeps to itself.
  kDenied,
  // A file on a read-only file system, or one locked against writing.
  kReadOnly,
  kTooManyOpenFiles,
  // A full disk, a quota or the largest size a file may have.
  kNoSpace,
  kNoMemory,
  // Not a failure of the system: a replacement of the file would not keep
  // what its users rely on, or would need a name longer than the system
  // takes. The caller writes the file in place, or creates it.
  kNotReplaceable,
  // Anything else.
  kOther,
};

// A success, or a failure with its cause and message.
class FileStatus {
 public:
  FileStatus() = default;
  FileStatus(FileCause cause, std::string message)
      : cause_(cause), message_(std::move(message)) {}

  bool ok() const { return cause_ == FileCause::kNone; }
  FileCause cause() const { return cause_; }
  // The system's text ("No space left on device"); empty on success.
  const std::string& message() const { return message_; }

 private:
  FileCause cause_ = FileCause::kNone;
  std::string message_;
};

// A value on success (a handle, a count), else the failure's status.
template <typename T>
class FileResult {
 public:
  // A success converts from its value, a failure from its status (which
  // is never a success: that has a value).
  FileResult(T value) : value_(value) {}                         // NOLINT
  FileResult(FileStatus status) : status_(std::move(status)) {}  // NOLINT

  bool ok() const { return status_.ok(); }
  FileCause cause() const { return status_.cause(); }
  const FileStatus& status() const { return status_; }
  // Only on success.
  const T& value() const { return value_; }

 private:
  T value_{};
  FileStatus status_;
};

}  // namespace pavlex

#endif  // PAVLEX_PLATFORM_FILE_STATUS_H_
