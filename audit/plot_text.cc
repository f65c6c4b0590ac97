/*
 * Prepares strings for drawing in two ways: bytes are checked and repaired as UTF-8, and texts are
 * fitted to a width that the caller's measure reports. Shortening finds character starts by the
 * continuation bits alone, so it relies on text that is already valid UTF-8.
 */
#include "audit/plot_text.h"

namespace pavlex::audit {

namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";  // U+FFFD
constexpr const char* kEllipsis = "\xE2\x80\xA6";     // U+2026

bool continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed sequence at `at`, or 0.
std::size_t sequenceLength(const std::string& text, std::size_t at) {
  const auto byte = [&](std::size_t i) {
    return static_cast<unsigned char>(text[at + i]);
  };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  unsigned long point = 0;
  if (lead < 0x80) return 1;
  // C0 and C1 are left out because they could begin just overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    point = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    point = lead & 0x07;
  } else {
    return 0;
  }
  // Must come before the loop, which reads the bytes up to this length.
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if (!continuation(byte(i))) return 0;
    // Each continuation byte adds six bits: C3 BC gives 3, then 3 * 64 + 60 = 252, which is
    // U+00FC.
    point = point << 6 | (byte(i) & 0x3F);
  }
  // Indexed by length, the least code point that needs that many bytes. E0 80 80 decodes to 0,
  // below 0x800, and is rejected as overlong.
  const unsigned long smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (point < smallest[length] || point > 0x10FFFF) return 0;
  if (point >= 0xD800 && point <= 0xDFFF) return 0;
  return length;
}

}  // namespace

std::string validUtf8(const std::string& text) {
  std::string valid;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = sequenceLength(text, at);
    const auto lead = static_cast<unsigned char>(text[at]);
    if (length == 0 || lead < 0x20 || lead == 0x7F) {
      valid += kReplacement;
      // After a malformed lead just one byte is skipped, so the bytes behind it are examined
      // afresh and a valid character there survives.
      at += length == 0 ? 1 : length;
    } else {
      valid.append(text, at, length);
      at += length;
    }
  }
  return valid;
}

std::string shortenedFromFront(const std::string& text, double width,
                               const TextWidth& measure) {
  if (measure(text) <= width) return text;
  // Cuts move from the front towards the end, so the first that fits keeps the most text.
  for (std::size_t at = 1; at < text.size(); ++at) {
    if (continuation(static_cast<unsigned char>(text[at]))) continue;
    const std::string shortened = kEllipsis + text.substr(at);
    if (measure(shortened) <= width) return shortened;
  }
  // Returned even where the ellipsis alone is wider than the width.
  return kEllipsis;
}

std::vector<std::string> wrappedLines(const std::string& text, double width,
                                      const TextWidth& measure) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    start = end + 1;
    // Leading and repeated spaces give empty words; skipping them leaves single spaces between
    // words.
    if (word.empty()) continue;
    const std::string longer = line.empty() ? word : line + " " + word;
    // A line is closed just when it holds something, so an overlong first word makes no empty line
    // before it.
    if (!line.empty() && measure(longer) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace pavlex::audit
