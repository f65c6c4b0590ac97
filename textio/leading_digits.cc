#include "textio/leading_digits.h"

#include <cstring>

namespace pavlex {

namespace leading_digits {

namespace {

// The exact value of a single as a decimal integer times a power of ten:
// m × 2^e is m × 2^e × 10^0 for e >= 0 and m × 5^-e × 10^e otherwise. The
// integer has at most 128 bits (m < 2^24, e <= 104) or 24 + 149 × log2(5),
// under 371 bits; twelve 32-bit limbs hold either.
class ExactInteger {
 public:
  explicit ExactInteger(std::uint32_t m) : limbs_{m}, size_(1) {}

  void multiplyBy(std::uint32_t factor) {
    std::uint32_t carry = 0;
    for (int i = 0; i < size_; ++i) {
      const std::uint64_t product =
          static_cast<std::uint64_t>(limbs_[i]) * factor + carry;
      limbs_[i] = static_cast<std::uint32_t>(product);
      carry = static_cast<std::uint32_t>(product >> 32);
    }
    if (carry != 0) limbs_[size_++] = carry;
  }

  void multiplyByPowerOfFive(int power) {
    // 5^13 is the largest power of five within 32 bits.
    constexpr std::uint32_t kFiveToThe13 = 1220703125u;
    for (; power >= 13; power -= 13) multiplyBy(kFiveToThe13);
    std::uint32_t rest = 1;
    for (; power > 0; --power) rest *= 5;
    multiplyBy(rest);
  }

  void multiplyByPowerOfTwo(int power) {
    for (; power >= 16; power -= 16) multiplyBy(1u << 16);
    multiplyBy(1u << power);
  }

  // Writes the decimal digits, most significant first, without leading
  // zeros, and returns their count.
  int writeDecimal(char* digits) {
    // Nine digits at a time from the low end, into a scratch area that is
    // then moved to the front.
    constexpr std::uint32_t kBillion = 1000000000u;
    char reversed[kMostDecimalDigits];
    int count = 0;
    while (size_ > 0) {
      std::uint64_t remainder = 0;
      for (int i = size_ - 1; i >= 0; --i) {
        const std::uint64_t part = remainder << 32 | limbs_[i];
        limbs_[i] = static_cast<std::uint32_t>(part / kBillion);
        remainder = part % kBillion;
      }
      while (size_ > 0 && limbs_[size_ - 1] == 0) --size_;
      for (int i = 0; i < 9 && (size_ > 0 || remainder != 0); ++i) {
        reversed[count++] = static_cast<char>('0' + remainder % 10);
        remainder /= 10;
      }
    }
    for (int i = 0; i < count; ++i) digits[i] = reversed[count - 1 - i];
    return count;
  }

  static constexpr int kMostDecimalDigits = 120;

 private:
  static constexpr int kLimbs = 12;
  std::uint32_t limbs_[kLimbs];
  int size_;
};

}  // namespace

LeadingDigits fromExpansion(float magnitude, int count) {
  std::uint32_t bits;
  std::memcpy(&bits, &magnitude, sizeof bits);
  const int biased = static_cast<int>(bits >> 23);
  const std::uint32_t fraction = bits & 0x7fffffu;
  // magnitude = m × 2^e; subnormals have the exponent of the least normal.
  const std::uint32_t m = biased == 0 ? fraction : fraction | 0x800000u;
  const int e = biased == 0 ? -149 : biased - 150;
  ExactInteger exact(m);
  if (e >= 0) {
    exact.multiplyByPowerOfTwo(e);
  } else {
    exact.multiplyByPowerOfFive(-e);
  }
  char digits[ExactInteger::kMostDecimalDigits];
  const int length = exact.writeDecimal(digits);
  // The digits that the expansion lacks are zeros.
  std::uint32_t leading = 0;
  for (int i = 0; i < count; ++i) {
    leading = leading * 10 +
              static_cast<std::uint32_t>(i < length ? digits[i] - '0' : 0);
  }
  return {leading, length + (e < 0 ? e : 0)};
}

}  // namespace leading_digits

}  // namespace pavlex
