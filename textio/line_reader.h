// The lines of a text file as the source of list-directed reads: its bytes
// taken in pieces from a byte source and decoded into lines and the end of
// the data, streamed, never stored.
#ifndef PAVLEX_TEXTIO_LINE_READER_H_
#define PAVLEX_TEXTIO_LINE_READER_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/byte_streams.h"
#include "textio/list_source.h"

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
  // What the item under the read position stands for, and so what moving
  // past it takes: the buffer's next byte (data, or a line feed), the
  // return or one of the end marks that decode() took from the buffer and
  // found to be data, or nothing (the end of the bytes, or the line end
  // that they make of a last line without one).
  enum class ItemOf { kNextByte, kReturnAsData, kMarkAsData, kEndOfBytes };

  // The decoded input: data bytes, line ends and the end of the data.
  int current();
  void consume();
  void decode();
  void decodeReturnOrMarks(bool isReturn);
  long skipEndMarks(long limit);
  int peekByte();
  bool readPiece();
  void takeByte() { ++inputStart_; }
  // True when the read position is not at the buffer's next byte: an item
  // is decoded and waiting, or a return or end marks found to be data wait
  // to be delivered before that byte. Only otherwise are bytes taken
  // straight from the buffer.
  bool itemWaiting() const {
    return itemReady_ || returnAsData_ || marksAsData_ > 0;
  }
  bool plainByteAhead() const;
  std::size_t lineEndLength(std::size_t position) const;

  ByteSource& bytes_;
  const std::string& unitName_;

  // The bytes of the buffer not yet taken: input_[inputStart_, inputEnd_).
  std::size_t inputStart_ = 0;
  std::size_t inputEnd_ = 0;
  // One past the last line feed in the buffer, or 0.
  std::size_t linesEnd_ = 0;
  // Unless it lies before inputStart_: input_[inputStart_, plainEnd_) holds
  // no line feed, return or end mark, and plainEnd_ is the first of them or
  // inputEnd_.
  std::size_t plainEnd_ = 0;
  // The byte source has delivered its last byte.
  bool inputEnded_ = false;
  // The item under the read position, decoded once, and what it stands
  // for.
  bool itemReady_ = false;
  int item_ = 0;
  ItemOf itemOf_ = ItemOf::kNextByte;
  // True until something of the current line has been consumed.
  bool atLineStart_ = true;
  // A return and a count of end marks that decode() took from the buffer
  // (reading on into the next piece when a run of marks goes on there) and
  // found to be data, as what follows them showed: they are delivered, the
  // return first, before the buffer's next byte.
  bool returnAsData_ = false;
  long marksAsData_ = 0;
  // End marks that the read has taken in a row, so that a value of nothing
  // but them ends after kLongestEndMarkRun.
  long marksInARow_ = 0;
  // Last, so that the small fields above lie close together.
  char input_[kInputPieceSize];
};

}  // namespace pavlex

#endif  // PAVLEX_TEXTIO_LINE_READER_H_
