// The reference fields of exact_fields.h, kept apart from the program's
// formatter on purpose: nothing here may come from textio/.
#include "exact_fields.h"

#include <cstring>
#include <vector>

namespace pavlex::reference {

namespace {

// A non-negative integer in base 10^9, least significant limb first.
using Big = std::vector<std::uint32_t>;
constexpr std::uint32_t kBase = 1000000000;

void multiplySmall(Big& number, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (std::uint32_t& limb : number) {
    const std::uint64_t product = std::uint64_t{limb} * factor + carry;
    limb = static_cast<std::uint32_t>(product % kBase);
    carry = product / kBase;
  }
  while (carry > 0) {
    number.push_back(static_cast<std::uint32_t>(carry % kBase));
    carry /= kBase;
  }
}

std::string decimal(const Big& number) {
  std::string text;
  for (std::size_t i = number.size(); i-- > 0;) {
    std::string limb = std::to_string(number[i]);
    if (i + 1 != number.size()) limb.insert(0, 9 - limb.size(), '0');
    text += limb;
  }
  return text;
}

// The digits of the expansion rounded to n places (n >= 0) by the rule of
// the fields: the next digit alone decides, 5 and more rounds up in
// magnitude. Returns the digits (possibly one longer after a carry is
// folded into the exponent) and updates the exponent.
std::string rounded(const Expansion& x, int n, int* exponent) {
  *exponent = x.exponent;
  std::string kept = x.digits.substr(0, static_cast<std::size_t>(n));
  kept.resize(static_cast<std::size_t>(n), '0');
  const char next =
      static_cast<std::size_t>(n) < x.digits.size() ? x.digits[n] : '0';
  if (next < '5') return kept;
  // Add one unit in the last kept place.
  std::string sum = "0" + kept;
  int i = static_cast<int>(sum.size()) - 1;
  while (sum[i] == '9') sum[i--] = '0';
  sum[i] += 1;
  if (sum[0] == '1') {
    *exponent += 1;
    return sum.substr(0, static_cast<std::size_t>(n == 0 ? 1 : n));
  }
  return sum.substr(1);
}

std::string fit(int width, const std::string& text) {
  if (static_cast<int>(text.size()) > width) {
    return std::string(static_cast<std::size_t>(width), '*');
  }
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

char digitAt(const std::string& digits, int index) {
  return index >= 0 && index < static_cast<int>(digits.size()) ? digits[index]
                                                               : '0';
}

}  // namespace

Expansion exactExpansion(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  Expansion x;
  x.negative = (bits >> 31) != 0;
  const int biased = static_cast<int>((bits >> 23) & 0xff);
  std::uint32_t mantissa = bits & 0x7fffff;
  int binaryExponent;  // value = mantissa × 2^binaryExponent
  if (biased == 0) {
    binaryExponent = -149;
  } else {
    mantissa |= 0x800000;
    binaryExponent = biased - 150;
  }
  if (mantissa == 0) {
    x.negative = false;
    return x;
  }
  Big number{mantissa % kBase, mantissa / kBase};
  if (number.back() == 0) number.pop_back();
  int decimalShift = 0;  // value = number × 10^decimalShift
  if (binaryExponent >= 0) {
    for (int i = 0; i < binaryExponent; ++i) multiplySmall(number, 2);
  } else {
    // m / 2^k = m × 5^k / 10^k
    for (int i = 0; i < -binaryExponent; ++i) multiplySmall(number, 5);
    decimalShift = binaryExponent;
  }
  std::string digits = decimal(number);
  const int length = static_cast<int>(digits.size());
  x.exponent = length + decimalShift;
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  x.digits = digits;
  return x;
}

std::string fixedField(int width, int decimals, float value) {
  Expansion x = exactExpansion(value);
  // At most seven significant digits: the rest shows as zeros.
  if (x.digits.empty()) {
    x.digits = "0";
    x.exponent = 0;
  }
  if (value != 0 && x.exponent < -decimals) {
    return fit(width,
               "." + std::string(static_cast<std::size_t>(decimals), '0'));
  }
  int n = decimals + x.exponent;
  if (n > 7) n = 7;
  int exponent;
  const std::string digits = rounded(x, n, &exponent);
  std::string text = x.negative ? "-" : "";
  for (int i = 0; i < exponent; ++i) text += digitAt(digits, i);
  if (decimals == 0 && exponent <= 0) text += '0';
  text += '.';
  for (int place = 1; place <= decimals; ++place) {
    text += digitAt(digits, exponent + place - 1);
  }
  return fit(width, text);
}

std::string exponentField(int width, int decimals, float value) {
  Expansion x = exactExpansion(value);
  if (x.digits.empty()) {
    x.digits = "0";
    x.exponent = 0;
  }
  int exponent;
  const std::string digits = rounded(x, decimals < 7 ? decimals : 7, &exponent);
  std::string text = x.negative ? "-." : ".";
  for (int i = 0; i < decimals; ++i) text += digitAt(digits, i);
  const int magnitude = exponent < 0 ? -exponent : exponent;
  std::string power = std::to_string(magnitude);
  if (magnitude <= 99) {
    if (power.size() < 2) power.insert(0, "0");
    text += 'E';
  }
  text += exponent < 0 ? '-' : '+';
  text += power;
  return fit(width, text);
}

std::string integerField(int width, std::int32_t value) {
  return fit(width, std::to_string(value));
}

}  // namespace pavlex::reference
