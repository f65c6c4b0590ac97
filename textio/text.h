// Fixed-length, blank-padded texts as the dialog keeps them, and their
// comparison.
#ifndef PAVLEX_TEXTIO_TEXT_H_
#define PAVLEX_TEXTIO_TEXT_H_

#include <cstddef>
#include <string_view>

namespace pavlex {

// A text of N characters, blank-padded, read with readText.
template <std::size_t N>
struct FixedText {
  char chars[N];

  FixedText() { clear(); }
  void clear() {
    for (char& c : chars) c = ' ';
  }
  std::string_view view() const { return std::string_view(chars, N); }
};

// True when the texts are equal after the shorter has been filled with
// blanks to the length of the longer; byte for byte, case matters.
bool textEquals(std::string_view a, std::string_view b);

// The text without its leading and trailing blanks.
std::string_view trimBlanks(std::string_view text);

}  // namespace pavlex

#endif  // PAVLEX_TEXTIO_TEXT_H_
