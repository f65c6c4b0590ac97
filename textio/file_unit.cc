#include "textio/file_unit.h"

#include <cstring>

#include "textio/stop.h"
#include "textio/text.h"

namespace pavlex {

FileUnit::FileUnit(FileSystem& files, Console& console,
                   CommandLine& commandLine)
    : files_(files), naming_(console, commandLine) {}

void FileUnit::openNamed(std::string_view name) {
  if (isOpen()) closeUnit();
  name_ = naming_.nameFor(name);
  connect();
}

void FileUnit::openNamedForOutput(std::string_view name) {
  if (isOpen()) closeUnit();
  name_ = naming_.nameFor(name);
  connectForOutput();
}

// An existing file is opened as it is, a missing one created. A stream
// waits for its first use.
void FileUnit::connect() {
  if (startConnection()) return;
  Access granted;
  FileResult<FileHandle> opened = openExistingFile(files_, name_, &granted);
  if (opened.cause() == FileCause::kMissing) opened = files_.create(name_);
  if (!opened.ok()) failOpen(opened.status());
  handle_ = opened.value();
  connection_ = Connection::kFile;
}

// A file that may be written is replaced, or written in place as by any
// connection (see OutputFile). One that may not be written is opened as it
// is, and its first write fails.
void FileUnit::connectForOutput() {
  if (startConnection()) return;
  const FileResult<FileHandle> opened = outputFile_.open(name_);
  if (!opened.ok()) failOpen(opened.status());
  handle_ = opened.value();
  connection_ = outputFile_.connection();
  switch (connection_) {
    case Connection::kReplacement: cutPending_ = false; break;
    case Connection::kOwnStream:
      // The records go after what the stream has written; nothing is cut.
      cutPending_ = false;
      ledger_.restart(outputFile_.start());
      break;
    case Connection::kFile:
    case Connection::kClosed:
    case Connection::kStreamAwaitingUse: break;
  }
}

// The state of a fresh connection to name_. A stream (FIFO, device,
// terminal) is written in blocks and opened only at its first use: true
// when name_ is one, and nothing is left to open now.
bool FileUnit::startConnection() {
  const bool stream = files_.isStream(name_);
  // The first write cuts the file, whether it existed or not: for a file
  // just created the cut changes nothing, and it keeps one that appeared
  // meanwhile (at the end of a link) from keeping old bytes.
  cutPending_ = true;
  pieceSize_ = stream ? kBlockSize : kPieceSize;
  identity_ = FileIdentity();
  files_.identify(name_, &identity_);
  outputLength_ = 0;
  blockLength_ = 0;
  ledger_.restart(0);
  reader_.restart();
  connection_ = stream ? Connection::kStreamAwaitingUse : Connection::kClosed;
  return stream;
}

// A descriptor held for the other direction would keep a pipe from ever
// ending: its reader would wait for itself as a writer, its writer would
// fill it for a reader that never reads. Opening a FIFO waits for the
// other side to come, as FIFOs do; a writer then waits for any other
// writer of it to finish, so that their records never interleave.
void FileUnit::openStream(Access access) {
  const FileResult<FileHandle> opened = files_.openExisting(name_, access);
  if (!opened.ok()) failOpen(opened.status());
  handle_ = opened.value();
  connection_ = Connection::kFile;
  if (access == Access::kWriteOnly) files_.lockForWriting(handle_);
}

void FileUnit::failOpen(const FileStatus& failure) {
  throw Stop::inputOutput(openFailureCondition(failure.cause()),
                          Statement::kOpen, name_);
}

void FileUnit::failWrite(const FileStatus& failure, Statement statement) {
  throw Stop::inputOutput(writeFailureCondition(failure.cause()), statement,
                          name_);
}

void FileUnit::closeUnit() {
  if (!isOpen()) return;
  const FileStatus released = release();
  if (!released.ok()) failWrite(released, failedStatement_);
}

void FileUnit::closeQuietly() {
  if (!isOpen()) return;
  if (replacing()) {
    // The run did not end normally: the name keeps what it had.
    outputFile_.abandon();
    handle_ = FileHandle();
    connection_ = Connection::kClosed;
    outputLength_ = 0;
    return;
  }
  release();
}

Stop FileUnit::firstStop(const Stop& stop) {
  if (ledger_.fullBlocks() == 0) return stop;
  const FileStatus written = writeOutput(ledger_.fullBlocks() * kBlockSize);
  if (written.ok()) return stop;
  return Stop::inputOutput(writeFailureCondition(written.cause()),
                           Statement::kWrite, name_);
}

FileStatus FileUnit::release() {
  if (connection_ == Connection::kStreamAwaitingUse) {
    // Never used: nothing was opened.
    connection_ = Connection::kClosed;
    return FileStatus();
  }
  FileStatus written =
      outputLength_ > 0 ? writeOutput(outputLength_) : FileStatus();
  const FileHandle handle = handle_;
  handle_ = FileHandle();
  connection_ = Connection::kClosed;
  if (outputFile_.connection() != Connection::kClosed) {
    if (!written.ok()) {
      outputFile_.abandon();
      return written;
    }
    failedStatement_ = Statement::kClose;
    return outputFile_.commit();
  }
  files_.cutOnSignal(FileHandle(), 0);
  FileStatus closed = files_.close(handle);
  if (!written.ok()) return written;
  failedStatement_ = Statement::kClose;
  return closed;
}

bool FileUnit::isOpen() const { return connection_ != Connection::kClosed; }

const std::string& FileUnit::name() const { return name_; }

const FileIdentity& FileUnit::identity() const { return identity_; }

ListSource& FileUnit::listSource() { return reader_; }

// A stream is opened for reading at its first read. What is read moves the
// position at which the first write cuts the file.
FileResult<std::size_t> FileUnit::read(char* buffer, std::size_t size) {
  if (connection_ == Connection::kStreamAwaitingUse) {
    openStream(Access::kReadOnly);
  }
  const FileResult<std::size_t> count = files_.read(handle_, buffer, size);
  // The line reader stops the run with the condition of any failed read.
  if (count.ok()) ledger_.advance(count.value());
  return count;
}

// ---- Writing.

void FileUnit::startWriting() {
  if (connection_ == Connection::kStreamAwaitingUse) {
    openStream(Access::kWriteOnly);
  }
  if (cutPending_) {
    // The file is to hold only what this connection writes.
    cutPending_ = false;
    const FileStatus cut = files_.cutAtPosition(handle_);
    if (!cut.ok()) failWrite(cut, Statement::kWrite);
    ledger_.beginWriting();
  }
  // A signal that ends the run leaves a file written in place with whole
  // records only.
  if (!replacing()) files_.cutOnSignal(handle_, ledger_.wholeRecordsEnd());
}

void FileUnit::append(std::string_view bytes) {
  while (!bytes.empty()) {
    std::size_t piece = kBlockSize - blockLength_;
    if (piece > bytes.size()) piece = bytes.size();
    std::memcpy(output_ + outputLength_, bytes.data(), piece);
    outputLength_ += piece;
    blockLength_ += piece;
    bytes.remove_prefix(piece);
    if (blockLength_ == kBlockSize) completeBlock();
  }
}

// The block counts as written; a full piece goes to the file.
void FileUnit::completeBlock() {
  ledger_.blockFilled(outputLength_);
  blockLength_ = 0;
  if (outputLength_ == pieceSize_) writeBuffer();
}

void FileUnit::writeBuffer() {
  const FileStatus written = writeOutput(outputLength_);
  if (!written.ok()) failWrite(written, failedStatement_);
}

// Writes the first `length` bytes of the buffer, all of it or its full
// blocks; their count, or the failure. After a failure nothing more is
// written (the run stops, and the end of the run must not write it again),
// the statement is that of the block the failure fell in, and a file
// written in place is cut back to the end of the last whole record before
// that block, so that it never ends inside a record.
FileStatus FileUnit::writeOutput(std::size_t length) {
  FileStatus written = files_.write(handle_, output_, length);
  if (!written.ok()) {
    const std::size_t reached =
        ledger_.blocksReached(files_.position(handle_), length);
    failedStatement_ =
        reached < ledger_.fullBlocks() ? Statement::kWrite : Statement::kClose;
    const std::uint64_t whole = ledger_.failedAfter(reached);
    if (!replacing()) {
      files_.cutAt(handle_, whole);
      files_.cutOnSignal(handle_, whole);
    }
    outputLength_ = 0;
    blockLength_ = 0;
    return written;
  }
  ledger_.written(length);
  if (!replacing()) files_.cutOnSignal(handle_, ledger_.wholeRecordsEnd());
  // What is left is the last block, not full yet.
  outputLength_ -= length;
  std::memmove(output_, output_ + length, outputLength_);
  blockLength_ = outputLength_;
  return written;
}

}  // namespace pavlex
