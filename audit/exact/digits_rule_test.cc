#include "audit/exact/digits_rule.h"

#include <gtest/gtest.h>

#include <cmath>

#include "audit/test_support.h"

namespace pavlex::audit {
namespace {

struct DigitsCase {
  const char* what;
  float legacy;
  SignedRoot exact;
  int expected;
};

SignedRoot fraction(long numerator, long denominator) {
  return SignedRoot::ofRational(mpq_class(numerator, denominator));
}

// 1000/1001 + offset or 1000/999 + offset, offset = ±10^-30.
SignedRoot shifted(long numerator, long denominator, int direction) {
  return SignedRoot::ofRational(mpq_class(numerator, denominator) +
                                direction * powerOfTen(-30));
}

TEST(DigitsRule, Edges) {
  const std::vector<DigitsCase> cases = {
      {"equal", 1.0f, exactly("1"), 17},
      {"both zero", 0.0f, exactly("0"), 17},
      {"exact zero, legacy not", 1e-30f, exactly("0"), 0},
      {"legacy zero, exact not", 0.0f, exactly("1"), 0},
      {"other sign", -1.0f, exactly("1"), 0},
      {"twice the exact value", 2.0f, exactly("1"), 0},
      {"far off", 100.0f, exactly("1"), 0},
      // |1 - 1000/1001| / (1000/1001) and |1 - 1000/999| / (1000/999) are
      // exactly 10^-3: three digits; any further off, two.
      {"10^-3 from below", 1.0f, fraction(1000, 1001), 3},
      {"beyond 10^-3 from below", 1.0f, shifted(1000, 1001, -1), 2},
      {"within 10^-3 from below", 1.0f, shifted(1000, 1001, 1), 3},
      {"10^-3 from above", 1.0f, fraction(1000, 999), 3},
      {"beyond 10^-3 from above", 1.0f, shifted(1000, 999, 1), 2},
      // Just within 10^-j of an exact value above the legacy one, just
      // beyond it below.
      {"10^-15 above", 1.0f, exactly("1.000000000000001"), 15},
      {"10^-16 above", 1.0f, exactly("1.0000000000000001"), 16},
      {"10^-16 below", 1.0f, exactly("0.9999999999999999"), 15},
      {"10^-17 above", 1.0f, exactly("1.00000000000000001"), 17},
      {"limited to 17", 1.0f, exactly("1.0000000000000000000000000000001"), 17},
      // floor(7.77), floor(5.52)
      {"a square root", std::sqrt(2.0f), SignedRoot::root(1, 2), 7},
      {"b1 of fuel.dat", 2.64738107f, exactly("2.6473890722342151"), 5},
      {"negative values", -2.64738107f, exactly("-2.6473890722342151"), 5},
  };
  for (const DigitsCase& c : cases) {
    EXPECT_EQ(rightDigits(c.legacy, c.exact), c.expected) << c.what;
  }
}

// Two exact values, roots included: the same rule, decided exactly.
TEST(DigitsRule, BetweenExactValues) {
  EXPECT_EQ(rightDigits(SignedRoot::root(1, 2), SignedRoot::root(1, 2)), 17);
  // sqrt(2) against 1.41421356: right to 8 digits.
  EXPECT_EQ(rightDigits(exactly("1.41421356"), SignedRoot::root(1, 2)), 8);
  EXPECT_EQ(rightDigits(SignedRoot::root(1, 2), exactly("1.41421356")), 8);
  EXPECT_EQ(rightDigits(SignedRoot::root(-1, 2), SignedRoot::root(1, 2)), 0);
  EXPECT_EQ(rightDigits(fraction(1000, 1001), exactly("1")), 3);
}

// Single precision resolves 7 digits: a step that leaves d of them loses
// 7 - d; one that makes or loses a figure loses all.
TEST(DigitsRule, LostDigits) {
  EXPECT_EQ(lostDigits(exactly("1"), exactly("1")), 0);
  EXPECT_EQ(lostDigits(exactly("1.00000001"), exactly("1")), 0);
  EXPECT_EQ(lostDigits(exactly("1.001"), exactly("1")), 4);
  EXPECT_EQ(lostDigits(exactly("2"), exactly("1")), 7);
  EXPECT_EQ(lostDigits(exactly("2"), std::nullopt), 7);
  EXPECT_EQ(lostDigits(std::nullopt, exactly("2")), 7);
  EXPECT_EQ(lostDigits(std::nullopt, std::nullopt), 0);
}

}  // namespace
}  // namespace pavlex::audit
