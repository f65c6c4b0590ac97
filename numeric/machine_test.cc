#include "numeric/machine.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace pavlex {
namespace {

// Words with few and with many bits, at both ends and in between: every
// single bit, every run of ones from either end, and a fixed pseudo-random
// sequence; none of them zero, which has no highest or lowest set bit.
std::vector<std::uint64_t> sampleWords() {
  std::vector<std::uint64_t> words;
  for (int bit = 0; bit < 64; ++bit) {
    const std::uint64_t one = std::uint64_t{1} << bit;
    words.push_back(one);
    words.push_back(one | 1);
    words.push_back(one | std::uint64_t{1} << 63);
    words.push_back(~std::uint64_t{0} << bit);
    words.push_back(~std::uint64_t{0} >> bit);
  }
  std::uint64_t state = 0x9e3779b97f4a7c15u;
  for (int i = 0; i < 1000; ++i) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    words.push_back(state);
    words.push_back(state >> (i % 64) | 1);
  }
  return words;
}

// The portable forms, which a compiler without the builtins uses, give
// what this one's give.
TEST(MachineTest, PortableBitCountsAndSwapsMatchTheCompilers) {
  for (const std::uint64_t word : sampleWords()) {
    EXPECT_EQ(portable::countLeadingZeros64(word), countLeadingZeros64(word))
        << std::hex << word;
    EXPECT_EQ(portable::countTrailingZeros64(word), countTrailingZeros64(word))
        << std::hex << word;
    EXPECT_EQ(portable::byteSwap64(word), byteSwap64(word)) << std::hex << word;
  }
  EXPECT_EQ(countLeadingZeros64(1), 63);
  EXPECT_EQ(countTrailingZeros64(std::uint64_t{1} << 63), 63);
  EXPECT_EQ(byteSwap64(0x0102030405060708u), 0x0807060504030201u);
}

// The full product from 32-bit halves against one computed another way:
// the compiler's 128-bit product where it has one, and everywhere the
// product's residues modulo 2^64 and 2^64 - 1 (the low word, and the sum of
// both words folded).
TEST(MachineTest, PortableFullProductIsExact) {
  const std::vector<std::uint64_t> words = sampleWords();
  const auto foldedModuloAllOnes = [](std::uint64_t high, std::uint64_t low) {
    const std::uint64_t sum = high + low;
    return sum < high ? sum + 1 : sum;  // 2^64 is 1 modulo 2^64 - 1
  };
  const auto residueOfProduct = [](std::uint64_t a, std::uint64_t b) {
    // (a × b) mod (2^64 - 1) by doubling and adding, each step reduced.
    constexpr std::uint64_t kModulus = ~std::uint64_t{0};
    const auto add = [](std::uint64_t x, std::uint64_t y) {
      const std::uint64_t sum = x + y;
      const std::uint64_t wrapped = sum < x ? sum + 1 : sum;
      return wrapped == kModulus ? 0 : wrapped;
    };
    std::uint64_t result = 0;
    a %= kModulus;
    for (int bit = 63; bit >= 0; --bit) {
      result = add(result, result);
      if ((b >> bit) & 1) result = add(result, a);
    }
    return result;
  };
  for (std::size_t i = 0; i < words.size(); i += 7) {
    for (std::size_t j = 0; j < words.size(); j += 11) {
      const std::uint64_t a = words[i];
      const std::uint64_t b = words[j];
      const portable::Product128 product = portable::multiplyFull(a, b);
      EXPECT_EQ(product.low(), a * b);
      const std::uint64_t folded =
          foldedModuloAllOnes(product.high(), product.low()) %
          ~std::uint64_t{0};
      EXPECT_EQ(folded, residueOfProduct(a, b)) << std::hex << a << " " << b;
      const Product128 compilers = multiplyFull(a, b);
      EXPECT_EQ(product.high(), compilers.high()) << std::hex << a << " " << b;
      EXPECT_EQ(product.low(), compilers.low()) << std::hex << a << " " << b;
      for (int bits : {0, 1, 31, 63, 64, 65, 100, 127}) {
        EXPECT_EQ(product.shiftedRight(bits), compilers.shiftedRight(bits))
            << std::hex << a << " " << b << std::dec << " >> " << bits;
      }
    }
  }
  const portable::Product128 largest =
      portable::multiplyFull(~std::uint64_t{0}, ~std::uint64_t{0});
  EXPECT_EQ(largest.high(), ~std::uint64_t{0} - 1);
  EXPECT_EQ(largest.low(), 1u);
}

