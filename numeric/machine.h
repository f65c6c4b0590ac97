// What the program assumes of the processor and the compiler, in one
// place: the order of the bytes of a word in memory, the full product of
// two 64-bit integers and the quotient of a 128-bit one, the zero bits at
// either end of a word, the unrolling of a loop and the inlining of a
// function at every call. Each takes what the compiler offers where it
// offers it and portable code elsewhere. The portable forms are compiled
// everywhere, so that a test checks them against the compiler's on any
// machine, and a word-wise scan takes the byte order as a parameter, so
// that a test runs the big-endian form on a little-endian machine too. A
// build defines PAVLEX_PORTABLE_WIDE_ARITHMETIC to take the portable
// product and quotient everywhere, as a compiler without a 128-bit integer
// does.
#ifndef PAVLEX_NUMERIC_MACHINE_H_
#define PAVLEX_NUMERIC_MACHINE_H_

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <limits>

// The loop after it unrolled `count` times; nothing where the compiler
// has no such hint.
#define PAVLEX_PRAGMA(text) _Pragma(#text)
#if defined(__clang__)
#define PAVLEX_UNROLL(count) PAVLEX_PRAGMA(unroll count)
#elif defined(__GNUC__)
#define PAVLEX_UNROLL(count) PAVLEX_PRAGMA(GCC unroll count)
#else
#define PAVLEX_UNROLL(count)
#endif

// A function inlined at every call, whatever the compiler would judge of
// its size: for the few whose arguments are constants at each call and
// whose code then folds to a fraction of itself. A plain inline function
// where the compiler has no such attribute.
#if defined(__GNUC__) || defined(__clang__)
#define PAVLEX_ALWAYS_INLINE inline __attribute__((always_inline))
#elif defined(_MSC_VER)
#define PAVLEX_ALWAYS_INLINE __forceinline
#else
#define PAVLEX_ALWAYS_INLINE inline
#endif

namespace pavlex {

// ---- Byte order.

// How the bytes of a word lie in memory: the least significant first, the
// most significant first, or not known when the program is built. Only a
// known order lets a scan tell from a word which of its bytes comes first.
enum class ByteOrder { kLittleEndian, kBigEndian, kUnknown };

#if defined(__BYTE_ORDER__) && defined(__ORDER_LITTLE_ENDIAN__) && \
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr ByteOrder kByteOrder = ByteOrder::kLittleEndian;
#elif defined(__BYTE_ORDER__) && defined(__ORDER_BIG_ENDIAN__) && \
    __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
constexpr ByteOrder kByteOrder = ByteOrder::kBigEndian;
#elif defined(_MSC_VER)
// Every target of that compiler stores the least significant byte first.
constexpr ByteOrder kByteOrder = ByteOrder::kLittleEndian;
#else
constexpr ByteOrder kByteOrder = ByteOrder::kUnknown;
#endif

namespace portable {

constexpr std::uint64_t byteSwap64(std::uint64_t word) {
  std::uint64_t swapped = 0;
  for (int i = 0; i < 8; ++i) {
    swapped = swapped << 8 | (word & 0xff);
    word >>= 8;
  }
  return swapped;
}

// The zero bits above the highest set bit, and below the lowest; word is
// not zero.
constexpr int countLeadingZeros64(std::uint64_t word) {
  int count = 0;
  for (int half = 32; half > 0; half /= 2) {
    if ((word >> (64 - half - count)) == 0) count += half;
  }
  return count;
}

constexpr int countTrailingZeros64(std::uint64_t word) {
  int count = 0;
  for (int half = 32; half > 0; half /= 2) {
    if ((word << (64 - half - count)) == 0) count += half;
  }
  return count;
}

}  // namespace portable

constexpr std::uint64_t byteSwap64(std::uint64_t word) {
#if defined(__GNUC__) || defined(__clang__)
  return __builtin_bswap64(word);
#else
  return portable::byteSwap64(word);
#endif
}

// The zero bits above the highest set bit of `word`, which is not zero.
constexpr int countLeadingZeros64(std::uint64_t word) {
#if defined(__GNUC__) || defined(__clang__)
  return __builtin_clzll(word);
#else
  return portable::countLeadingZeros64(word);
#endif
}

// The zero bits below the lowest set bit of `word`, which is not zero.
constexpr int countTrailingZeros64(std::uint64_t word) {
#if defined(__GNUC__) || defined(__clang__)
  return __builtin_ctzll(word);
#else
  return portable::countTrailingZeros64(word);
#endif
}

// The eight bytes at `bytes` as one word, as a machine that stores words
// in the order `kOrder` loads them: in this machine's order a plain load,
// in the other the bytes swapped. With the order unknown, a plain load: a
// scan then asks only whether some byte of the word is marked, not which.
template <ByteOrder kOrder>
std::uint64_t loadWord(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  if (kOrder != kByteOrder && kOrder != ByteOrder::kUnknown &&
      kByteOrder != ByteOrder::kUnknown) {
    word = byteSwap64(word);
  }
  return word;
}

// Of a word loaded by loadWord<kOrder> in which only the top bits of
// bytes are set, the place in memory of the first byte marked so (0 to
// 7); `marks` is not zero. There is no such function for an unknown order.
template <ByteOrder kOrder>
int firstMarkedByte(std::uint64_t marks) {
  static_assert(kOrder != ByteOrder::kUnknown,
                "which byte comes first needs a known byte order");
  return kOrder == ByteOrder::kLittleEndian ? countTrailingZeros64(marks) / 8
                                            : countLeadingZeros64(marks) / 8;
}

// ---- The full product of two 64-bit integers.

namespace portable {

// The product in two words.
class Product128 {
 public:
  constexpr Product128(std::uint64_t high, std::uint64_t low)
      : high_(high), low_(low) {}

