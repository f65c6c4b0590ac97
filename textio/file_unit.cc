#include "textio/file_unit.h"

#include <errno.h>

#include <cstring>

#include "textio/stop.h"
#include "textio/text.h"

namespace pavlex {

namespace {

constexpr std::string_view kMissingNamePrompt =
    "File name missing or blank - please enter file name\r\nUNIT 13? ";
// At most this many characters of a typed name are used.
constexpr std::size_t kTypedNameLength = 80;
constexpr std::string_view kLineEndBytes = "\r\n";

// Refusals after which the next, weaker access is tried.
bool isAccessRefusal(int error) {
  return error == EACCES || error == EPERM || error == EROFS ||
         error == EISDIR || error == ETXTBSY;
}

// The condition of an open the system refused. A cause the program has no
// condition of its own for is reported as access not allowed: whatever it
// is, the program may not use the file.
IoCondition openFailureCondition(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kFileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return kAccessNotAllowed;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case ENOSPC:
#ifdef EDQUOT  // not on Windows, where a quota is a full disk
    case EDQUOT:
#endif
      return kNoSpace;
    case ENOMEM:
      return kHeapExhausted;
    default:
      return kAccessNotAllowed;
  }
}

}  // namespace

FileUnit::FileUnit(FileSystem& files, Console& console,
                   CommandLine& commandLine)
    : files_(files), console_(console), commandLine_(commandLine) {}

void FileUnit::openNamed(std::string_view name) {
  if (isOpen()) closeUnit();
  name = trimBlanks(name);
  if (!name.empty()) {
    name_ = std::string(name);
  } else if (!commandLine_.takeNext(&name_)) {
    name_ = askForName();
  }
  connect();
}

// The blank-name question; asked again, without a new line first, while
// the answer is blank. The end of the console input stops the run there.
std::string FileUnit::askForName() {
  console_.endOpenLine();
  for (;;) {
    console_.writePrompt(kMissingNamePrompt);
    std::string_view typed = console_.readLineAfterPrompt();
    typed = trimBlanks(typed.substr(0, kTypedNameLength));
    if (!typed.empty()) return std::string(typed);
  }
}

// An existing file is opened for reading and writing, else for reading
// only, else for writing only; a missing one is created. A stream waits
// for its first use.
void FileUnit::connect() {
  if (files_.isStream(name_)) {
    openDeferred_ = true;
  } else {
    int handle = files_.openExisting(name_, Access::kReadWrite);
    if (handle == -ENOENT) {
      handle = files_.create(name_);
    } else if (handle < 0 && isAccessRefusal(-handle)) {
      handle = files_.openExisting(name_, Access::kReadOnly);
      if (handle < 0 && isAccessRefusal(-handle)) {
        handle = files_.openExisting(name_, Access::kWriteOnly);
      }
    }
    if (handle < 0) failOpen(-handle);
    handle_ = handle;
  }
  // The first write cuts the file, whether it existed or not: for a file
  // just created the cut changes nothing, and it keeps one that appeared
  // meanwhile (at the end of a link) from keeping old bytes.
  cutPending_ = true;
  identity_ = FileIdentity();
  files_.identify(name_, &identity_);
  outputLength_ = 0;
  position_ = 0;
  recordStart_ = 0;
  recordEnd_ = 0;
  wholeRecordsEnd_ = 0;
  reader_.restart();
}

// A descriptor held for the other direction would keep a pipe from ever
// ending: its reader would wait for itself as a writer, its writer would
// fill it for a reader that never reads. Opening a FIFO waits for the
// other side to come, as FIFOs do.
void FileUnit::openStream(Access access) {
  const int handle = files_.openExisting(name_, access);
  if (handle < 0) failOpen(-handle);
  handle_ = handle;
  openDeferred_ = false;
}

void FileUnit::failOpen(int error) {
  throw Stop::inputOutput(openFailureCondition(error), Statement::kOpen,
                          name_);
}

