// Names between the program and a system that names files in UTF-16
// (Windows): the program keeps every name as the bytes it was typed or
// given in, UTF-8. Pure conversions without system calls, built and tested
// on every system.
#ifndef PAVLEX_PLATFORM_UTF16_H_
#define PAVLEX_PLATFORM_UTF16_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace pavlex {

// The UTF-16 form of a UTF-8 name; false when the bytes are no UTF-8 or
// hold a NUL character, and so name no file.
bool utf16Name(std::string_view utf8, std::u16string* utf16);

// The UTF-8 form of UTF-16 text; a lone surrogate becomes U+FFFD.
std::string utf8Text(std::u16string_view utf16);

// The UTF-16 form of text to show; each byte that is no part of a UTF-8
// character becomes U+FFFD.
std::u16string utf16Text(std::string_view utf8);

// How many bytes at the end of `utf8` are the start of a character that
// the next bytes complete (0 to 3): text written in pieces is converted up
// to there, and the rest waits for the next piece.
std::size_t incompleteTail(std::string_view utf8);

}  // namespace pavlex

#endif  // PAVLEX_PLATFORM_UTF16_H_
