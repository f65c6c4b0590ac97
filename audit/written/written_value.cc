#include "audit/written/written_value.h"

#include <string>

#include "audit/exact/signed_root.h"

namespace pavlex::audit {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSign(char c) { return c == '+' || c == '-'; }
bool isExponentLetter(char c) {
  return c == 'E' || c == 'e' || c == 'D' || c == 'd';
}

// Digits of the exponent from position i on: an optional sign and at least
// one digit, nothing else. Its magnitude is followed up to a bound far
// beyond anything that matters.
std::optional<long> exponentOf(std::string_view text, std::size_t i) {
  bool negative = false;
  if (i < text.size() && isSign(text[i])) {
    negative = text[i] == '-';
    ++i;
  }
  if (i == text.size()) return std::nullopt;
  constexpr long kBound = 1000000;
  long exponent = 0;
  for (; i < text.size(); ++i) {
    if (!isDigit(text[i])) return std::nullopt;
    exponent = exponent * 10 + (text[i] - '0');
    if (exponent > kBound) exponent = kBound;
  }
  return negative ? -exponent : exponent;
}

}  // namespace

std::optional<WrittenValue> writtenValue(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && isSign(text[i])) {
    negative = text[i] == '-';
    ++i;
  }
  std::string digits;
  long power = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (isDigit(c)) {
      digits += c;
      if (point) --power;
    } else if (c == '.') {
      if (point) return std::nullopt;
      point = true;
    } else if (isExponentLetter(c) || isSign(c)) {
      const std::optional<long> exponent =
          exponentOf(text, isSign(c) ? i : i + 1);
      if (!exponent) return std::nullopt;
      power += *exponent;
      break;
    } else {
      return std::nullopt;
    }
  }
  WrittenValue result;
  result.hasDigits = !digits.empty();
  if (digits.empty()) return result;
  mpz_class significand(digits, 10);
  if (sgn(significand) == 0) return result;
  // The power of the last digit decides: a value of many digits reaches
  // far beyond its first one.
  if (power < kLowestWrittenPower) return result;
  // At least 10^power: beyond any value PAVLEX reads without its overflow
  // stop.
  if (power > -kLowestWrittenPower) return std::nullopt;
  result.value = mpq_class(negative ? mpz_class(-significand) : significand) *
                 powerOfTen(static_cast<int>(power));
  return result;
}

}  // namespace pavlex::audit
