// Reads the same data file three ways and requires the same float bits
// after every read and the same stop: whole (unit 13's plain runs and
// lines, its file read in pieces of 64 KiB), in short pieces, and through
// a source without the shortcuts, character by character. The data lies
// behind a filler of blank lines so that the end of the first 64 KiB piece
// falls inside it, where the input says.
//
// Input: byte 0 chooses the values of a read (three to five) and the
// length of the short pieces (1, 2, 7, 64 or 65535 bytes); bytes 1 and 2
// the place of the first piece's end in the data; the rest is the data.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/character_source.h"
#include "tests/support/memory_platform.h"
#include "textio/command_line.h"
#include "textio/console.h"
#include "textio/file_unit.h"
#include "textio/line_reader.h"
#include "textio/list_input.h"
#include "textio/stop.h"

namespace {

using namespace pavlex;

enum class Way { kWhole, kShortPieces, kCharacterByCharacter };

// What the reads did: the bits of the variables after each read (and after
// the one that stopped), then the stop.
struct Transcript {
  std::vector<std::uint32_t> bits;
  int stopCode = 0;
  Statement stopStatement = Statement::kRead;
  std::string stopUnit;
  bool operator==(const Transcript& other) const {
    return bits == other.bits && stopCode == other.stopCode &&
           stopStatement == other.stopStatement && stopUnit == other.stopUnit;
  }
};

// Blank lines of 80 characters, the last one cut: `length` bytes in all.
std::string filler(std::size_t length) {
  std::string text;
  text.reserve(length);
  while (text.size() < length) {
    text.append(text.size() % 81 == 80 ? "\n" : " ");
  }
  return text;
}

Transcript readAll(const std::string& file, int values, Way way,
                   std::size_t piece, std::size_t fillerLength) {
  MemoryFileSystem files;
  files.setFile("data", file);
  if (way == Way::kShortPieces) {
    // The filler but its last line comes at once; then short pieces, so
    // that they end everywhere in the data.
    const std::size_t lead = fillerLength > 100 ? fillerLength - 100 : 1;
    files.setReadPieces({lead, piece}, 1);
  }
  MemorySource input("");
  MemorySink output;
  MemorySink error;
  Console console(ConsoleStreams{input, output, error, false, false});
  CommandLine commandLine(0, nullptr);
  FileUnit unit(files, console, commandLine);
  unit.openNamed("data");
  CharacterByCharacter single(unit.listSource());
  ListSource& source = way == Way::kCharacterByCharacter
                           ? static_cast<ListSource&>(single)
                           : unit.listSource();
  Transcript transcript;
  float row[5];
  ListVariable variables[5];
  for (int i = 0; i < values; ++i) variables[i] = ListVariable::real(row[i]);
  const auto record = [&] {
    for (int i = 0; i < values; ++i) {
      std::uint32_t bits;
      std::memcpy(&bits, &row[i], sizeof bits);
      transcript.bits.push_back(bits);
    }
  };
  // The harness stands where the program's entry point would: a stop ends
  // the reads, and every read either takes a line or stops.
  try {
    for (;;) {
      for (float& value : row) value = -99.0f;
      readListValues(source, unit.name(), variables, values);
      record();
    }
  } catch (const Stop& stop) {
    record();
    transcript.stopCode = stop.code();
    if (stop.kind() == StopKind::kInputOutput) {
      transcript.stopStatement = stop.statement();
      transcript.stopUnit = stop.unit();
    }
  }
  unit.closeQuietly();
  return transcript;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 3) return 0;
  static const std::size_t kPieces[] = {1, 2, 7, 64, 65535};
  const int values = 3 + data[0] % 3;
  const std::size_t piece = kPieces[data[0] / 3 % 5];
  const std::string text(reinterpret_cast<const char*>(data) + 3, size - 3);
  const std::size_t boundary =
      (static_cast<std::size_t>(data[1]) | data[2] << 8) % (text.size() + 1);
  const std::size_t fillerLength = LineReader::kInputPieceSize - boundary;
  const std::string file = filler(fillerLength) + text;
  const Transcript whole =
      readAll(file, values, Way::kWhole, piece, fillerLength);
  const Transcript pieces =
      readAll(file, values, Way::kShortPieces, piece, fillerLength);
  const Transcript single =
      readAll(file, values, Way::kCharacterByCharacter, piece, fillerLength);
  if (!(whole == pieces) || !(whole == single)) __builtin_trap();
  return 0;
}
