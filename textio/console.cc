/*
 * Buffers standard output and hands out standard input a line at a time. A record's line end is
 * held back until something follows it, and lineOpen_ says that one is owed. Records and prompts
 * pass through put() into output_, which goes out when it is full, before a read and at the end of
 * the run. Input passes from fillInput() through fetchLine() into line_, so a returned view holds
 * only until the next read. A refused stream raises a Stop, except in the quiet methods.
 */
#include "textio/console.h"

#include <cstring>

#include "textio/record.h"
#include "textio/stop.h"

namespace pavlex {

namespace {

constexpr std::string_view kConsoleUnit = "CON";
constexpr char kEndOfInputMark = 26;

}  // namespace

Console::Console(const ConsoleStreams& streams) : streams_(streams) {}

// An empty record counts as a blank control, and an unlisted control character is dropped and acts
// as a blank. With a line open, "0b" gives CR LF twice: one ends that line, the other leaves an
// empty line above b.
void Console::writeRecord(std::string_view record) {
  const char control = record.empty() ? ' ' : record.front();
  switch (control) {
    case '0': put(lineOpen_ ? "\r\n\r\n" : "\r\n"); break;
    case '1': put("\r\n\f\b \r"); break;
    case '+': put("\r"); break;
    default:
      if (lineOpen_) put(kLineEndBytes);
      break;
  }
  if (!record.empty()) put(record.substr(1));
  lineOpen_ = true;
}

void Console::writeListText(std::string_view text) {
  char record[kListRecordWidth + 1];
  record[0] = ' ';
  for (;;) {
    // Only a piece shorter than 79 ends the loop, so a text of exactly 79 characters is followed
    // by a record of just the control blank, which shows as an empty line.
    const std::size_t piece =
        text.size() < kListRecordWidth ? text.size() : kListRecordWidth;
    std::memcpy(record + 1, text.data(), piece);
    writeRecord(std::string_view(record, piece + 1));
    if (piece < kListRecordWidth) return;
    text.remove_prefix(piece);
  }
}

void Console::writeBlankLines(int count) {
  for (int i = 0; i < count; ++i) writeListText(" ");
}

void Console::writePrompt(std::string_view text) {
  put(text);
  lineOpen_ = true;
}

void Console::endOpenLine() {
  if (lineOpen_) put(kLineEndBytes);
  lineOpen_ = false;
}

std::string_view Console::readLine() {
  if (streams_.oneDevice) endOpenLine();
  return readLineAfterPrompt();
}

std::string_view Console::readLineAfterPrompt() {
  flush();
  const std::string_view line = fetchLine();
  // On one device the Enter typed after the line has already moved the output to a new line.
  if (streams_.oneDevice) lineOpen_ = false;
  return line;
}

void Console::readText(char* text, int length) {
  const std::string_view line = readLine();
  const std::size_t size = static_cast<std::size_t>(length);
  const std::size_t taken = line.size() < size ? line.size() : size;
  std::memcpy(text, line.data(), taken);
  std::memset(text + taken, ' ', size - taken);
}

// Takes the next line of standard input. A line longer than the console
// buffer keeps its first 132 characters (it can only come from a file or a
// pipe: at a terminal it is the overflow stop).
std::string_view Console::fetchLine() {
  std::size_t length = 0;
  char last = 0;
  char beforeLast = 0;
  bool sawByte = false;
  for (;;) {
    if (inputStart_ == inputEnd_ && fillInput() == 0) {
      if (!sawByte) {
        throw Stop::inputOutput(kEndOfFile, Statement::kRead, kConsoleUnit);
      }
      break;  // a last line without a line end
    }
    const char c = input_[inputStart_++];
    sawByte = true;
    if (c == '\n') break;
    // Characters past the 132nd are counted but not stored, so the last two are kept apart for the
    // checks below.
    if (length < kLineCapacity) line_[length] = c;
    ++length;
    beforeLast = last;
    last = c;
    if (streams_.inputIsTerminal && length >= kLineCapacity) {
      throw Stop::inputOutput(kTerminalOverflow, Statement::kRead,
                              kConsoleUnit);
    }
  }
  // Dropping the CR brings the character before it to the end, so that a mark in front of CR LF is
  // still found.
  if (length > 0 && last == '\r') {
    --length;
    last = beforeLast;
  }
  if (length > 0 && last == kEndOfInputMark) {
    throw Stop::inputOutput(kEndOfFile, Statement::kRead, kConsoleUnit);
  }
  if (length > kLineCapacity) length = kLineCapacity;
  return std::string_view(line_, length);
}

int Console::fillInput() {
  if (inputEnded_) return 0;
  const FileResult<std::size_t> count =
      streams_.input.read(input_, kInputCapacity);
  if (!count.ok()) {
    throw Stop::inputOutput(readFailureCondition(count.cause()),
                            Statement::kRead, kConsoleUnit);
  }
  inputStart_ = 0;
  inputEnd_ = count.value();
  if (inputEnd_ == 0) inputEnded_ = true;
  return static_cast<int>(inputEnd_);
}

void Console::put(std::string_view bytes) {
  if (outputLength_ + bytes.size() > kOutputCapacity) flush();
  if (bytes.size() > kOutputCapacity) {
    failOutput(streams_.output.write(bytes.data(), bytes.size()));
    return;
  }
  std::memcpy(output_ + outputLength_, bytes.data(), bytes.size());
  outputLength_ += bytes.size();
}

void Console::flush() {
  if (outputLength_ == 0) return;
  const FileStatus written = streams_.output.write(output_, outputLength_);
  // Cleared before a failure is raised, so that the refused bytes are not written again when the
  // run ends.
  outputLength_ = 0;
  failOutput(written);
}

void Console::failOutput(const FileStatus& written) {
  if (written.ok()) return;
  throw Stop::inputOutput(writeFailureCondition(written.cause()),
                          Statement::kWrite, kConsoleUnit);
}

void Console::flushQuietly() {
  if (outputLength_ > 0) streams_.output.write(output_, outputLength_);
  outputLength_ = 0;
}

void Console::finishRun() {
  endOpenLine();
  flush();
}

void Console::finishRunQuietly() {
  flushQuietly();
  // Written past the buffer, as put() could flush and raise a failure.
  if (lineOpen_)
    streams_.output.write(kLineEndBytes.data(), kLineEndBytes.size());
  lineOpen_ = false;
}

void Console::ConsoleListSource::beginRead() {
  // The view points into the console's own line_, which any other console read overwrites.
  line_ = console_.readLine();
  position_ = 0;
}

int Console::ConsoleListSource::peek() {
  return position_ < line_.size() ? static_cast<unsigned char>(line_[position_])
                                  : kLineEnd;
}

void Console::ConsoleListSource::advance() { ++position_; }

std::string_view Console::ConsoleListSource::plainRun() {
  return line_.substr(position_);
}

void Console::ConsoleListSource::skip(std::size_t count) { position_ += count; }

void Console::ConsoleListSource::nextLine() { beginRead(); }

void Console::ConsoleListSource::endRead() { position_ = line_.size(); }

}  // namespace pavlex
