/*
 * Runs the console on in-memory streams and checks the exact bytes it writes, the text it reads
 * and the stops it raises. A fixture joins one typed text to two sinks, and the source records
 * what the output sink held when input was asked for, which shows what was flushed before the
 * read. Since output is buffered, the tests look at the sink's bytes only after a read or
 * finishRun().
 */
#include "textio/console.h"

#include <string>

#include <gtest/gtest.h>

#include "textio/stop.h"

namespace pavlex {
namespace {

class StringSink : public ByteSink {
 public:
  FileStatus write(const char* data, std::size_t size) override {
    // A refused write adds nothing to `bytes`.
    if (failure != FileCause::kNone) return FileStatus(failure, "refused");
    bytes.append(data, size);
    return FileStatus();
  }
  std::string bytes;
  // The cause every write fails with from now on.
  FileCause failure = FileCause::kNone;
};

// Typed input, handed out in pieces of at most `piece` bytes; remembers
// what had been written to the sink when the program asked for input.
class StringSource : public ByteSource {
 public:
  StringSource(std::string text, const StringSink& sink)
      : text_(std::move(text)), sink_(sink) {}
  FileResult<std::size_t> read(char* buffer, std::size_t size) override {
    // Taken anew at each read, before a refusal, so it shows the output as it stood at the latest
    // one.
    outputAtRead = sink_.bytes;
    if (failure != FileCause::kNone) return FileStatus(failure, "refused");
    // Once the text is used up this is 0, and a read of 0 bytes is the end of input to the
    // console.
    std::size_t count = text_.size() - position_;
    if (count > size) count = size;
    if (count > piece) count = piece;
    text_.copy(buffer, count, position_);
    position_ += count;
    return count;
  }
  std::size_t piece = 4096;
  std::string outputAtRead;
  // The cause every read fails with from now on.
  FileCause failure = FileCause::kNone;

