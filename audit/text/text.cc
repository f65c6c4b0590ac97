/*
 * Walks byte strings one UTF-8 sequence at a time and builds cleaning, measuring, cutting and
 * wrapping on that walk. utf8Length decides what is well formed; where it returns 0, the callers
 * take a single stray byte and go on, so no input stalls a loop. Terminal widths come from a table
 * of wide ranges, while the two functions for drawn text ask a measure passed in by the caller. No
 * state is kept between calls.
 */
#include "audit/text/text.h"

namespace pavlex::audit {

namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";  // U+FFFD
constexpr const char* kEllipsis = "\xE2\x80\xA6";     // U+2026

// Bytes of the form 10xxxxxx stand inside a sequence, so a text must not be cut in front of one.
bool isContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The code point of the well-formed sequence of `length` bytes at `at`.
char32_t codePoint(std::string_view text, std::size_t at, std::size_t length) {
  const auto byte = [&](std::size_t i) {
    return static_cast<unsigned char>(text[at + i]);
  };
  if (length == 1) return byte(0);
  // The mask keeps the lead byte's payload bits, indexed by the sequence's length; each later byte
  // adds six. E2 82 AC gives 0x02, then 0x82, then 0x20AC, the euro sign.
  const unsigned leadBits[] = {0, 0, 0x1F, 0x0F, 0x07};
  char32_t point = byte(0) & leadBits[length];
  for (std::size_t i = 1; i < length; ++i)
    point = point << 6 | (byte(i) & 0x3F);
  return point;
}

// East Asian Wide and Fullwidth, as terminals give them two columns.
bool isWide(char32_t c) {
  struct Range {
    char32_t first;
    char32_t last;
  };
  // The ranges must stay ascending and disjoint, because the search below stops at the first one
  // that begins beyond the character.
  static constexpr Range kWide[] = {
      {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},
      {0x23E9, 0x23EC},   {0x23F0, 0x23F0},   {0x23F3, 0x23F3},
      {0x25FD, 0x25FE},   {0x2614, 0x2615},   {0x2648, 0x2653},
      {0x267F, 0x267F},   {0x2693, 0x2693},   {0x26A1, 0x26A1},
      {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},
      {0x26CE, 0x26CE},   {0x26D4, 0x26D4},   {0x26EA, 0x26EA},
      {0x26F2, 0x26F3},   {0x26F5, 0x26F5},   {0x26FA, 0x26FA},
      {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},
      {0x2728, 0x2728},   {0x274C, 0x274C},   {0x274E, 0x274E},
      {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},
      {0x27B0, 0x27B0},   {0x27BF, 0x27BF},   {0x2B1B, 0x2B1C},
      {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x2E80, 0x303E},
      {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},
      {0xA000, 0xA4CF},   {0xA960, 0xA97F},   {0xAC00, 0xD7A3},
      {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},
      {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x16FE0, 0x16FE4},
      {0x17000, 0x18AFF}, {0x1B000, 0x1B2FF}, {0x1F004, 0x1F004},
      {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A},
      {0x1F200, 0x1F251}, {0x1F300, 0x1F64F}, {0x1F680, 0x1F6FF},
      {0x1F7E0, 0x1F7EB}, {0x1F90C, 0x1F9FF}, {0x1FA70, 0x1FAFF},
      {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
  };
  for (const Range& range : kWide) {
    // For 0x20AC the first range is passed, and the second begins at 0x231A, so the answer is
    // already no.
    if (c < range.first) return false;
    if (c <= range.last) return true;
  }
  return false;
}

// The columns of the sequence or stray byte at `at`, and its length.
std::size_t columnsAt(std::string_view text, std::size_t at,
                      std::size_t& length) {
  length = utf8Length(text, at);
  if (length == 0) {
    // A stray byte counts as one byte long, so that callers adding the length move forward.
    length = 1;
    return 1;
  }
  return isWide(codePoint(text, at, length)) ? 2 : 1;
}

}  // namespace

std::size_t utf8Length(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) {
    // Past the end a byte reads as 0, which is no continuation byte. A sequence cut short thus
    // fails the range checks without a bounds test of its own.
    return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u;
  };
  const unsigned lead = byte(0);
  const auto following = [&](std::size_t i, unsigned low = 0x80,
                             unsigned high = 0xBF) {
    return byte(i) >= low && byte(i) <= high;
  };
  // Without this test the 0 read past the end would pass for a one-byte character.
  if (at >= text.size()) return 0;
  if (lead < 0x80) return 1;
  // C0 and C1 are left out as leads: they could only begin overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) return following(1) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    // After E0 a second byte below A0 would be overlong; after ED one above 9F would give a
    // surrogate, as ED A0 80 would give U+D800.
    const unsigned low = lead == 0xE0 ? 0xA0 : 0x80;
    const unsigned high = lead == 0xED ? 0x9F : 0xBF;
    return following(1, low, high) && following(2) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    // F0 90 80 80 is U+10000, the first code point that needs four bytes, and F4 8F BF BF is
    // U+10FFFF, the last there is.
    const unsigned low = lead == 0xF0 ? 0x90 : 0x80;
    const unsigned high = lead == 0xF4 ? 0x8F : 0xBF;
    return following(1, low, high) && following(2) && following(3) ? 4 : 0;
  }
  return 0;
}

