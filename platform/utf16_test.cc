/*
 * Runs the conversions over literal bytes and code units, both valid and broken. The table of
 * names is checked in both directions, and the table of refused names also checks that the output
 * argument is untouched. The remaining tests pin down where replacements appear and how many bytes
 * of a cut character are held back.
 */
#include "platform/utf16.h"

#include <gtest/gtest.h>

namespace pavlex {
namespace {

// The last entry joins U+FFFF and U+10FFFF, the largest characters that take one code unit and
// two.
TEST(Utf16Test, NamesInEveryLengthOfSequenceGoBothWays) {
  const struct {
    std::string utf8;
    std::u16string utf16;
  } names[] = {
      {"fuel.dat", u"fuel.dat"},
      {"", u""},
      {"r\xC3\xA9sum\xC3\xA9.dat", u"r\u00E9sum\u00E9.dat"},
      {"\xE2\x82\xAC-\xE6\x95\xB0.txt", u"\u20AC-\u6570.txt"},
      {"\xF0\x9F\x93\x88.dat", u"\U0001F4C8.dat"},
      {"\xEF\xBF\xBF\xF4\x8F\xBF\xBF", u"\uFFFF\U0010FFFF"},
  };
  for (const auto& name : names) {
    SCOPED_TRACE(name.utf8);
    // Differs from every expected value, so that even the empty name proves the output is
    // overwritten.
    std::u16string converted = u"left as it was";
    ASSERT_TRUE(utf16Name(name.utf8, &converted));
    EXPECT_EQ(converted, name.utf16);
    EXPECT_EQ(utf8Text(name.utf16), name.utf8);
  }
}

// Bytes that are no UTF-8 (a name in a one-byte code page, cut or overlong
// sequences, surrogates, beyond U+10FFFF) or a NUL character name no file.
TEST(Utf16Test, BytesThatAreNoUtf8NameNoFile) {
  // The name with a NUL inside is built with its length, 10, since a plain literal would end at
  // the NUL.
  const std::string refused[] = {
      "r\xE9sum\xE9.dat",
      "\x80",
      "a\xC3",
      "\xE2\x82",
      "\xF0\x9F\x93",
      "\xC0\xAF",
      "\xC1\xBF",
      "\xE0\x80\xAF",
      "\xF0\x80\x80\xAF",
      "\xED\xA0\x80",
      "\xED\xBF\xBF",
      "\xF4\x90\x80\x80",
      "\xF8\x88\x80\x80\x80",
      "\xC3\x28",
      std::string("z.res\0evil", 10),
      std::string(1, '\0'),
  };
  for (const std::string& bytes : refused) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    std::u16string converted = u"left as it was";
    EXPECT_FALSE(utf16Name(bytes, &converted));
    EXPECT_EQ(converted, u"left as it was");
  }
}

TEST(Utf16Test, TextToShowReplacesEachByteThatIsNoUtf8) {
  EXPECT_EQ(utf16Text("F6501: READ(r\xC3\xA9sum\xC3\xA9.dat)\r\n"),
            u"F6501: READ(r\u00E9sum\u00E9.dat)\r\n");
  // E9 claims three bytes, but s does not continue it, so E9 alone is replaced and s is kept.
  EXPECT_EQ(utf16Text("r\xE9sum\xE9"), u"r\uFFFDsum\uFFFD");
  EXPECT_EQ(utf16Text("\xE2\x82z\xF0\x9F\x93\x88"), u"\uFFFD\uFFFDz\U0001F4C8");
}

TEST(Utf16Test, LoneSurrogatesBecomeTheReplacementCharacter) {
  const std::u16string lone[] = {u"a\xD800", u"\xDC00z", u"\xD800\xD800\xDC00"};
  EXPECT_EQ(utf8Text(lone[0]), "a\xEF\xBF\xBD");
  EXPECT_EQ(utf8Text(lone[1]), "\xEF\xBF\xBDz");
  // The first D800 is followed by another high surrogate and stands alone; the second pairs with
  // DC00 to give U+10000.
  EXPECT_EQ(utf8Text(lone[2]), "\xEF\xBF\xBD\xF0\x90\x80\x80");
}

TEST(Utf16Test, IncompleteTailIsTheStartOfACutCharacter) {
  const struct {
    std::string bytes;
    std::size_t tail;
  } cases[] = {
      {"", 0},
      {"abc", 0},
      {"a\xC3\xA9", 0},
      {"a\xC3", 1},
      {"a\xE2", 1},
      {"a\xE2\x82", 2},
      {"a\xE2\x82\xAC", 0},
      {"\xF0", 1},
      {"\xF0\x9F", 2},
      {"\xF0\x9F\x93", 3},
      {"\xF0\x9F\x93\x88", 0},
      // Bytes that no further byte completes wait for nothing.
      {"a\x80", 0},
      {"a\xFF", 0},
      {"\x80\x80\x80", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(incompleteTail(c.bytes), c.tail);
  }
}

}  // namespace
}  // namespace pavlex
