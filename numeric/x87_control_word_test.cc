#include "numeric/x87_control_word.h"

#include <gtest/gtest.h>

namespace pavlex {
namespace {

#if PAVLEX_HAS_X87

// Bits of the control word that say how results are computed: exception
// masks, precision and rounding.
constexpr std::uint16_t kComputingBits = 0x0F3F;

// Restores the control word the test found, whatever happens in it.
class X87ControlWordTest : public ::testing::Test {
 protected:
  void TearDown() override { loadX87ControlWord(saved_); }

 private:
  std::uint16_t saved_ = x87ControlWord();
};

// 1 + 3/4 of the last place of a 64-bit significand: with that precision
// and rounding to nearest it is 1 + 2^-63; a shorter significand, or
// rounding toward zero or down, gives 1.
bool computesWithFullSignificandToNearest() {
  volatile long double one = 1;
  volatile long double threeQuarters = 0x3p-65L;
  const long double sum = one + threeQuarters;
  return sum == 1 + 0x1p-63L;
}

TEST_F(X87ControlWordTest, StartUpSetsFullPrecisionToNearestMasked) {
  const struct {
    const char* what;
    std::uint16_t word;
  } starts[] = {
      {"53-bit precision, as a 64-bit Windows process starts", 0x027F},
      {"24-bit precision", 0x007F},
      {"rounding toward zero", 0x0F7F},
      {"rounding down, invalid operation and overflow unmasked", 0x0776},
  };
  for (const auto& start : starts) {
    SCOPED_TRACE(start.what);
    loadX87ControlWord(start.word);
    ASSERT_FALSE(computesWithFullSignificandToNearest());
    setX87ControlWord();
    EXPECT_EQ(x87ControlWord() & kComputingBits,
              kX87ControlWord & kComputingBits);
    EXPECT_TRUE(computesWithFullSignificandToNearest());
  }
}

#endif

}  // namespace
}  // namespace pavlex
