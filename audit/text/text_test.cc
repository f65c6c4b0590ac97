/*
 * Checks the text functions on literal byte strings: valid, broken and control bytes, cuts from
 * either end, wrapping, and terminal columns. The tests of drawn text use a measure of one unit
 * per byte, so that their limits can be counted by hand.
 */
#include "audit/text/text.h"

#include <gtest/gtest.h>

namespace pavlex::audit {
namespace {

// A measure of one unit per byte.
double bytes(const std::string& text) {
  return static_cast<double>(text.size());
}

TEST(Text, AnyBytesBecomeValidUtf8) {
  const std::string replacement = "\xEF\xBF\xBD";
  // Literals are split after a hex escape where a following letter such as e would be read as
  // another hex digit. The NUL case passes its length, without which the string would end at the
  // NUL.
  const std::pair<std::string, std::string> cases[] = {
      {"fuel.dat", "fuel.dat"},
      {"Gr\xC3\xBC\xC3\x9F"
       "e \xE2\x82\xAC \xF0\x9F\x93\x88",
       "Gr\xC3\xBC\xC3\x9F"
       "e \xE2\x82\xAC \xF0\x9F\x93\x88"},
      {"caf\xE9.dat", "caf" + replacement + ".dat"},  // Latin-1
      {"\xC0\xAF", replacement + replacement},        // overlong "/"
      {"\xED\xA0\x80", replacement + replacement + replacement},  // a surrogate
      {"\xF4\x90\x80\x80",
       replacement + replacement + replacement + replacement},
      {"cut\xE2\x82", "cut" + replacement + replacement},  // ends inside
      {"tab\there", "tab" + replacement + "here"},
      {std::string("nul\0x", 5), "nul" + replacement + "x"},
  };
  for (const auto& [text, valid] : cases)
    EXPECT_EQ(validUtf8(text), valid) << text;
}

// In the second case three bytes of ellipsis and eight of "fuel.dat" make exactly 11. In the
// third, keeping two characters would take 3 + 4 = 7 units, so one remains, at 3 + 2 = 5.
TEST(Text, LongTextsKeepTheirEnd) {
  EXPECT_EQ(shortenedFromFront("data/fuel.dat", 20, bytes), "data/fuel.dat");
  // The ellipsis is three bytes.
  EXPECT_EQ(shortenedFromFront("very/long/path/fuel.dat", 11, bytes),
            "\xE2\x80\xA6"
            "fuel.dat");
  // Never in the middle of a character.
  EXPECT_EQ(shortenedFromFront("\xC3\xBC\xC3\xBC\xC3\xBC", 5, bytes),
            "\xE2\x80\xA6\xC3\xBC");
  // The ellipsis is wider than the limit of 1 and comes back all the same.
  EXPECT_EQ(shortenedFromFront("abcdef", 1, bytes), "\xE2\x80\xA6");
}

TEST(Text, WordsAreWrappedToTheWidth) {
  using Lines = std::vector<std::string>;
  // "one two" has 7 units and would have 13 with "three"; "three four" has 10, one too many.
  EXPECT_EQ(wrappedLines("one two three four", 9, bytes),
            (Lines{"one two", "three", "four"}));
  EXPECT_EQ(wrappedLines("  spaced   out ", 40, bytes), (Lines{"spaced out"}));
  // wrappedLines leaves the long word whole, whereas wrapped would cut it.
  EXPECT_EQ(wrappedLines("unbreakable a", 4, bytes),
            (Lines{"unbreakable", "a"}));
  EXPECT_EQ(wrappedLines("", 10, bytes), Lines{});
}

TEST(Text, ColumnsOfATerminal) {
  const struct {
    std::string text;
    std::size_t columns;
  } cases[] = {
      {"fuel.dat", 8},
      {"Gr\xC3\xBC\xC3\x9F"
       "e",
       5},                              // two bytes, one column
      {"\xE6\xBC\xA2\xE5\xAD\x97", 4},  // two ideographs
      {"\xEA\xB0\x80", 2},              // a Hangul syllable
      {"\xEF\xBC\xA1", 2},              // a fullwidth A
      {"\xF0\x9F\x93\x88", 2},          // an emoji
      {"\xE2\x82\xAC", 1},              // the euro sign
      {"caf\xE9", 4},                   // a stray byte: one
      {"\xE6\xBC", 2},                  // a sequence cut short
  };
  for (const auto& c : cases)
    EXPECT_EQ(displayWidth(c.text), c.columns) << c.text;
}

TEST(Text, APrefixNeverCutsACharacter) {
  const std::string han = "\xE6\xBC\xA2";  // two columns
  // Two ideographs fill four columns; the fifth stays empty because the third needs two.
  EXPECT_EQ(prefixFitting(han + han + han, 5), 2 * han.size());
  EXPECT_EQ(prefixFitting(han + han + han, 1), 0u);
  EXPECT_EQ(prefixFitting("a" + han + "b", 3), 1 + han.size());
  EXPECT_EQ(prefixFitting("\xC3\xBC\xC3\xBC", 1), 2u);
  // The text has no blank, so this goes through the cutting of an overlong word.
  EXPECT_EQ(wrapped("", han + han + han, 4), han + han + "\n" + han + "\n");
}

TEST(Text, ControlCharactersShownAsQuestionMarks) {
  // The explicit length counts ten bytes. The last two form one character and stay as they are.
  EXPECT_EQ(withoutControls(std::string("a\nb\x1b[2J\x7f\xC3\xBC", 10)),
            "a?b?[2J?\xC3\xBC");
}

}  // namespace
}  // namespace pavlex::audit
