#include "textio/line_reader.h"

#include <errno.h>

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/memory_platform.h"
#include "textio/list_input.h"
#include "textio/stop.h"

namespace pavlex {
namespace {

const std::string kUnit = "data";

// The pieces the bytes come in: one at a time (every line end and every
// run of end marks cut at each of its bytes), 1024 bytes as from a pipe,
// and whole input pieces as from a file.
constexpr std::size_t kPieceSizes[] = {1, 1024, LineReader::kInputPieceSize};

std::string repeated(std::size_t count, char c) { return std::string(count, c); }

// The condition of the read stop that `read` ends in, or 0 if none.
template <typename Read>
int readStopOf(Read read) {
  try {
    read();
  } catch (const Stop& stop) {
    EXPECT_EQ(stop.kind(), StopKind::kInputOutput);
    EXPECT_EQ(stop.statement(), Statement::kRead);
    EXPECT_EQ(stop.unit(), kUnit);
    return stop.code();
  }
  return 0;
}

// One real per read until the reads stop; the values read and the stop.
std::vector<float> readAll(ListSource& source, int* endCode) {
  std::vector<float> values;
  *endCode = readStopOf([&] {
    for (;;) {
      float value = 0;
      const ListVariable variable = ListVariable::real(value);
      readListValues(source, kUnit, &variable, 1);
      values.push_back(value);
    }
  });
  return values;
}

// The lines as a list read sees them, up to the end of the data: taken one
// peek() at a time, or in the plain runs that the reader offers.
std::vector<std::string> linesOf(ListSource& source, bool inPlainRuns) {
  std::vector<std::string> lines;
  for (;;) {
    if (readStopOf([&] { source.beginRead(); }) != 0) return lines;
    std::string line;
    for (;;) {
      const std::string_view run =
          inPlainRuns ? source.plainRun() : std::string_view();
      if (!run.empty()) {
        line += run;
        source.skip(run.size());
        continue;
      }
      const int c = source.peek();
      if (c == ListSource::kLineEnd) break;
      line += static_cast<char>(c);
      source.advance();
    }
    lines.push_back(line);
    source.endRead();
  }
}

// The lines in a form fit to compare and show: each byte as itself or as
// \xHH, a run of more than eight of one byte as its count and the byte.
std::string shown(const std::vector<std::string>& lines) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (const std::string& line : lines) {
    text += '[';
    for (std::size_t i = 0; i < line.size();) {
      const unsigned char byte = static_cast<unsigned char>(line[i]);
      std::size_t run = 1;
      while (i + run < line.size() && line[i + run] == line[i]) ++run;
      std::string one(1, static_cast<char>(byte));
      if (byte < 32 || byte > 126) {
        one = std::string("\\x") + kHex[byte >> 4] + kHex[byte & 15];
      }
      if (run > 8) {
        text += std::to_string(run) + "*" + one;
        i += run;
      } else {
        text += one;
        ++i;
      }
    }
    text += ']';
  }
  return text;
}

struct LinesCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> lines;
};

TEST(LineReaderTest, BytesAreDecodedIntoLines) {
  const LinesCase cases[] = {
      {"LF lines", "1\n2\n", {"1", "2"}},
      {"CR LF lines", "1\r\n2\r\n", {"1", "2"}},
      {"no line end at the end", "1\n2", {"1", "2"}},
      {"CR at the very end", "1\n2\r", {"1", "2"}},
      {"a lone CR is an empty last line", "\r", {""}},
      {"empty lines", "\n\r\n1\n\n", {"", "", "1", ""}},
      {"empty file", "", {}},
      {"CR inside a line", "1\n2\r3\n", {"1", "2\r3"}},
      {"CR before CR LF", "\r\r\n", {"\r"}},
      {"CR then end marks then LF", "1\n2\r\x1a\n", {"1", "2\r\x1a"}},
      {"end mark line before data", "1\n\x1a\n2\n", {"1", "\x1a", "2"}},
      {"end marks after the last line",
       std::string("1\n2\r\n\x1a\0\x1a", 8), {"1", "2"}},
      {"end marks ending the last line", "1\n2\x1a\x1a", {"1", "2"}},
      {"end marks only", "\x1a\x1a", {}},
      {"marks as long as an input piece at the end",
       "1\n" + repeated(LineReader::kInputPieceSize, '\0'), {"1"}},
      // End marks that are data all come as 26, whichever they were.
      {"a NUL byte as data", std::string("1\0" "2", 3), {"1\x1a" "2"}},
      {"marks longer than an input piece at the end",
       "1\n" + repeated(LineReader::kInputPieceSize + 1, '\0'),
       {"1", repeated(LineReader::kInputPieceSize, '\x1a')}},
      // An endless device of NUL bytes: the value is cut after more marks
      // than an end can hold, and the rest of its line is skipped.
      {"a megabyte of NUL bytes after a line", "1\n" + repeated(1 << 20, '\0'),
       {"1", repeated(LineReader::kInputPieceSize + 1, '\x1a')}},
  };
  for (const LinesCase& c : cases) {
    for (const std::size_t piece : kPieceSizes) {
      for (const bool inPlainRuns : {false, true}) {
        SCOPED_TRACE(std::string(c.what) + ", pieces of " +
                     std::to_string(piece) +
                     (inPlainRuns ? ", plain runs" : ", byte by byte"));
        MemorySource source(c.bytes, piece);
        LineReader reader(source, kUnit);
        EXPECT_EQ(shown(linesOf(reader, inPlainRuns)), shown(c.lines));
      }
    }
  }
}

