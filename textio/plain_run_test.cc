#include "textio/plain_run.h"

#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

namespace pavlex {
namespace {

// The search as the contract states it, one byte at a time.
std::size_t firstRunEnd(const std::vector<char>& bytes, std::size_t start) {
  std::size_t position = start;
  while (position < bytes.size() && !endsPlainRun(bytes[position])) {
    ++position;
  }
  return position;
}

// The search for this machine's byte order and for both others: on a
// little-endian machine the big-endian form loads each word with its bytes
// swapped, as a big-endian machine loads it, and takes the first byte from
// the other end of the word.
struct Search {
  const char* name;
  std::size_t (*search)(const char*, std::size_t, std::size_t);
};
constexpr Search kSearches[] = {
    {"little-endian", plainRunEnd<ByteOrder::kLittleEndian>},
    {"big-endian", plainRunEnd<ByteOrder::kBigEndian>},
    {"byte order unknown", plainRunEnd<ByteOrder::kUnknown>},
};

constexpr char kRunEnds[] = {'\n', '\r', kEndMark, '\0'};

// The search over the whole of a vector, so that a sanitized build finds a
// read past the end.
std::size_t searched(const Search& search, const std::vector<char>& bytes,
                     std::size_t start) {
  return search.search(bytes.data(), start, bytes.size());
}

// Every byte value just before and just after a line end or end mark, at
// every distance from the start of the search and every alignment of the
// start: a byte after the run's end in the same word (a tab, a second line
// end) must not be taken for the first.
TEST(PlainRunTest, EndsAtTheFirstRunEndInEveryByteOrder) {
  constexpr std::size_t kLength = 40;
  for (const Search& search : kSearches) {
    for (std::size_t start = 0; start < 8; ++start) {
      for (std::size_t distance = 0; distance < 24; ++distance) {
        for (const char runEnd : kRunEnds) {
          for (int value = 0; value < 256; ++value) {
            const char around = static_cast<char>(value);
            std::vector<char> bytes(kLength, 'x');
            const std::size_t at = start + distance;
            bytes[at] = runEnd;
            if (distance > 0) bytes[at - 1] = around;
            bytes[at + 1] = around;
            EXPECT_EQ(searched(search, bytes, start), firstRunEnd(bytes, start))
                << search.name << ": start " << start << ", run end "
                << static_cast<int>(runEnd) << " after " << distance
                << " between bytes " << value;
          }
        }
      }
    }
  }
}

// Without a run end the search reaches the end of the bytes, whatever they
// are and however many there are.
TEST(PlainRunTest, ReachesTheEndWithoutRunEnd) {
  for (const Search& search : kSearches) {
    for (int value = 0; value < 256; ++value) {
      const char byte = static_cast<char>(value);
      if (endsPlainRun(byte)) continue;
      for (std::size_t length = 0; length <= 24; ++length) {
        for (std::size_t start = 0; start <= length && start < 8; ++start) {
          const std::vector<char> bytes(length, byte);
          EXPECT_EQ(searched(search, bytes, start), length)
              << search.name << ": " << length << " bytes " << value << " from "
              << start;
        }
      }
    }
  }
}

// bytesBelow27 marks every byte below 27, the least significant mark is
// exact, and every other is a byte of 27 above a marked one.
TEST(PlainRunTest, MarksEveryByteBelow27AndNoOtherFirst) {
  for (int value = 0; value < 256; ++value) {
    for (int other : {0, 26, 27, 28, 128, 255}) {
      for (int place = 0; place < 8; ++place) {
        std::uint64_t word = 0;
        std::uint64_t below = 0;
        for (int i = 0; i < 8; ++i) {
          const int byte = i == place ? value : other;
          word |= static_cast<std::uint64_t>(byte) << (8 * i);
          if (byte < 27) below |= std::uint64_t{0x80} << (8 * i);
        }
        const std::uint64_t marks = bytesBelow27(word);
        EXPECT_EQ(marks & below, below) << value << " at " << place;
        EXPECT_EQ(marks & (~marks + 1), below & (~below + 1))
            << value << " at " << place << " among " << other;
        for (int i = 0; i < 8; ++i) {
          const std::uint64_t mark = std::uint64_t{0x80} << (8 * i);
          const int byte = static_cast<int>((word >> (8 * i)) & 0xff);
          if ((marks & mark) != 0 && (below & mark) == 0) {
            EXPECT_EQ(byte, 27) << value << " at " << place;
            EXPECT_NE(below & (mark - 1), 0u) << value << " at " << place;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace pavlex
