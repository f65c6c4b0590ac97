// The audit's texts, whatever their bytes (a file name need not be UTF-8):
// UTF-8 sequences told apart from stray bytes, control characters kept
// off a terminal, the columns a terminal gives a text (two for a wide
// character), and paragraphs wrapped to a width, in columns for the table
// or by a measure of the drawn text for the picture.
#ifndef PAVLEX_AUDIT_TEXT_TEXT_H_
#define PAVLEX_AUDIT_TEXT_TEXT_H_

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pavlex::audit {

// The length of the well-formed UTF-8 sequence at `at`, or 0 when none
// starts there: no overlong forms, no surrogates, nothing beyond U+10FFFF.
std::size_t utf8Length(std::string_view text, std::size_t at);

// C0 controls and DEL.
bool isControl(unsigned char byte);

// Control characters as "?", every other byte as it is.
std::string withoutControls(const std::string& text);

// Every byte that is no part of a well-formed sequence, and every control
// character, as U+FFFD.
std::string validUtf8(const std::string& text);

// The columns a terminal shows the text in: a wide or fullwidth character
// (the CJK ideographs, kana, Hangul, fullwidth forms, most emoji) takes
// two, any other sequence or stray byte one.
std::size_t displayWidth(std::string_view text);

// The length in bytes of the longest start of the text that fills at
// most `width` columns, never cutting a UTF-8 sequence.
std::size_t prefixFitting(std::string_view text, std::size_t width);

// The paragraph's words in lines of at most `width` columns, the first
// line after `lead`, the others after as many blanks. A word longer than a
// line is cut.
std::string wrapped(const std::string& lead, const std::string& paragraph,
                    int width);

// The width of a drawn text, for the picture.
using TextWidth = std::function<double(const std::string&)>;

// The text, or its end after "…" as far as it fits into `width`.
std::string shortenedFromFront(const std::string& text, double width,
                               const TextWidth& measure);

// The words of `text` in lines that fit into `width`; a word longer than
// the width stands on a line of its own.
std::vector<std::string> wrappedLines(const std::string& text, double width,
                                      const TextWidth& measure);

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_TEXT_TEXT_H_