struct DataCase {
  const char* what;
  std::string bytes;
  std::vector<float> values;
  int endCode;
};

TEST(LineReaderTest, DataFileBytesAreReadAsValues) {
  std::string manyLines;
  for (int i = 1; i <= 400; ++i) manyLines += std::to_string(i) + "\n";
  std::vector<float> oneTo400;
  for (int i = 1; i <= 400; ++i) oneTo400.push_back(static_cast<float>(i));
  // A CR LF whose two bytes lie in two pieces of 1024 bytes.
  const std::string splitLineEnd = "7" + repeated(1022, ' ') + "\r\n8\n";

  const DataCase cases[] = {
      {"LF lines", "1\n2\n", {1, 2}, kEndOfFile},
      {"CR LF lines", "1\r\n2\r\n", {1, 2}, kEndOfFile},
      {"no line end at the end", "1\n2", {1, 2}, kEndOfFile},
      {"CR at the very end", "1\n2\r", {1, 2}, kEndOfFile},
      {"end mark", "1\n2\x1a", {1, 2}, kEndOfFile},
      {"end marks after the last line",
       std::string("1\n2\r\n\x1a\0\x1a", 8), {1, 2}, kEndOfFile},
      {"CR before end marks", "1\n2\r\x1a", {1, 2}, kEndOfFile},
      {"end marks only", "\x1a\x1a", {}, kEndOfFile},
      {"empty file", "", {}, kEndOfFile},
      {"empty lines are passed", "\n\r\n1\n\n", {1}, kEndOfFile},
      {"long run of end marks", "5\n" + repeated(3000, '\x1a'), {5},
       kEndOfFile},
      {"lines across buffer pieces", manyLines, oneTo400, kEndOfFile},
      {"CR LF across buffer pieces", splitLineEnd, {7, 8}, kEndOfFile},
      // Marks or a CR that more data follows are data: foreign to numbers.
      {"end mark line before data", "1\n\x1a\n2\n", {1}, kInvalidReal},
      {"end mark inside a value", "1\n2\x1a" "3\n", {1}, kInvalidReal},
      {"long run of marks before data", "1\n" + repeated(3000, '\0') + "2",
       {1}, kInvalidReal},
      // A run of marks longer than an input piece is data, even at the end
      // (an endless device of NUL bytes must not be held back for ever).
      {"marks as long as an input piece at the end",
       "1\n" + repeated(LineReader::kInputPieceSize, '\0'), {1}, kEndOfFile},
      {"CR before marks as long as an input piece",
       "1\n2\r" + repeated(LineReader::kInputPieceSize, '\x1a'), {1, 2},
       kEndOfFile},
      {"marks longer than an input piece at the end",
       "1\n" + repeated(LineReader::kInputPieceSize + 1, '\0'), {1},
       kInvalidReal},
      {"a megabyte of NUL bytes", repeated(1 << 20, '\0'), {}, kInvalidReal},
      {"long run of marks skipped with the rest of a line",
       "1 " + repeated(70000, '\0') + "\n2\n", {1, 2}, kEndOfFile},
      {"CR inside a line", "1\n2\r3\n", {1}, kInvalidReal},
      {"CR then end marks then LF", "1\n2\r\x1a\n", {1}, kInvalidReal},
  };
  for (const DataCase& c : cases) {
    for (const std::size_t piece : kPieceSizes) {
      SCOPED_TRACE(std::string(c.what) + ", pieces of " +
                   std::to_string(piece));
      MemorySource source(c.bytes, piece);
      LineReader reader(source, kUnit);
      int endCode = 0;
      EXPECT_EQ(readAll(reader, &endCode), c.values);
      EXPECT_EQ(endCode, c.endCode);
    }
  }
}

// Hands out its bytes, then fails every read.
class FailingSource : public ByteSource {
 public:
  explicit FailingSource(std::string bytes) : bytes_(std::move(bytes)) {}
  long read(char* buffer, std::size_t size) override {
    if (delivered_) return -EIO;
    delivered_ = true;
    const std::size_t count = bytes_.copy(buffer, size);
    return static_cast<long>(count);
  }

 private:
  std::string bytes_;
  bool delivered_ = false;
};

// What was read before the refusal stays read; the read that needs the
// next piece stops.
TEST(LineReaderTest, RefusedReadStopsTheReadThatNeedsIt) {
  FailingSource source("1\n2");
  LineReader reader(source, kUnit);
  int endCode = 0;
  EXPECT_EQ(readAll(reader, &endCode), std::vector<float>{1});
  EXPECT_EQ(endCode, kNotOpenForReading);
}

}  // namespace
}  // namespace pavlex
