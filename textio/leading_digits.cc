#include "textio/leading_digits.h"

#include <charconv>
#include <cstring>
#include <system_error>

namespace pavlex {

namespace leading_digits {

namespace {

// A binary32 value has at most 112 significant decimal digits, so this many
// digits of its double are its exact expansion.
constexpr int kExactPrecision = 120;

}  // namespace

LeadingDigits fromExpansion(float magnitude, int count) {
  char text[kExactPrecision + 16];
  const std::to_chars_result result = std::to_chars(
      text, text + sizeof text, static_cast<double>(magnitude),
      std::chars_format::scientific, kExactPrecision);
  // d.ddd...e±x: the digits without the point, then the exponent x.
  const char* const marker = static_cast<const char*>(
      std::memchr(text, 'e', static_cast<std::size_t>(result.ptr - text)));
  std::uint32_t digits = 0;
  int taken = 0;
  for (const char* p = text; p < marker && taken < count; ++p) {
    if (*p == '.') continue;
    digits = digits * 10 + static_cast<std::uint32_t>(*p - '0');
    ++taken;
  }
  int exponent = 0;
  std::from_chars(marker[1] == '+' ? marker + 2 : marker + 1, result.ptr,
                  exponent);
  return {digits, exponent + 1};
}

}  // namespace leading_digits

}  // namespace pavlex