 private:
  std::string text_;
  std::size_t position_ = 0;
  const StringSink& sink_;
};

// The sinks are declared ahead of the source and the console because both keep references to them
// and members are built in declaration order. The one flag `terminal` fills the last two fields of
// ConsoleStreams, so a fixture is either one device at a terminal or two devices with piped input.
struct ConsoleFixture {
  ConsoleFixture(std::string typed, bool terminal)
      : source(std::move(typed), output),
        console(ConsoleStreams{source, output, error, terminal, terminal}) {}
  StringSink output;
  StringSink error;
  StringSource source;
  Console console;
};

// The stop that a two-character read ends with. A read that returns fails the test, and the math
// stop is there only to give the function a value.
Stop readStop(Console& console) {
  try {
    char text[2];
    console.readText(text, 2);
  } catch (const Stop& stop) {
    return stop;
  }
  ADD_FAILURE() << "no stop";
  return Stop::math(kDomain);
}

TEST(ConsoleTest, TwoDevicesEveryLaterRecordStartsWithALineEnd) {
  ConsoleFixture f("a\n", false);
  f.console.writeListText("first");
  f.console.writeListText("second");
  char reply[2];
  f.console.readText(reply, 2);
  EXPECT_EQ(f.source.outputAtRead, "first\r\nsecond");
  // The read left the line of "second" open, so "third" begins with CR LF.
  f.console.writeListText("third");
  f.console.finishRun();
  EXPECT_EQ(f.output.bytes, "first\r\nsecond\r\nthird\r\n");
}

TEST(ConsoleTest, OneDeviceReadEndsTheOpenLineFirst) {
  ConsoleFixture f("a\n", true);
  f.console.writeListText("prompt");
  char reply[2];
  f.console.readText(reply, 2);
  EXPECT_EQ(f.source.outputAtRead, "prompt\r\n");
  // The typed line end counts as the console's own here, so no CR LF comes before "after".
  f.console.writeListText("after");
  f.console.finishRun();
  EXPECT_EQ(f.output.bytes, "prompt\r\nafter\r\n");
}

TEST(ConsoleTest, CarriageControlCharacters) {
  ConsoleFixture f("", false);
  f.console.writeRecord(" a");
  f.console.writeRecord("0b");
  f.console.writeRecord("+c");
  f.console.writeRecord("1d");
  f.console.writeRecord("xe");
  EXPECT_EQ(f.output.bytes.size(), 0u);  // nothing before a read or the end
  f.console.finishRun();
  // Piece by piece: "a" opens the first line; '0' writes two line ends before b; '+' writes only
  // CR, so c overprints b; '1' writes its form feed sequence before d; the unlisted 'x' acts as a
  // blank before e; finishRun() adds the last CR LF.
  EXPECT_EQ(f.output.bytes, "a\r\n\r\nb\rc\r\n\f\b \rd\r\ne\r\n");
}

TEST(ConsoleTest, ListTextSplitsAfterSeventyNineCharacters) {
  ConsoleFixture f("", false);
  const std::string exactly79(79, 'x');
  f.console.writeListText(exactly79);
  f.console.writeListText(std::string(80, 'y'));
  f.console.writeListText(" ");
  f.console.finishRun();
  // The 79 x's are followed by an empty record, hence two line ends before the y's; the 80 y's
  // split into 79 and 1.
  EXPECT_EQ(f.output.bytes,
            exactly79 + "\r\n\r\n" + std::string(79, 'y') + "\r\ny\r\n \r\n");
}

TEST(ConsoleTest, ReadTextTakesAsTypedAndPadsWithBlanks) {
  struct Case {
    const char* line;
    int length;
    const char* text;
  };
  const Case cases[] = {
      {"h\n", 2, "h "},
      {"\n", 2, "  "},
      {" 1\n", 2, " 1"},
      {"exit\n", 2, "ex"},
      {"e\r\n", 2, "e "},
      {"\t1\n", 2, "\t1"},
      {"123456789012345678901234567890123456789012345\n", 40,
       "1234567890123456789012345678901234567890"},
      {"last line without end", 4, "last"},
  };
  for (const Case& c : cases) {
    ConsoleFixture f(c.line, false);
    char text[40];
    f.console.readText(text, c.length);
    EXPECT_EQ(std::string(text, static_cast<std::size_t>(c.length)), c.text)
        << c.line;
  }
}

TEST(ConsoleTest, LinesArriveInAnyPieces) {
  ConsoleFixture f("12\n\n34\n", false);
  // With one byte per read the buffer is refilled in the middle of each line, and the empty second
  // line must still come out as blanks, not as the end of input.
  f.source.piece = 1;
  char text[2];
  f.console.readText(text, 2);
  EXPECT_EQ(std::string(text, 2), "12");
  f.console.readText(text, 2);
  EXPECT_EQ(std::string(text, 2), "  ");
  f.console.readText(text, 2);
  EXPECT_EQ(std::string(text, 2), "34");
}

TEST(ConsoleTest, EndOfInput) {
  // The mark ends the input when it is the last character of a line, also after other text, before
  // CR LF or without a line end.
  for (const char* typed : {"", "\x1a\n", "abc\x1a\n", "\x1a\r\n", "\x1a"}) {
    ConsoleFixture f(typed, false);
    const Stop stop = readStop(f.console);
    EXPECT_EQ(stop.code(), kEndOfFile) << typed;
    EXPECT_EQ(stop.statement(), Statement::kRead);
    EXPECT_EQ(stop.unit(), "CON");
  }
}

TEST(ConsoleTest, TerminalLineMustEndWithinTheBuffer) {
  ConsoleFixture accepted(std::string(131, 'a') + "\n", true);
  char text[2];
  accepted.console.readText(text, 2);
  // The stop comes at the 132nd character, before the line end is read; 131 characters and a line
  // end still pass.
  ConsoleFixture refused(std::string(132, 'a') + "\n", true);
  const Stop stop = readStop(refused.console);
  EXPECT_EQ(stop.code(), kTerminalOverflow);
  EXPECT_EQ(stop.unit(), "CON");
  // From a pipe or a file a long line is no fault.
  ConsoleFixture piped(std::string(300, 'a') + "\nb\n", false);
  // This read uses up all 300 characters, though only 132 are kept, so the next one starts at b.
  piped.console.readText(text, 2);
  piped.console.readText(text, 2);
  EXPECT_EQ(text[0], 'b');
}

// A refused write of standard output stops with the condition of its
// cause: a full disk, or a file it may not write (a pipe whose reader has
// left); a refused read of standard input stops as not open for reading.
TEST(ConsoleTest, RefusedStreamsStopWithTheirCauses) {
  const struct {
    FileCause cause;
    int atWrite;
  } cases[] = {
      {FileCause::kNoSpace, kNoSpace},
      {FileCause::kOther, kReadOnlyFile},
      {FileCause::kDenied, kReadOnlyFile},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.cause));
    ConsoleFixture f("1\n", false);
    f.output.failure = c.cause;
    // This only fills the buffer; the refusal shows when the read flushes it, which is why a read
    // ends with a write stop.
    f.console.writeListText("menu");
    const Stop stop = readStop(f.console);
    EXPECT_EQ(stop.code(), c.atWrite);
    EXPECT_EQ(stop.statement(), Statement::kWrite);
    EXPECT_EQ(stop.unit(), "CON");
    f.console.finishRunQuietly();  // not reported again

    ConsoleFixture reading("1\n", false);
    reading.source.failure = c.cause;
    const Stop refused = readStop(reading.console);
    EXPECT_EQ(refused.code(), kNotOpenForReading);
    EXPECT_EQ(refused.statement(), Statement::kRead);
    EXPECT_EQ(refused.unit(), "CON");
  }
}

TEST(ConsoleTest, ListSourceSeesOneLineAtATime) {
  ConsoleFixture f("ab\ncd\n", false);
  ListSource& source = f.console.listSource();
  source.beginRead();
  EXPECT_EQ(source.peek(), 'a');
  source.advance();
  source.advance();
  EXPECT_EQ(source.peek(), ListSource::kLineEnd);
  source.nextLine();
  EXPECT_EQ(source.peek(), 'c');
  source.endRead();
  // endRead() dropped the rest of "cd", so beginRead() asks for a new line and meets the end of
  // input.
  EXPECT_THROW(source.beginRead(), Stop);
}

}  // namespace
}  // namespace pavlex
