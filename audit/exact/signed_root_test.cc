/*
 * Tests comparison, the sign of zero and powers of ten for figures held as a sign and an exact
 * square. Some bounds lie so close to the value that rounding would blur the answer.
 */
#include "audit/exact/signed_root.h"

#include <gtest/gtest.h>

#include "audit/test_support.h"

namespace pavlex::audit {
namespace {

TEST(SignedRoot, ComparesExactlyWithRationals) {
  const SignedRoot root2 = SignedRoot::root(1, 2);
  // √2 is 1.414213562..., so this bound and the next, 10^-8 apart, enclose it.
  EXPECT_EQ(root2.compare(decimal("1.41421356")), 1);
  EXPECT_EQ(root2.compare(decimal("1.41421357")), -1);
  EXPECT_EQ(root2.compare(decimal("-2")), 1);
  const SignedRoot minusRoot2 = SignedRoot::root(-1, 2);
  EXPECT_EQ(minusRoot2.compare(decimal("-1.41421356")), -1);
  EXPECT_EQ(minusRoot2.compare(decimal("-1.41421357")), 1);
  EXPECT_EQ(minusRoot2.compare(decimal("0")), -1);
  EXPECT_EQ(minusRoot2.compareMagnitude(decimal("1.41421357")), -1);
}

TEST(SignedRoot, RationalsAreTheirOwnRoots) {
  const SignedRoot value = exactly("-0.75");
  EXPECT_EQ(value.sign(), -1);
  // (−3/4)² = 9/16, written in lowest terms because GMP's equality expects canonical fractions.
  EXPECT_EQ(value.square(), mpq_class(9, 16));
  EXPECT_EQ(value.compare(decimal("-0.75")), 0);
  // The bound is 10^-22 below −3/4, a gap that a double near 0.75 cannot hold.
  EXPECT_EQ(value.compare(decimal("-0.7500000000000000000001")), 1);
}

TEST(SignedRoot, ZeroHasNoSign) {
  EXPECT_EQ(SignedRoot::root(-1, 0).sign(), 0);
  EXPECT_EQ(exactly("0").sign(), 0);
  // The -1 passed for a zero square is dropped, so the value equals plain 0.
  EXPECT_EQ(SignedRoot::root(-1, 0).compare(0), 0);
  EXPECT_EQ(exactly("0").compare(decimal("1e-300")), -1);
}

TEST(SignedRoot, PowersOfTen) {
  EXPECT_EQ(powerOfTen(0), 1);
  EXPECT_EQ(powerOfTen(3), 1000);
  EXPECT_EQ(powerOfTen(-2), mpq_class(1, 100));
}

}  // namespace
}  // namespace pavlex::audit
