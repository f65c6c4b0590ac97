// The bytes of a text file that end a run of plain data, and the search
// for the first of them, a word of eight bytes at a time.
#ifndef PAVLEX_TEXTIO_PLAIN_RUN_H_
#define PAVLEX_TEXTIO_PLAIN_RUN_H_

#include <cstddef>
#include <cstdint>

#include "numeric/machine.h"

namespace pavlex {

// Characters that end a file when nothing but more of them follows. As
// data they are foreign to every number, so which of the two a held-back
// one was never matters.
constexpr char kEndMark = 26;

constexpr bool isEndMark(int byte) { return byte == kEndMark || byte == 0; }

// A line feed, a return or an end mark: the bytes whose meaning depends on
// what follows them. Every other byte is plain data.
constexpr bool endsPlainRun(char byte) {
  return byte == '\n' || byte == '\r' || isEndMark(byte);
}

// The top bit of each byte of `word` that is below 27, among others.
// Subtracting 27 from every byte at once sets the top bit of each such
// byte, whose own top bit was clear; a top bit the subtraction leaves set
// was set before. The borrow out of a byte below 27 may mark a byte of 27
// above it in significance as well, and no other byte: so the least
// significant mark is exact, and any mark is a byte of 27 or less.
constexpr std::uint64_t bytesBelow27(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  return (word - kOnes * 27) & ~word & kOnes * 0x80;
}

// The first position in [start, end) whose byte ends a plain run, or end
// when there is none. Reads no byte outside [start, end).
//
// The bytes that end a run are all below 27, and data rarely holds any
// other byte that low (a tab does). So the search takes eight bytes at a
// time up to a word with a marked byte, goes to the first one in memory,
// and when that does not end the run, goes on from the byte after it.
// Which byte of a word comes first in memory depends on the machine's
// byte order, kOrder: the program's own, or in a test the other. In
// little-endian order the first is the least significant, whose mark is
// exact; in big-endian order a byte of 27 may come before the first below
// 27, and is passed like a tab. Where the order is not known, a word with
// a mark is searched byte by byte.
template <ByteOrder kOrder = kByteOrder>
inline std::size_t plainRunEnd(const char* bytes, std::size_t start,
                               std::size_t end) {
  constexpr std::size_t kWord = sizeof(std::uint64_t);
  std::size_t position = start;
  while (position + kWord <= end) {
    const std::uint64_t marks =
        bytesBelow27(loadWord<kOrder>(bytes + position));
    if (marks == 0) {
      position += kWord;
      continue;
    }
    if constexpr (kOrder == ByteOrder::kUnknown) {
      for (const std::size_t stop = position + kWord; position < stop;
           ++position) {
        if (endsPlainRun(bytes[position])) return position;
      }
    } else {
      position += static_cast<std::size_t>(firstMarkedByte<kOrder>(marks));
      if (endsPlainRun(bytes[position])) return position;
      ++position;
    }
  }
  for (; position < end; ++position) {
    if (endsPlainRun(bytes[position])) return position;
  }
  return end;
}

}  // namespace pavlex

#endif  // PAVLEX_TEXTIO_PLAIN_RUN_H_
