/*
 * Checks that a value equal to the exact one gives 17.
 */
#include "audit/digits_rule.h"

#include <gtest/gtest.h>

namespace pavlex::audit {
namespace {

TEST(DigitsRule, Placeholder) { EXPECT_EQ(rightDigits(1.0f, SignedRoot::ofRational(1)), 17); }

}  // namespace
}  // namespace pavlex::audit
