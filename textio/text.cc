/*
 * Compares and trims texts that may carry blank padding, without copying them.
 */
#include "textio/text.h"

#include <utility>

namespace pavlex {

bool textEquals(std::string_view a, std::string_view b) {
  // The loop must run over the longer text, so that its surplus characters are compared with
  // blanks.
  if (a.size() < b.size()) std::swap(a, b);
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char other = i < b.size() ? b[i] : ' ';
    if (a[i] != other) return false;
  }
  return true;
}

std::string_view trimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

}  // namespace pavlex
