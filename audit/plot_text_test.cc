/*
 * Tests the text functions with a measure that counts bytes, so that the expected widths can be
 * worked out by hand from the literals.
 */
#include "audit/plot_text.h"

#include <gtest/gtest.h>

namespace pavlex::audit {
namespace {

// A measure of one unit per byte.
double bytes(const std::string& text) { return static_cast<double>(text.size()); }

TEST(PlotText, AnyBytesBecomeValidUtf8) {
  const std::string replacement = "\xEF\xBF\xBD";
  // Some literals are split because a hex escape takes in all hex digits that follow: "\x9Fe"
  // would be read as one escape. The NUL case passes its length, since the string would otherwise
  // end at the NUL.
  const std::pair<std::string, std::string> cases[] = {
      {"fuel.dat", "fuel.dat"},
      {"Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x93\x88", "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x93\x88"},
      {"caf\xE9.dat", "caf" + replacement + ".dat"},          // Latin-1
      {"\xC0\xAF", replacement + replacement},                // overlong "/"
      {"\xED\xA0\x80", replacement + replacement + replacement},  // a surrogate
      {"\xF4\x90\x80\x80", replacement + replacement + replacement + replacement},
      {"cut\xE2\x82", "cut" + replacement + replacement},     // ends inside
      {"tab\there", "tab" + replacement + "here"},
      {std::string("nul\0x", 5), "nul" + replacement + "x"},
  };
  for (const auto& [text, valid] : cases) EXPECT_EQ(validUtf8(text), valid) << text;
}

// A width of 11 leaves 8 bytes after the ellipsis, just enough for "fuel.dat". In the case of
// two-byte characters, 5 leaves room for one of them.
TEST(PlotText, LongTextsKeepTheirEnd) {
  EXPECT_EQ(shortenedFromFront("data/fuel.dat", 20, bytes), "data/fuel.dat");
  // The ellipsis is three bytes.
  EXPECT_EQ(shortenedFromFront("very/long/path/fuel.dat", 11, bytes),
            "\xE2\x80\xA6" "fuel.dat");
  // Never in the middle of a character.
  EXPECT_EQ(shortenedFromFront("\xC3\xBC\xC3\xBC\xC3\xBC", 5, bytes),
            "\xE2\x80\xA6\xC3\xBC");
  EXPECT_EQ(shortenedFromFront("abcdef", 1, bytes), "\xE2\x80\xA6");
}

TEST(PlotText, WordsAreWrappedToTheWidth) {
  using Lines = std::vector<std::string>;
  // "one two" has 7 bytes and a third word would make 13; "three four" has 10, one too many for 9.
  EXPECT_EQ(wrappedLines("one two three four", 9, bytes),
            (Lines{"one two", "three", "four"}));
  EXPECT_EQ(wrappedLines("  spaced   out ", 40, bytes), (Lines{"spaced out"}));
  EXPECT_EQ(wrappedLines("unbreakable a", 4, bytes), (Lines{"unbreakable", "a"}));
  EXPECT_EQ(wrappedLines("", 10, bytes), Lines{});
}

}  // namespace
}  // namespace pavlex::audit
