// Texts for the picture: made valid UTF-8 whatever their bytes (a file
// name need not be), shortened or wrapped to a width by a measure of the
// drawn text.
#ifndef PAVLEX_AUDIT_PLOT_TEXT_H_
#define PAVLEX_AUDIT_PLOT_TEXT_H_

#include <functional>
#include <string>
#include <vector>

namespace pavlex::audit {

using TextWidth = std::function<double(const std::string&)>;

// Every byte that is not part of a well-formed UTF-8 sequence becomes
// U+FFFD; control characters become U+FFFD too.
std::string validUtf8(const std::string& text);

// The text, or its end after "…" as far as it fits into `width`.
std::string shortenedFromFront(const std::string& text, double width,
                               const TextWidth& measure);

// The words of `text` in lines that fit into `width`; a word longer than
// the width stands on a line of its own.
std::vector<std::string> wrappedLines(const std::string& text, double width,
                                      const TextWidth& measure);

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_PLOT_TEXT_H_
