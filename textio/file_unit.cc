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

// The decoded input's end, after the last line.
constexpr int kEndOfData = -2;
constexpr int kNoByte = -1;
// Characters that end a file when nothing but more of them follows. Held
// back only by their count: as data they are foreign to every number, so
// which of the two each was never matters.
constexpr char kEndMark = 26;

bool isEndMark(int byte) { return byte == kEndMark || byte == 0; }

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
    case EDQUOT:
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
  resetBuffers();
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

void FileUnit::resetBuffers() {
  outputLength_ = 0;
  inputStart_ = 0;
  inputEnd_ = 0;
  plainEnd_ = 0;
  inputEnded_ = false;
  itemReady_ = false;
  atLineStart_ = true;
  heldReturn_ = false;
  heldMarks_ = 0;
  valueMarks_ = 0;
  position_ = 0;
  recordStart_ = 0;
  recordEnd_ = 0;
  wholeRecordsEnd_ = 0;
}

void FileUnit::closeUnit() {
  if (!isOpen()) return;
  const int error = release();
  if (error != 0) {
    throw Stop::inputOutput(writeFailureCondition(error), Statement::kClose,
                            name_);
  }
}

void FileUnit::closeQuietly() {
  if (isOpen()) release();
}

int FileUnit::release() {
  if (openDeferred_) {
    // Never used: nothing was opened.
    openDeferred_ = false;
    return 0;
  }
  int error = outputLength_ > 0 ? writeOutput() : 0;
  const int closed = files_.close(handle_);
  if (closed < 0 && error == 0) error = -closed;
  handle_ = -1;
  return error;
}

bool FileUnit::isOpen() const { return handle_ >= 0 || openDeferred_; }

const std::string& FileUnit::name() const { return name_; }

const FileIdentity& FileUnit::identity() const { return identity_; }

ListSource& FileUnit::listSource() { return listSource_; }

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
  recordEnd_ = recordStart_ + record.size() + kLineEndBytes.size();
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
  const int error = writeOutput();
  if (error != 0) {
    throw Stop::inputOutput(writeFailureCondition(error), statement, name_);
  }
}

// Writes the buffer; the errno of a failure, or 0. After a failure the
// file is cut back to the end of the last whole record written (a full
// disk may have taken part of the buffer), so that it never ends inside a
// record.
int FileUnit::writeOutput() {
  const std::size_t length = outputLength_;
  const long written = files_.write(handle_, output_, length);
  // What could not be written is dropped: the run stops, and the end of
  // the run must not write it again.
  outputLength_ = 0;
  if (written < 0) {
    files_.cutAt(handle_, wholeRecordsEnd_);
    return static_cast<int>(-written);
  }
  position_ += length;
  // The record being written may lie partly in the buffer just written;
  // the one before it then is the last whole record.
  wholeRecordsEnd_ = recordEnd_ <= position_ ? recordEnd_ : recordStart_;
  return 0;
}

// ---- Reading: the file's bytes decoded into lines.
//
// A line ends at a line feed; a carriage return directly before it is not
// part of the line. A last line without a line feed ends with the data. A
// run of end marks (26 or 0) that nothing else follows is not data, and a
// carriage return followed only by such a run is the end of the last line;
// a run longer than kLongestEndMarkRun is data all the same.

int FileUnit::peekByte() {
  if (inputStart_ == inputEnd_) {
    if (inputEnded_) return kNoByte;
    if (openDeferred_) openStream(Access::kReadOnly);
    const long count = files_.read(handle_, input_, kInputPieceSize);
    if (count < 0) {
      throw Stop::inputOutput(kNotOpenForReading, Statement::kRead, name_);
    }
    position_ += static_cast<std::uint64_t>(count);
    inputStart_ = 0;
    inputEnd_ = static_cast<std::size_t>(count);
    plainEnd_ = 0;
    if (count == 0) {
      inputEnded_ = true;
      return kNoByte;
    }
  }
  return static_cast<unsigned char>(input_[inputStart_]);
}

void FileUnit::takeByte() { ++inputStart_; }

// Takes the end marks ahead, at most `limit` of them; their count.
long FileUnit::skipEndMarks(long limit) {
  long count = 0;
  while (count < limit && isEndMark(peekByte())) {
    takeByte();
    ++count;
  }
  return count;
}

