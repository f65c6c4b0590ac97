#include "textio/leading_digits.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ios>
#include <string>

#include <gtest/gtest.h>

namespace pavlex {
namespace {

// |value| = 0.digits... × 10^exponent, the digits of the expansion
// written out in full by the C library.
struct Expansion {
  std::string digits;
  int exponent;

  explicit Expansion(float value) {
    char text[200];
    std::snprintf(text, sizeof text, "%.119e",
                  std::fabs(static_cast<double>(value)));
    const std::string written(text);
    const std::size_t marker = written.find('e');
    digits = written.substr(0, 1) + written.substr(2, marker - 2);
    exponent = std::atoi(written.c_str() + marker + 1) + 1;
  }

  bool leads(const LeadingDigits& leading, int count) const {
    return leading.exponent == exponent &&
           std::to_string(leading.digits) ==
               digits.substr(0, static_cast<std::size_t>(count));
  }
};

TEST(LeadingDigitsTest, DigitsAndExponentOfTheExactValue) {
  // 0.1 as a single is 0.100000001490116119384765625.
  const LeadingDigits tenth = leadingDigits(0.1f, 8);
  EXPECT_EQ(tenth.digits, 10000000u);
  EXPECT_EQ(tenth.exponent, 0);
  const LeadingDigits five = leadingDigits(-5.0f, 3);
  EXPECT_EQ(five.digits, 500u);
  EXPECT_EQ(five.exponent, 1);
  EXPECT_EQ(leadingDigits(0.05f, 1).exponent, -1);
  const LeadingDigits zero = leadingDigits(-0.0f, 8);
  EXPECT_EQ(zero.digits, 0u);
  EXPECT_EQ(zero.exponent, 0);
}

// Both algorithms against the expansion, for every number of digits and a
// spread of bit patterns over every binary exponent: the one from the
// significand wherever it takes the value, the one from the expansion
// everywhere, and leadingDigits, which chooses.
TEST(LeadingDigitsTest, BothAlgorithmsGiveTheDigitsOfTheExpansion) {
  std::uint32_t bits = 1;
  int fromSignificand = 0;
  for (int i = 0; i < 50000; ++i) {
    bits = bits * 1664525u + 1013904223u;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value) || value == 0) continue;
    const Expansion expansion(value);
    for (int count = 1; count <= kMostLeadingDigits; ++count) {
      LeadingDigits direct;
      if (leading_digits::fromSignificand(std::fabs(value), count, &direct)) {
        ++fromSignificand;
        ASSERT_TRUE(expansion.leads(direct, count))
            << std::hexfloat << value << ", " << count;
      }
      ASSERT_TRUE(expansion.leads(
          leading_digits::fromExpansion(std::fabs(value), count), count))
          << std::hexfloat << value << ", " << count;
      ASSERT_TRUE(expansion.leads(leadingDigits(value, count), count))
          << std::hexfloat << value << ", " << count;
    }
  }
  // Many of them in the significand's reach.
  EXPECT_GT(fromSignificand, 150000);
}

// Values just around 10^q, where the number of digits changes, for every q
// a single has, and around 2^64, where the significand's reach ends.
TEST(LeadingDigitsTest, AroundEveryPowerOfTen) {
  for (int q = -45; q <= 39; ++q) {
    float value =
        q == 39 ? std::ldexp(1.0f, 64)
                : std::strtof(("1e" + std::to_string(q)).c_str(), nullptr);
    if (value == 0) continue;
    for (int step = 0; step < 3; ++step) value = std::nextafter(value, 0.0f);
    for (int step = 0; step < 6; ++step) {
      value = std::nextafter(value, HUGE_VALF);
      if (value == 0) continue;
      const Expansion expansion(value);
      for (int count = 1; count <= kMostLeadingDigits; ++count) {
        ASSERT_TRUE(expansion.leads(leadingDigits(value, count), count))
            << std::hexfloat << value << ", " << count;
      }
    }
  }
}

// The ends of the range, whose expansions are the longest: the least
// subnormal (149 powers of five), the greatest subnormal, the least
// normal, and the greatest single (a 128-bit integer).
TEST(LeadingDigitsTest, TheLongestExpansions) {
  const std::uint32_t patterns[] = {0x00000001u, 0x007fffffu, 0x00800000u,
                                    0x7f7fffffu, 0x7f000000u};
  for (const std::uint32_t bits : patterns) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    const Expansion expansion(value);
    for (int count = 1; count <= kMostLeadingDigits; ++count) {
      ASSERT_TRUE(
          expansion.leads(leading_digits::fromExpansion(value, count), count))
          << std::hexfloat << value << ", " << count;
    }
  }
}

}  // namespace
}  // namespace pavlex