bool isControl(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

// The bytes of a multi-byte sequence are all 0x80 or more, so replacing byte by byte leaves such
// sequences whole and the length unchanged.
std::string withoutControls(const std::string& text) {
  std::string result;
  result.reserve(text.size());
  for (const char c : text) {
    result += isControl(static_cast<unsigned char>(c)) ? '?' : c;
  }
  return result;
}

std::string validUtf8(const std::string& text) {
  std::string valid;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = utf8Length(text, at);
    // A broken sequence is replaced one byte at a time, and the next byte is tried as a new start:
    // E2 82 at the end of a text becomes two replacement characters.
    if (length == 0 || isControl(static_cast<unsigned char>(text[at]))) {
      valid += kReplacement;
      at += length == 0 ? 1 : length;
    } else {
      valid.append(text, at, length);
      at += length;
    }
  }
  return valid;
}

std::size_t displayWidth(std::string_view text) {
  std::size_t width = 0;
  for (std::size_t at = 0, length = 0; at < text.size(); at += length) {
    width += columnsAt(text, at, length);
  }
  return width;
}

std::size_t prefixFitting(std::string_view text, std::size_t width) {
  std::size_t columns = 0;
  std::size_t end = 0;
  while (end < text.size()) {
    std::size_t length = 0;
    const std::size_t more = columnsAt(text, end, length);
    // A wide character that only half fits ends the prefix, so the result may fill one column less
    // than allowed.
    if (columns + more > width) break;
    columns += more;
    end += length;
  }
  return end;
}

std::string wrapped(const std::string& lead, const std::string& paragraph,
                    int width) {
  const auto room = static_cast<std::size_t>(width);
  std::string text;
  std::string line = lead;
  const std::string indent(lead.size(), ' ');
  std::size_t start = 0;
  while (start < paragraph.size()) {
    std::size_t end = paragraph.find(' ', start);
    if (end == std::string::npos) end = paragraph.size();
    std::string word = paragraph.substr(start, end - start);
    start = end + 1;
    // Each pass places the word, ends the current line or cuts a piece off the word, so the loop
    // comes to an end.
    while (!word.empty()) {
      const bool fresh = line.size() == indent.size();
      const std::size_t needed =
          displayWidth(line) + (fresh ? 0 : 1) + displayWidth(word);
      if (needed <= room) {
        if (!fresh) line += ' ';
        line += word;
        break;
      }
      if (!fresh) {
        text += line + "\n";
        line = indent;
        // The same word is tried again, now with a fresh line to itself.
        continue;
      }
      // A word longer than a whole line: as much of it as fits.
      std::size_t fits = prefixFitting(word, room - indent.size());
      // Not even the first character fits, for instance a wide one where one column is left. The
      // rest is put out whole, since cutting nothing would repeat forever.
      if (fits == 0) fits = word.size();
      text += line + word.substr(0, fits) + "\n";
      word.erase(0, fits);
      line = indent;
    }
  }
  return text + line + "\n";
}

std::string shortenedFromFront(const std::string& text, double width,
                               const TextWidth& measure) {
  if (measure(text) <= width) return text;
  // The cut moves right one character at a time, so the first text that fits keeps the longest
  // possible end.
  for (std::size_t at = 1; at < text.size(); ++at) {
    if (isContinuation(text[at])) continue;
    const std::string shortened = kEllipsis + text.substr(at);
    if (measure(shortened) <= width) return shortened;
  }
  // The ellipsis is returned even when it is itself wider than the width.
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
    if (word.empty()) continue;
    const std::string longer = line.empty() ? word : line + " " + word;
    // An empty line takes its word unmeasured. That lets an overlong word stand alone and keeps
    // empty lines out of the result.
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
