#include "textio/line_reader.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/memory_platform.h"
#include "tests/support/read_stop.h"
#include "textio/list_input.h"
#include "textio/stop.h"

namespace pavlex {
namespace {

using testing_support::readStopCode;

const std::string kUnit = "data";

// The pieces the bytes come in: one at a time (every line end and every
// run of end marks cut at each of its bytes), 1024 bytes as from a pipe,
// and whole input pieces as from a file.
constexpr std::size_t kPieceSizes[] = {1, 1024, LineReader::kInputPieceSize};

std::string repeated(std::size_t count, char c) {
  return std::string(count, c);
}

// One real per read until the reads stop; the values read and the stop.
std::vector<float> readAll(ListSource& source, int* endCode) {
  std::vector<float> values;
  *endCode = readStopCode(kUnit, [&] {
    for (;;) {
      float value = 0;
      const ListVariable variable = ListVariable::real(value);
      readListValues(source, kUnit, &variable, 1);
      values.push_back(value);
    }
  });
  return values;
}

// How a list read takes the characters of a line: one peek() at a time,
// in the plain runs that the reader offers, or from its plain lines.
enum class Taking { kOneByOne, kPlainRuns, kPlainLines };
constexpr Taking kAllTakings[] = {Taking::kOneByOne, Taking::kPlainRuns,
                                  Taking::kPlainLines};

std::string shown(Taking taking) {
  switch (taking) {
    case Taking::kOneByOne: return "byte by byte";
    case Taking::kPlainRuns: return "plain runs";
    case Taking::kPlainLines: return "plain lines";
  }
  return "";
}

// From the text of plainLines(), what a read may take (the bytes of data
// files, here every printable one) up to a line end, which ends the line
// there. The rest goes through peek(). The text is empty or ends with a
// line feed.
bool takeFromPlainLines(ListSource& source, std::string& line) {
  const std::string_view text = source.plainLines();
  EXPECT_TRUE(text.empty() || text.back() == '\n');
  std::size_t taken = 0;
  while (taken < text.size()) {
    const char c = text[taken];
    const bool lineFeed = c == '\n';
    const bool returnAndFeed =
        c == '\r' && taken + 1 < text.size() && text[taken + 1] == '\n';
    if (lineFeed || returnAndFeed) {
      source.endReadAt(taken);
      return true;
    }
    if (c != '\t' && (c < ' ' || c > '~')) break;
    line += c;
    ++taken;
  }
  source.skipLines(taken);
  return false;
}

// The lines as a list read sees them, up to the end of the data.
std::vector<std::string> linesOf(ListSource& source, Taking taking) {
  std::vector<std::string> lines;
  for (;;) {
    if (readStopCode(kUnit, [&] { source.beginRead(); }) != 0) return lines;
    std::string line;
    bool ended = false;
    for (;;) {
      if (taking == Taking::kPlainLines && takeFromPlainLines(source, line)) {
        ended = true;
        break;
      }
      const std::string_view run =
          taking == Taking::kPlainRuns ? source.plainRun() : std::string_view();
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
    if (!ended) source.endRead();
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
  // clang-format off
  const LinesCase cases[] = {
      {"LF lines", "1\n2\n", {"1", "2"}},
      {"CR LF lines", "1\r\n2\r\n", {"1", "2"}},
      {"no line end at the end", "1\n2", {"1", "2"}},
      {"CR at the very end", "1\n2\r", {"1", "2"}},
      {"a lone CR is an empty last line", "\r", {""}},
      {"empty lines", "\n\r\n1\n\n", {"", "", "1", ""}},
      {"lines longer than a piece of 1024",
       repeated(1500, 'x') + "\r\n" + repeated(2100, 'y') + "\n",
       {repeated(1500, 'x'), repeated(2100, 'y')}},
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
  // clang-format on
  for (const LinesCase& c : cases) {
    for (const std::size_t piece : kPieceSizes) {
      for (const Taking taking : kAllTakings) {
        SCOPED_TRACE(std::string(c.what) + ", pieces of " +
                     std::to_string(piece) + ", " + shown(taking));
        MemorySource source(c.bytes, piece);
        LineReader reader(source, kUnit);
        EXPECT_EQ(shown(linesOf(reader, taking)), shown(c.lines));
      }
    }
  }
}

// Starts a read after the first `lines` lines, so that the bytes ahead are
// at hand, read with those lines.
void beginReadAfter(int lines, LineReader& reader) {
  for (int i = 0; i < lines; ++i) {
    reader.beginRead();
    reader.endRead();
  }
  reader.beginRead();
}

// The plain run ahead reaches exactly to the first line feed, return or
// end mark, wherever it lies in the words of eight bytes the search goes
// by and whatever byte surrounds it; without one it reaches to the end of
// the bytes at hand.
TEST(LineReaderTest, PlainRunEndsAtTheFirstLineEndOrEndMark) {
  const char kRunEnds[] = {'\n', '\r', '\x1a', '\0'};
  for (int value = 0; value < 256; ++value) {
    const char byte = static_cast<char>(value);
    if (std::string_view(kRunEnds, sizeof kRunEnds).find(byte) !=
        std::string_view::npos) {
      continue;
    }
    for (std::size_t length = 0; length <= 24; ++length) {
      const std::string plain = repeated(length, byte);
      for (const char runEnd : kRunEnds) {
        MemorySource source("\n" + plain + runEnd + repeated(16, byte) + "\n");
        LineReader reader(source, kUnit);
        beginReadAfter(1, reader);
        EXPECT_EQ(reader.plainRun().size(), length)
            << "byte " << value << ", then " << static_cast<int>(runEnd)
            << " after " << length;
      }
      if (length == 0) continue;
      // The plain bytes end the data, in a piece shorter than the one
      // before: the buffer beyond them still holds that piece's bytes.
      constexpr std::size_t kPiece = 32;
      MemorySource source("\n" + repeated(kPiece - 1, 'x') + "\n" + plain,
                          kPiece);
      LineReader reader(source, kUnit);
      beginReadAfter(2, reader);
      EXPECT_EQ(reader.plainRun().size(), length)
          << "byte " << value << " to the end of the data after " << length;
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

  // clang-format off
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
  // clang-format on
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

// Reads of three values each: a read goes on into the lines after its
// first while it needs values, and skips what its last line holds beyond
// them, wherever the pieces cut the lines.
TEST(LineReaderTest, ReadsOfSeveralValuesGoAcrossLines) {
  const std::string cases[] = {
      "1 2\n3\n4 5 6 7\n\n8\n\n9 10 x\n",
      "1 2\r\n3\r\n4 5 6 7\r\n\r\n8\r\n\r\n9 10 x\r\n"};
  const std::vector<float> expected = {1, 2, 3, 4, 5, 6, 8, 9, 10};
  for (const std::string& bytes : cases) {
    for (const std::size_t piece :
         {std::size_t{1}, std::size_t{2}, std::size_t{5}, std::size_t{1024}}) {
      SCOPED_TRACE("[" + bytes + "], pieces of " + std::to_string(piece));
      MemorySource source(bytes, piece);
      LineReader reader(source, kUnit);
      std::vector<float> values;
      const int endCode = readStopCode(kUnit, [&] {
        for (;;) {
          float row[3] = {};
          const ListVariable variables[] = {ListVariable::real(row[0]),
                                            ListVariable::real(row[1]),
                                            ListVariable::real(row[2])};
          readListValues(reader, kUnit, variables, 3);
          values.insert(values.end(), row, row + 3);
        }
      });
      EXPECT_EQ(values, expected);
      EXPECT_EQ(endCode, kEndOfFile);
    }
  }
}

// Hands out its bytes, then fails every read.
class FailingSource : public ByteSource {
 public:
  explicit FailingSource(std::string bytes) : bytes_(std::move(bytes)) {}
  FileResult<std::size_t> read(char* buffer, std::size_t size) override {
    if (delivered_) return FileStatus(FileCause::kOther, "refused");
    delivered_ = true;
    return bytes_.copy(buffer, size);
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