  constexpr std::uint64_t high() const { return high_; }
  constexpr std::uint64_t low() const { return low_; }
  // The low 64 bits of the product shifted right by `bits`, 0 to 127.
  constexpr std::uint64_t shiftedRight(int bits) const {
    if (bits == 0) return low_;
    if (bits >= 64) return high_ >> (bits - 64);
    return high_ << (64 - bits) | low_ >> bits;
  }

 private:
  std::uint64_t high_;
  std::uint64_t low_;
};

// From the four products of the 32-bit halves.
constexpr Product128 multiplyFull(std::uint64_t a, std::uint64_t b) {
  constexpr std::uint64_t kLow32 = 0xffffffffu;
  const std::uint64_t lowLow = (a & kLow32) * (b & kLow32);
  const std::uint64_t lowHigh = (a & kLow32) * (b >> 32);
  const std::uint64_t highLow = (a >> 32) * (b & kLow32);
  const std::uint64_t highHigh = (a >> 32) * (b >> 32);
  // The middle column cannot overflow: three 32-bit parts.
  const std::uint64_t middle =
      (lowLow >> 32) + (lowHigh & kLow32) + (highLow & kLow32);
  return {highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32),
          middle << 32 | (lowLow & kLow32)};
}

}  // namespace portable

#if defined(__SIZEOF_INT128__) && !defined(PAVLEX_PORTABLE_WIDE_ARITHMETIC)
#define PAVLEX_HAS_INT128 1
#else
#define PAVLEX_HAS_INT128 0
#endif

#if PAVLEX_HAS_INT128
// The product in the compiler's 128-bit integer, with the interface of
// the portable one.
class Product128 {
 public:
  __extension__ typedef unsigned __int128 Wide;

  constexpr explicit Product128(Wide value) : value_(value) {}

  constexpr std::uint64_t high() const {
    return static_cast<std::uint64_t>(value_ >> 64);
  }
  constexpr std::uint64_t low() const {
    return static_cast<std::uint64_t>(value_);
  }
  constexpr std::uint64_t shiftedRight(int bits) const {
    return static_cast<std::uint64_t>(value_ >> bits);
  }

 private:
  Wide value_;
};

