/*
 * Converts between UTF-8 and UTF-16 one character at a time, keeping no state between calls. Both
 * directions from UTF-8 share decode and differ in what a failure means: utf16Name gives up, while
 * utf16Text puts in a replacement and goes on. The way back joins surrogate pairs before
 * appendUtf8 sees them. incompleteTail converts nothing; it only measures how much a caller should
 * hold back.
 */
#include "platform/utf16.h"

namespace pavlex {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the sequence that `lead` starts (1 to 4), 0 for a byte
// that starts none.
std::size_t sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 are left out because they could only start overlong forms of characters below
  // 0x80.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Decodes the character at the start of `bytes`; false for anything that
// is not the shortest form of a scalar value.
bool decode(std::string_view bytes, char32_t* character, std::size_t* length) {
  // Reads the first byte unchecked, so callers must pass at least one byte; their loops stop on
  // empty input.
  const unsigned char lead = static_cast<unsigned char>(bytes[0]);
  const std::size_t count = sequenceLength(lead);
  if (count == 0 || count > bytes.size()) return false;
  static constexpr unsigned char kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t value = lead & kLeadMask[count];
  for (std::size_t i = 1; i < count; ++i) {
    const unsigned char next = static_cast<unsigned char>(bytes[i]);
    if (!isContinuation(next)) return false;
    value = value << 6 | (next & 0x3F);
  }
  // The lead byte alone does not rule out every overlong form: E0 80 AF is well shaped but yields
  // 0x2F, below the 0x800 that three bytes must reach.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kSmallest[count] || value > 0x10FFFF ||
      (value >= 0xD800 && value <= 0xDFFF)) {
    return false;
  }
  *character = value;
  *length = count;
  return true;
}

void appendUtf16(char32_t character, std::u16string* text) {
  if (character < 0x10000) {
    text->push_back(static_cast<char16_t>(character));
    return;
  }
  // U+1F4C8 leaves 0xF4C8 here: the upper bits, 0x3D, give 0xD83D and the low ten, 0xC8, give
  // 0xDCC8.
  character -= 0x10000;
  text->push_back(static_cast<char16_t>(0xD800 + (character >> 10)));
  text->push_back(static_cast<char16_t>(0xDC00 + (character & 0x3FF)));
}

void appendUtf8(char32_t character, std::string* text) {
  if (character < 0x80) {
    text->push_back(static_cast<char>(character));
    return;
  }
  if (character < 0x800) {
    text->push_back(static_cast<char>(0xC0 | character >> 6));
  } else {
    if (character < 0x10000) {
      text->push_back(static_cast<char>(0xE0 | character >> 12));
    } else {
      text->push_back(static_cast<char>(0xF0 | character >> 18));
      text->push_back(static_cast<char>(0x80 | (character >> 12 & 0x3F)));
    }
    text->push_back(static_cast<char>(0x80 | (character >> 6 & 0x3F)));
  }
  text->push_back(static_cast<char>(0x80 | (character & 0x3F)));
}

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

bool utf16Name(std::string_view utf8, std::u16string* utf16) {
  // Built apart from the output, so that a refusal part way leaves *utf16 unchanged.
  std::u16string converted;
  while (!utf8.empty()) {
    char32_t character;
    std::size_t length;
    if (!decode(utf8, &character, &length) || character == 0) return false;
    appendUtf16(character, &converted);
    utf8.remove_prefix(length);
  }
  *utf16 = std::move(converted);
  return true;
}

std::u16string utf16Text(std::string_view utf8) {
  std::u16string text;
  while (!utf8.empty()) {
    char32_t character;
    std::size_t length;
    if (!decode(utf8, &character, &length)) {
      character = kReplacement;
      // Skipping one byte, not the length the lead claims, keeps a good character that follows a
      // cut one: E2 82 7A gives two replacements, then z.
      length = 1;
    }
    appendUtf16(character, &text);
    utf8.remove_prefix(length);
  }
  return text;
}

std::string utf8Text(std::u16string_view utf16) {
  std::string text;
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char16_t unit = utf16[i];
    char32_t character = unit;
    if (isHighSurrogate(unit) && i + 1 < utf16.size() &&
        isLowSurrogate(utf16[i + 1])) {
      // The increment consumes the low half, so the loop does not meet it again as a lone
      // surrogate.
      character = 0x10000 + ((unit - 0xD800) << 10) + (utf16[++i] - 0xDC00);
    } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
      character = kReplacement;
    }
    appendUtf8(character, &text);
  }
  return text;
}

std::size_t incompleteTail(std::string_view utf8) {
  // A lead byte among the last three whose sequence runs past the end.
  const std::size_t look = utf8.size() < 3 ? utf8.size() : 3;
  for (std::size_t back = 1; back <= look; ++back) {
    const unsigned char byte =
        static_cast<unsigned char>(utf8[utf8.size() - back]);
    if (isContinuation(byte)) continue;
    const std::size_t length = sequenceLength(byte);
    // F0 9F has its lead at back = 2 and claims 4 bytes, so 2 wait; a byte that starts nothing has
    // length 0 and never waits.
    return length > back ? back : 0;
  }
  return 0;
}

}  // namespace pavlex