void FileUnit::decode() {
  itemReady_ = true;
  if (heldReturn_) {
    item_ = '\r';
    origin_ = Origin::kHeldReturn;
    return;
  }
  if (heldMarks_ > 0) {
    item_ = kEndMark;
    origin_ = Origin::kHeldMark;
    return;
  }
  const int byte = peekByte();
  if (byte == kNoByte) {
    item_ = atLineStart_ ? kEndOfData : ListSource::kLineEnd;
    origin_ = Origin::kEnd;
    return;
  }
  if (byte == '\n') {
    item_ = ListSource::kLineEnd;
    origin_ = Origin::kLineFeed;
    return;
  }
  if (byte == '\r' || isEndMark(byte)) {
    takeByte();
    const bool isReturn = byte == '\r';
    const long first = isReturn ? 0 : 1;
    const long marks = first + skipEndMarks(kLongestEndMarkRun - first);
    const int next = peekByte();
    if (next == kNoByte) {
      // Only end marks follow: they are not data, and a carriage return
      // before them was the end of the last line.
      item_ = isReturn || !atLineStart_ ? ListSource::kLineEnd : kEndOfData;
      origin_ = Origin::kEnd;
      return;
    }
    if (isReturn && next == '\n' && marks == 0) {
      item_ = ListSource::kLineEnd;
      origin_ = Origin::kLineFeed;
      return;
    }
    // Data follows, or more marks than an end can hold: data. Marks beyond
    // these are judged anew; that the last few of them may then end the
    // data changes nothing, as the line holding the run ends there anyway.
    heldReturn_ = isReturn;
    heldMarks_ = marks;
    decode();
    return;
  }
  item_ = byte;
  origin_ = Origin::kByte;
}

int FileUnit::current() {
  if (!itemReady_) decode();
  return item_;
}

void FileUnit::consume() {
  if (!itemReady_) decode();
  switch (origin_) {
    case Origin::kByte:
      takeByte();
      break;
    case Origin::kHeldReturn:
      heldReturn_ = false;
      break;
    case Origin::kHeldMark:
      --heldMarks_;
      break;
    case Origin::kLineFeed:
      takeByte();
      break;
    case Origin::kEnd:
      if (item_ == kEndOfData) return;  // nothing to move past
      break;
  }
  atLineStart_ = item_ == ListSource::kLineEnd;
  itemReady_ = false;
}

void FileUnit::FileListSource::beginRead() {
  unit_.valueMarks_ = 0;
  if (unit_.current() == kEndOfData) {
    throw Stop::inputOutput(kEndOfFile, Statement::kRead, unit_.name_);
  }
}

// Most bytes are plain data: taken straight from the buffer, without the
// decoding of line ends and end marks.
bool FileUnit::plainByteAhead() const {
  if (itemReady_ || heldReturn_ || heldMarks_ > 0 || inputStart_ == inputEnd_) {
    return false;
  }
  const char byte = input_[inputStart_];
  return byte != '\n' && byte != '\r' && !isEndMark(byte);
}

int FileUnit::FileListSource::peek() {
  if (unit_.plainByteAhead()) {
    return static_cast<unsigned char>(unit_.input_[unit_.inputStart_]);
  }
  // A value that has taken more end marks than an end can hold is no
  // number, and being far longer than any value can be, it fails the same
  // way whatever follows: it ends here, so that an endless device does not
  // make it endless.
  if (unit_.valueMarks_ > kLongestEndMarkRun) return kLineEnd;
  const int item = unit_.current();
  return item == kEndOfData ? kLineEnd : item;
}

void FileUnit::FileListSource::advance() {
  if (unit_.plainByteAhead()) {
    ++unit_.inputStart_;
    unit_.atLineStart_ = false;
    unit_.valueMarks_ = 0;
    return;
  }
  const int item = unit_.current();
  if (item != kLineEnd && item != kEndOfData) {
    unit_.consume();
    unit_.valueMarks_ = item == kEndMark ? unit_.valueMarks_ + 1 : 0;
  }
}

std::string_view FileUnit::FileListSource::plainRun() {
  FileUnit& u = unit_;
  if (u.itemReady_ || u.heldReturn_ || u.heldMarks_ > 0) return {};
  if (u.plainEnd_ <= u.inputStart_) {
    std::size_t end = u.inputStart_;
    while (end < u.inputEnd_) {
      const char byte = u.input_[end];
      if (byte == '\n' || byte == '\r' || isEndMark(byte)) break;
      ++end;
    }
    u.plainEnd_ = end;
  }
  return std::string_view(u.input_ + u.inputStart_, u.plainEnd_ - u.inputStart_);
}

void FileUnit::FileListSource::skip(std::size_t count) {
  if (count == 0) return;
  unit_.inputStart_ += count;
  unit_.atLineStart_ = false;
  unit_.valueMarks_ = 0;
}

void FileUnit::FileListSource::nextLine() {
  endRead();
  beginRead();
}

void FileUnit::FileListSource::endRead() {
  for (;;) {
    const int item = unit_.current();
    if (item == kEndOfData) return;
    unit_.consume();
    if (item == kLineEnd) return;
  }
}

}  // namespace pavlex