// a × b, all 128 bits of it.
constexpr Product128 multiplyFull(std::uint64_t a, std::uint64_t b) {
  return Product128(static_cast<Product128::Wide>(a) * b);
}
#else
using portable::multiplyFull;
using portable::Product128;
#endif

// ---- Arithmetic in double.

// Whether every operation on doubles is one of IEEE binary64, rounded once
// to nearest: FLT_EVAL_METHOD 0 or 1. An x87 unit evaluating them in its
// own format (FLT_EVAL_METHOD 2, i386 by default) rounds twice, and code
// that counts on the single rounding takes another way there.
#if defined(FLT_EVAL_METHOD) && (FLT_EVAL_METHOD == 0 || FLT_EVAL_METHOD == 1)
constexpr bool kDoubleRoundsOnce = std::numeric_limits<double>::is_iec559;
#else
constexpr bool kDoubleRoundsOnce = false;
#endif

// ---- The quotient of a 128-bit integer by a 64-bit one.

// A quotient that fits in 64 bits and its remainder.
struct Quotient64 {
  std::uint64_t quotient;
  std::uint64_t remainder;
};

namespace portable {

// (high · 2^64 + low) / divisor, high < divisor: two steps of long
// division by the divisor's 32-bit halves, each digit estimated from the
// top half and corrected at most twice (Knuth's algorithm D).
constexpr Quotient64 divideFull(std::uint64_t high, std::uint64_t low,
                                std::uint64_t divisor) {
  constexpr std::uint64_t kBase = std::uint64_t{1} << 32;
  constexpr std::uint64_t kLow32 = kBase - 1;
  // The divisor shifted until its top bit is set, the dividend with it.
  const int shift = countLeadingZeros64(divisor);
  const std::uint64_t v = divisor << shift;
  const std::uint64_t vHigh = v >> 32;
  const std::uint64_t vLow = v & kLow32;
  const std::uint64_t top =
      high << shift | (shift == 0 ? 0 : low >> (64 - shift));
  const std::uint64_t bottom = low << shift;
  std::uint64_t digits[2] = {};
  std::uint64_t partial = top;  // the remainder so far, below v
  for (int i = 0; i < 2; ++i) {
    const std::uint64_t next = (bottom >> (32 - 32 * i)) & kLow32;
    std::uint64_t digit = partial / vHigh;
    std::uint64_t rest = partial - digit * vHigh;
    while (digit >= kBase || digit * vLow > (rest << 32 | next)) {
      --digit;
      rest += vHigh;
      if (rest >= kBase) break;
    }
    // Modulo 2^64, the true remainder being below v.
    partial = (partial << 32 | next) - digit * v;
    digits[i] = digit;
  }
  return {digits[0] << 32 | digits[1], partial >> shift};
}

}  // namespace portable

// (high · 2^64 + low) / divisor and the remainder; high < divisor, so
// that the quotient fits in 64 bits.
inline Quotient64 divideFull(std::uint64_t high, std::uint64_t low,
                             std::uint64_t divisor) {
#if PAVLEX_HAS_INT128 && defined(__x86_64__) && \
    (defined(__GNUC__) || defined(__clang__))
  // The processor's own division of two words by one; the compiler's
  // 128-bit division is a call that tests for this case first.
  std::uint64_t quotient;
  std::uint64_t remainder;
  __asm__("divq %[divisor]"
          : "=a"(quotient), "=d"(remainder)
          : [divisor] "rm"(divisor), "a"(low), "d"(high)
          : "cc");
  return {quotient, remainder};
#elif PAVLEX_HAS_INT128
  __extension__ typedef unsigned __int128 Wide;
  const std::uint64_t quotient = static_cast<std::uint64_t>(
      (static_cast<Wide>(high) << 64 | low) / divisor);
  return {quotient, low - quotient * divisor};
#else
  return portable::divideFull(high, low, divisor);
#endif
}

}  // namespace pavlex

#endif  // PAVLEX_NUMERIC_MACHINE_H_
