#include "textio/line_reader.h"

#include "textio/plain_run.h"
#include "textio/stop.h"

namespace pavlex {

namespace {

// The decoded input's end, after the last line.
constexpr int kEndOfData = -2;
constexpr int kNoByte = -1;

}  // namespace

LineReader::LineReader(ByteSource& bytes, const std::string& unitName)
    : bytes_(bytes), unitName_(unitName) {}

void LineReader::restart() {
  inputStart_ = 0;
  inputEnd_ = 0;
  linesEnd_ = 0;
  plainEnd_ = 0;
  inputEnded_ = false;
  itemReady_ = false;
  atLineStart_ = true;
  returnAsData_ = false;
  marksAsData_ = 0;
  marksInARow_ = 0;
}

// ---- The bytes decoded into lines. A run of end marks is judged whole,
// however the pieces cut it, but only up to kLongestEndMarkRun of it.

int LineReader::peekByte() {
  if (inputStart_ == inputEnd_ && !readPiece()) return kNoByte;
  return static_cast<unsigned char>(input_[inputStart_]);
}

// Reads the next piece into the emptied buffer; false at the end of the
// bytes.
bool LineReader::readPiece() {
  if (inputEnded_) return false;
  const FileResult<std::size_t> count = bytes_.read(input_, kInputPieceSize);
  if (!count.ok()) {
    throw Stop::inputOutput(readFailureCondition(count.cause()),
                            Statement::kRead, unitName_);
  }
  inputStart_ = 0;
  inputEnd_ = count.value();
  linesEnd_ = inputEnd_;
  while (linesEnd_ > 0 && input_[linesEnd_ - 1] != '\n') --linesEnd_;
  plainEnd_ = plainRunEnd(input_, 0, inputEnd_);
  inputEnded_ = inputEnd_ == 0;
  return !inputEnded_;
}

// Takes the end marks ahead, at most `limit` of them; their count.
long LineReader::skipEndMarks(long limit) {
  long count = 0;
  while (count < limit && isEndMark(peekByte())) {
    takeByte();
    ++count;
  }
  return count;
}

void LineReader::decode() {
  itemReady_ = true;
  if (returnAsData_) {
    item_ = '\r';
    itemOf_ = ItemOf::kReturnAsData;
    return;
  }
  if (marksAsData_ > 0) {
    item_ = kEndMark;
    itemOf_ = ItemOf::kMarkAsData;
    return;
  }
  const int byte = peekByte();
  if (byte == kNoByte) {
    item_ = atLineStart_ ? kEndOfData : kLineEnd;
    itemOf_ = ItemOf::kEndOfBytes;
    return;
  }
  if (byte == '\r' || isEndMark(byte)) {
    decodeReturnOrMarks(byte == '\r');
    return;
  }
  item_ = byte == '\n' ? kLineEnd : byte;
  itemOf_ = ItemOf::kNextByte;
}

// A carriage return or an end mark, and the end marks after it: a line end,
// the end of the data, or data, decided by what follows them.
void LineReader::decodeReturnOrMarks(bool isReturn) {
  takeByte();
  const long first = isReturn ? 0 : 1;
  const long marks = first + skipEndMarks(kLongestEndMarkRun - first);
  const int next = peekByte();
  if (next == kNoByte) {
    // Only end marks follow: they are not data, and a carriage return
    // before them was the end of the last line.
    item_ = isReturn || !atLineStart_ ? kLineEnd : kEndOfData;
    itemOf_ = ItemOf::kEndOfBytes;
    return;
  }
  if (isReturn && next == '\n' && marks == 0) {
    // The line feed is the next byte.
    item_ = kLineEnd;
    itemOf_ = ItemOf::kNextByte;
    return;
  }
  // Data follows, or more marks than an end can hold: data. Marks beyond
  // these are judged anew; that the last few of them may then end the
  // data changes nothing, as the line holding the run ends there anyway.
  returnAsData_ = isReturn;
  marksAsData_ = marks;
  decode();
}

int LineReader::current() {
  if (!itemReady_) decode();
  return item_;
}

void LineReader::consume() {
  if (!itemReady_) decode();
  switch (itemOf_) {
    case ItemOf::kNextByte: takeByte(); break;
    case ItemOf::kReturnAsData: returnAsData_ = false; break;
    case ItemOf::kMarkAsData: --marksAsData_; break;
    case ItemOf::kEndOfBytes:
      if (item_ == kEndOfData) return;  // nothing to move past
      break;
  }
  atLineStart_ = item_ == kLineEnd;
  itemReady_ = false;
}

// ---- The list source.

void LineReader::beginRead() {
  marksInARow_ = 0;
  // A plain byte ahead is data: left undecoded, so that the read may take
  // it with the rest of its plain run.
  if (plainByteAhead()) return;
  if (current() == kEndOfData) {
    throw Stop::inputOutput(kEndOfFile, Statement::kRead, unitName_);
  }
}

// Most bytes are plain data: taken straight from the buffer, without the
// decoding of line ends and end marks.
bool LineReader::plainByteAhead() const {
  if (itemWaiting() || inputStart_ == inputEnd_) return false;
  return !endsPlainRun(input_[inputStart_]);
}

int LineReader::peek() {
  if (plainByteAhead()) return static_cast<unsigned char>(input_[inputStart_]);
  // A value that has taken more end marks than an end can hold is no
  // number, and being far longer than any value can be, it fails the same
  // way whatever follows: it ends here, so that an endless device does not
  // make it endless.
  if (marksInARow_ > kLongestEndMarkRun) return kLineEnd;
  const int item = current();
  return item == kEndOfData ? kLineEnd : item;
}

void LineReader::advance() {
  if (plainByteAhead()) {
    takeByte();
    atLineStart_ = false;
    marksInARow_ = 0;
    return;
  }
  const int item = current();
  if (item != kLineEnd && item != kEndOfData) {
    consume();
    marksInARow_ = item == kEndMark ? marksInARow_ + 1 : 0;
  }
}

std::string_view LineReader::plainRun() {
  if (itemWaiting()) return {};
  if (plainEnd_ < inputStart_) {
    plainEnd_ = plainRunEnd(input_, inputStart_, inputEnd_);
  }
  return std::string_view(input_ + inputStart_, plainEnd_ - inputStart_);
}

// A line feed at `position`, or a return and a line feed: what decode()
// takes for a line end there, whatever follows. 0 for anything else.
std::size_t LineReader::lineEndLength(std::size_t position) const {
  if (position < inputEnd_ && input_[position] == '\n') return 1;
  return position + 1 < inputEnd_ && input_[position] == '\r' &&
                 input_[position + 1] == '\n'
             ? 2
             : 0;
}

void LineReader::skip(std::size_t count) {
  if (count == 0) return;
  inputStart_ += count;
  atLineStart_ = false;
  marksInARow_ = 0;
}

// The bytes of the buffer as they stand, to its last line feed: a line
// feed there is the end of a line, and so is a return directly before one,
// as decode() finds. What else needs decoding is left to peek() by the
// read.
std::string_view LineReader::plainLines() {
  if (itemWaiting() || inputStart_ >= linesEnd_) return {};
  return std::string_view(input_ + inputStart_, linesEnd_ - inputStart_);
}

void LineReader::skipLines(std::size_t count) {
  if (count == 0) return;
  inputStart_ += count;
  atLineStart_ = input_[inputStart_ - 1] == '\n';
  marksInARow_ = 0;
}

void LineReader::endReadAt(std::size_t count) {
  inputStart_ += count;
  inputStart_ += lineEndLength(inputStart_);
  atLineStart_ = true;
}

void LineReader::nextLine() {
  endRead();
  beginRead();
}

void LineReader::endRead() {
  // The plain rest of the line and a line feed after it, as a read leaves
  // them at its end, are passed without decoding them one by one.
  if (!itemWaiting()) {
    skip(plainRun().size());
    const std::size_t lineEnd = lineEndLength(inputStart_);
    if (lineEnd > 0) {
      inputStart_ += lineEnd;
      atLineStart_ = true;
      return;
    }
  }
  for (;;) {
    const int item = current();
    if (item == kEndOfData) return;
    consume();
    if (item == kLineEnd) return;
  }
}

}  // namespace pavlex
