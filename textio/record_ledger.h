// Where the records of a file unit's output stand in its file, so that a
// file that a failed write or a signal cuts short keeps whole records only.
// Records are collected in blocks; a block counts as written when it is
// full, and for each full block that has not reached the file yet the end
// of the last whole record before its end is kept.
#ifndef PAVLEX_TEXTIO_RECORD_LEDGER_H_
#define PAVLEX_TEXTIO_RECORD_LEDGER_H_

#include <cstddef>
#include <cstdint>
#include <optional>

namespace pavlex {

template <std::size_t kBlockSize, std::size_t kMostFullBlocks>
class RecordLedger {
 public:
  // A connection's start: the next byte read or written is at `position`.
  void restart(std::uint64_t position) {
    position_ = recordStart_ = recordEnd_ = wholeRecordsEnd_ = position;
    fullBlocks_ = 0;
  }
  // Bytes read move where the first write goes.
  void advance(std::uint64_t count) { position_ += count; }
  // The first write of a connection: the records begin where it stands.
  void beginWriting() { recordEnd_ = wholeRecordsEnd_ = position_; }

  // A record of `length` bytes, after the one before.
  void beginRecord(std::size_t length) {
    recordStart_ = recordEnd_;
    recordEnd_ = recordStart_ + length;
  }
  // The block that ends `buffered` bytes after the position is full: the
  // record being written may lie partly in it, and the one before it then
  // is the last whole record.
  void blockFilled(std::size_t buffered) {
    const std::uint64_t blockEnd = position_ + buffered;
    wholeRecordsAfter_[fullBlocks_] =
        recordEnd_ <= blockEnd ? recordEnd_ : recordStart_;
    ++fullBlocks_;
  }

  // `length` bytes reached the file: the full blocks alone, which end with
  // the last whole record of the last of them, or everything, which ends
  // with the last record.
  void written(std::size_t length) {
    position_ += length;
    wholeRecordsEnd_ = length == fullBlocks_ * kBlockSize
                           ? wholeRecordsAfter_[fullBlocks_ - 1]
                           : recordEnd_;
    fullBlocks_ = 0;
  }
  // A write of `length` bytes failed with the file's position at `reached`
  // (none for a file without a position): how many of the full blocks
  // reached it whole.
  std::size_t blocksReached(std::optional<std::uint64_t> reached,
                            std::size_t length) const {
    if (!reached || *reached <= position_) return 0;
    std::uint64_t bytes = *reached - position_;
    if (bytes > length) bytes = length;
    return static_cast<std::size_t>(bytes / kBlockSize);
  }
  // After a failed write that `blocks` full blocks reached: the end of the
  // last whole record in the file. Nothing more is written.
  std::uint64_t failedAfter(std::size_t blocks) {
    fullBlocks_ = 0;
    return blocks == 0 ? wholeRecordsEnd_ : wholeRecordsAfter_[blocks - 1];
  }

  std::uint64_t position() const { return position_; }
  std::uint64_t wholeRecordsEnd() const { return wholeRecordsEnd_; }
  std::size_t fullBlocks() const { return fullBlocks_; }

 private:
  // Where the next byte read or written is, the bounds of the record being
  // written, and the end of the last whole record that has been written.
  std::uint64_t position_ = 0;
  std::uint64_t recordStart_ = 0;
  std::uint64_t recordEnd_ = 0;
  std::uint64_t wholeRecordsEnd_ = 0;
  std::size_t fullBlocks_ = 0;
  std::uint64_t wholeRecordsAfter_[kMostFullBlocks];
};

}  // namespace pavlex

#endif  // PAVLEX_TEXTIO_RECORD_LEDGER_H_
