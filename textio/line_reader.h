// The lines of a text file as the source of list-directed reads: its bytes
// taken in pieces from a byte source and decoded into lines and the end of
// the data, streamed, never stored.
#ifndef PAVLEX_TEXTIO_LINE_READER_H_
#define PAVLEX_TEXTIO_LINE_READER_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "textio/list_source.h"
#include "textio/platform.h"

namespace pavlex {

// A line ends at a line feed; a carriage return directly before it is not
// part of the line. A last line without a line feed ends with the data. A
// run of end marks (26 or 0) that nothing else follows is not data, and a
// carriage return followed only by such a run is the end of the last line.
class LineReader final : public ListSource {
 public:
  // The bytes are read in large pieces. Nothing but the number of system
  // calls can tell the difference, and on a large data file those calls
  // would cost as much as all the reading and converting of its numbers.
  static constexpr std::size_t kInputPieceSize = 65536;
  // End marks that nothing else follows end the data; a run longer than
  // this is data, so that an endless device of NUL bytes is not held back
  // for ever.
  static constexpr long kLongestEndMarkRun = kInputPieceSize;

  // Reads the bytes of `bytes`; its stops (the end of the data, a refused
  // read) name the unit `unitName`, which must outlive the reader.
  LineReader(ByteSource& bytes, const std::string& unitName);
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Forgets all that was read and decoded: the next read starts with the
  // next byte `bytes` delivers, on a fresh line.
  void restart();

  void beginRead() override;
  int peek() override;
  void advance() override;
  std::string_view plainRun() override;
  void skip(std::size_t count) override;
  std::string_view plainLines() override;
  void skipLines(std::size_t count) override;
  void endReadAt(std::size_t count) override;
  void nextLine() override;
  void endRead() override;

 private:
  // Where the current item of the decoded input comes from, and so what
  // moving past it consumes.
  enum class Origin { kByte, kHeldReturn, kHeldMark, kLineFeed, kEnd };

  // The decoded input: data bytes, line ends and the end of the data.
  int current();
  void consume();
  void decode();
  void decodeReturnOrMarks(bool isReturn);
  long skipEndMarks(long limit);
  int peekByte();
  bool readPiece();
  void takeByte() { ++inputStart_; }
  bool plainByteAhead() const;
  std::size_t plainRunEnd(std::size_t start) const;
  std::size_t lineEndLength(std::size_t position) const;

  ByteSource& bytes_;
  const std::string& unitName_;

  std::size_t inputStart_ = 0;
  std::size_t inputEnd_ = 0;
  // One past the last line feed in the buffer, or 0.
  std::size_t linesEnd_ = 0;
  // Unless it lies before inputStart_: input_[inputStart_, plainEnd_) holds
  // no line feed, return or end mark, and plainEnd_ is the first of them or
  // inputEnd_.
  std::size_t plainEnd_ = 0;
  bool inputEnded_ = false;
  // The item under the read position, decoded once.
  bool itemReady_ = false;
  int item_ = 0;
  Origin origin_ = Origin::kByte;
  // True until something of the current line has been consumed.
  bool atLineStart_ = true;
  // A carriage return and end marks found to be data, delivered before
  // the next byte of the buffer.
  bool heldReturn_ = false;
  long heldMarks_ = 0;
  // End marks taken in a row by the value being read.
  long valueMarks_ = 0;
  // Last, so that the small fields above lie close together.
  char input_[kInputPieceSize];
};

}  // namespace pavlex

#endif  // PAVLEX_TEXTIO_LINE_READER_H_