void FileUnit::closeUnit() {
  if (!isOpen()) return;
  const long released = release();
  if (released < 0) {
    throw Stop::inputOutput(writeFailureCondition(static_cast<int>(-released)),
                            Statement::kClose, name_);
  }
}

void FileUnit::closeQuietly() {
  if (isOpen()) release();
}

long FileUnit::release() {
  if (openDeferred_) {
    // Never used: nothing was opened.
    openDeferred_ = false;
    return 0;
  }
  const long written = outputLength_ > 0 ? writeOutput() : 0;
  const int closed = files_.close(handle_);
  handle_ = -1;
  return written < 0 ? written : closed;
}

bool FileUnit::isOpen() const { return handle_ >= 0 || openDeferred_; }

const std::string& FileUnit::name() const { return name_; }

const FileIdentity& FileUnit::identity() const { return identity_; }

ListSource& FileUnit::listSource() { return reader_; }

// A stream is opened for reading at its first read. What is read moves the
// position at which the first write cuts the file.
long FileUnit::read(char* buffer, std::size_t size) {
  if (openDeferred_) openStream(Access::kReadOnly);
  const long count = files_.read(handle_, buffer, size);
  if (count > 0) position_ += static_cast<std::uint64_t>(count);
  return count;
}

// ---- Writing.

void FileUnit::writeRecord(std::string_view record) {
  if (openDeferred_) openStream(Access::kWriteOnly);
  if (cutPending_) {
    // The file is to hold only what this connection writes.
    cutPending_ = false;
    const int cut = files_.cutAtPosition(handle_);
    if (cut < 0) {
      throw Stop::inputOutput(writeFailureCondition(-cut), Statement::kWrite,
                              name_);
    }
    recordEnd_ = position_;
    wholeRecordsEnd_ = position_;
  }
  recordStart_ = recordEnd_;
  const std::size_t length = record.size() + kLineEndBytes.size();
  recordEnd_ = recordStart_ + length;
  if (length < kBufferSize - outputLength_) {
    // The usual case: the record fits, and the buffer is not full after it.
    char* const place = output_ + outputLength_;
    std::memcpy(place, record.data(), record.size());
    std::memcpy(place + record.size(), kLineEndBytes.data(),
                kLineEndBytes.size());
    outputLength_ += length;
    return;
  }
  append(record);
  append(kLineEndBytes);
}

void FileUnit::append(std::string_view bytes) {
  while (!bytes.empty()) {
    std::size_t piece = kBufferSize - outputLength_;
    if (piece > bytes.size()) piece = bytes.size();
    std::memcpy(output_ + outputLength_, bytes.data(), piece);
    outputLength_ += piece;
    bytes.remove_prefix(piece);
    if (outputLength_ == kBufferSize) writeBuffer(Statement::kWrite);
  }
}

void FileUnit::writeBuffer(Statement statement) {
  const long written = writeOutput();
  if (written < 0) {
    throw Stop::inputOutput(writeFailureCondition(static_cast<int>(-written)),
                            statement, name_);
  }
}

// Writes the buffer; its count, or the failure. After a failure the file
// is cut back to the end of the last whole record written (a full disk may
// have taken part of the buffer), so that it never ends inside a record.
long FileUnit::writeOutput() {
  const std::size_t length = outputLength_;
  const long written = files_.write(handle_, output_, length);
  // What could not be written is dropped: the run stops, and the end of
  // the run must not write it again.
  outputLength_ = 0;
  if (written < 0) {
    files_.cutAt(handle_, wholeRecordsEnd_);
    return written;
  }
  position_ += length;
  // The record being written may lie partly in the buffer just written;
  // the one before it then is the last whole record.
  wholeRecordsEnd_ = recordEnd_ <= position_ ? recordEnd_ : recordStart_;
  return written;
}

}  // namespace pavlex