TEST(MachineTest, PortableProductShiftsRightAcrossItsWords) {
  const portable::Product128 product{0x0123456789abcdefu, 0xfedcba9876543210u};
  EXPECT_EQ(product.shiftedRight(0), 0xfedcba9876543210u);
  EXPECT_EQ(product.shiftedRight(4), 0xffedcba987654321u);
  EXPECT_EQ(product.shiftedRight(64), 0x0123456789abcdefu);
  EXPECT_EQ(product.shiftedRight(68), 0x00123456789abcdeu);
  EXPECT_EQ(product.shiftedRight(127), 0u);
}

// q · divisor + r gives the dividend back, with r below the divisor, for
// the portable quotient and the compiler's (or the processor's): checked
// by the product, not by another division.
TEST(MachineTest, QuotientsOfTwoWordsByOneAreExact) {
  const std::vector<std::uint64_t> words = sampleWords();
  const auto check = [](std::uint64_t high, std::uint64_t low,
                        std::uint64_t divisor, Quotient64 q) {
    const portable::Product128 product =
        portable::multiplyFull(q.quotient, divisor);
    const std::uint64_t backLow = product.low() + q.remainder;
    const std::uint64_t backHigh =
        product.high() + static_cast<std::uint64_t>(backLow < q.remainder);
    return testing::AssertionResult(q.remainder < divisor && backLow == low &&
                                    backHigh == high)
           << std::hex << high << ":" << low << " / " << divisor;
  };
  for (std::size_t i = 0; i < words.size(); i += 3) {
    const std::uint64_t divisor = words[i] != 0 ? words[i] : 1;
    for (std::size_t j = 0; j < words.size(); j += 5) {
      // The largest high words below the divisor, and a few others.
      for (const std::uint64_t high :
           {std::uint64_t{0}, divisor - 1, words[j] % divisor,
            (divisor - 1) >> 1}) {
        const std::uint64_t low = words[(j * 7 + i) % words.size()];
        EXPECT_TRUE(check(high, low, divisor,
                          portable::divideFull(high, low, divisor)));
        EXPECT_TRUE(check(high, low, divisor, divideFull(high, low, divisor)));
      }
    }
  }
  static_assert(
      portable::divideFull(1, 0, 2).quotient == std::uint64_t{1} << 63,
      "the portable quotient at compile time");
}

// A word loaded in either order reads its bytes from the end that order
// names, on any machine.
TEST(MachineTest, WordsLoadInTheOrderAsked) {
  const char bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  const std::uint64_t little = loadWord<ByteOrder::kLittleEndian>(bytes);
  const std::uint64_t big = loadWord<ByteOrder::kBigEndian>(bytes);
  EXPECT_EQ(little, 0x0807060504030201u);
  EXPECT_EQ(big, 0x0102030405060708u);
  for (int place = 0; place < 8; ++place) {
    EXPECT_EQ(firstMarkedByte<ByteOrder::kLittleEndian>(std::uint64_t{0x80}
                                                        << (8 * place)),
              place);
    EXPECT_EQ(firstMarkedByte<ByteOrder::kBigEndian>(std::uint64_t{0x80}
                                                     << (56 - 8 * place)),
              place);
  }
}

}  // namespace
}  // namespace pavlex
