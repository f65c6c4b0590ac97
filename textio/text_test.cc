/*
 * Checks the blank-padded comparison in both argument orders, and the trimming.
 */
#include "textio/text.h"

#include <gtest/gtest.h>

namespace pavlex {
namespace {

TEST(TextTest, ShorterTextIsFilledWithBlanks) {
  EXPECT_TRUE(textEquals("1", "1 "));
  EXPECT_TRUE(textEquals("1 ", "1"));
  // Padding is added at the end only, so a leading blank counts.
  EXPECT_FALSE(textEquals("1", " 1"));
  EXPECT_FALSE(textEquals("1x", "1"));
  EXPECT_FALSE(textEquals("H ", "h"));
  EXPECT_TRUE(textEquals("   ", " "));
  EXPECT_TRUE(textEquals("", " "));
  // A tab is not a blank.
  EXPECT_FALSE(textEquals("\t", " "));
}

TEST(TextTest, TrimBlanks) {
  EXPECT_EQ(trimBlanks("  data.txt   "), "data.txt");
  EXPECT_EQ(trimBlanks("a b"), "a b");
  EXPECT_EQ(trimBlanks("    "), "");
}

}  // namespace
}  // namespace pavlex
