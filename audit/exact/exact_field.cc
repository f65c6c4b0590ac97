#include "audit/exact/exact_field.h"

#include <algorithm>
#include <cmath>

namespace pavlex::audit {

namespace {

// The significant digits a field takes from a single-precision value.
constexpr int kShownSingleDigits = 7;

// e with 10^(e-1) <= |value| < 10^e, for a value that is not zero.
int decimalExponent(const SignedRoot& value) {
  const mpq_class& square = value.square();
  const long bits =
      static_cast<long>(mpz_sizeinbase(square.get_num_mpz_t(), 2)) -
      static_cast<long>(mpz_sizeinbase(square.get_den_mpz_t(), 2));
  int e =
      static_cast<int>(std::floor(static_cast<double>(bits) * 0.150515)) + 1;
  while (value.compareMagnitude(powerOfTen(e)) >= 0) ++e;
  while (value.compareMagnitude(powerOfTen(e - 1)) < 0) --e;
  return e;
}

// |value| × 10^places rounded half away from zero: floor(sqrt(T) + 1/2)
// with T = square × 10^(2 places).
mpz_class roundedScaled(const SignedRoot& value, int places) {
  const mpq_class scaled = value.square() * powerOfTen(2 * places);
  mpz_class root = sqrt(mpz_class(scaled.get_num() / scaled.get_den()));
  // sqrt(T) >= root + 1/2 exactly when 4T >= (2 root + 1)².
  const mpz_class odd = 2 * root + 1;
  if (cmp(mpq_class(4 * scaled), mpq_class(odd * odd)) >= 0) root += 1;
  return root;
}

std::string padded(const mpz_class& digits, int length) {
  std::string text = digits.get_str();
  if (static_cast<int>(text.size()) < length) {
    text.insert(0, static_cast<std::size_t>(length) - text.size(), '0');
  }
  return text;
}

// Fw.d: the sign, the integer digits (none for a value below 1), the point
// and d decimals. A value below one unit of the (d+1)th decimal shows as
// zero without a sign, a larger one that rounds to zero keeps its minus.
std::string fixedText(int decimals, const SignedRoot& value) {
  if (value.sign() != 0 && decimalExponent(value) < -decimals) {
    return "." + std::string(static_cast<std::size_t>(decimals), '0');
  }
  const mpz_class rounded = roundedScaled(value, decimals);
  mpz_class unit;
  mpz_ui_pow_ui(unit.get_mpz_t(), 10, static_cast<unsigned long>(decimals));
  const mpz_class whole = rounded / unit;
  std::string text = value.sign() < 0 ? "-" : "";
  if (whole > 0) {
    text += whole.get_str();
  } else if (decimals == 0) {
    text += "0";
  }
  return text + "." + padded(rounded % unit, decimals);
}

// Ew.d: the sign, the point, d digits, E and a signed exponent of two
// digits; an exponent of three digits is written without the E.
std::string exponentText(int decimals, const SignedRoot& value) {
  int e = 0;
  mpz_class digits = 0;
  if (value.sign() != 0) {
    e = decimalExponent(value);
    digits = roundedScaled(value, decimals - e);
    mpz_class carried;
    mpz_ui_pow_ui(carried.get_mpz_t(), 10,
                  static_cast<unsigned long>(decimals));
    if (digits == carried) {
      digits /= 10;
      ++e;
    }
  }
  std::string text = value.sign() < 0 ? "-." : ".";
  text += padded(digits, decimals);
  const int size = e < 0 ? -e : e;
  std::string exponent = std::to_string(size);
  if (size <= 99) {
    text += "E";
    if (exponent.size() < 2) exponent.insert(0, "0");
  }
  return text + (e < 0 ? "-" : "+") + exponent;
}

// The value as a wide Fw.d field would show it by the rule of
// single-precision values: rounded to min(d, 7 − e) places, that is to
// d decimals or to 7 significant digits, whichever is fewer. The result is
// that rounded value, as a rational.
mpq_class wideFieldValue(int decimals, const SignedRoot& value) {
  if (value.sign() == 0) return 0;
  const int places =
      std::min(decimals, kShownSingleDigits - decimalExponent(value));
  mpq_class rounded(roundedScaled(value, places));
  rounded *= powerOfTen(-places);
  return value.sign() < 0 ? mpq_class(-rounded) : rounded;
}

}  // namespace

bool printsAlike(const FieldDescriptor& field, const SignedRoot& a,
                 const SignedRoot& b) {
  const std::string fieldA = exactField(field, a);
  const std::string fieldB = exactField(field, b);
  const bool overflowA = fieldA.find('*') != std::string::npos;
  const bool overflowB = fieldB.find('*') != std::string::npos;
  if (!overflowA || !overflowB) return fieldA == fieldB;
  return wideFieldValue(field.decimals, a) == wideFieldValue(field.decimals, b);
}

std::string exactField(const FieldDescriptor& field, const SignedRoot& value) {
  const std::string text = field.kind == FieldKind::kFixed
                               ? fixedText(field.decimals, value)
                               : exponentText(field.decimals, value);
  const auto width = static_cast<std::size_t>(field.width);
  if (text.size() > width) return std::string(width, '*');
  return std::string(width - text.size(), ' ') + text;
}

std::string trimmed(const std::string& field) {
  const std::size_t first = field.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return field.substr(first, field.find_last_not_of(' ') - first + 1);
}

int significantDigitsShown(const std::string& field) {
  const std::string mantissa = field.substr(0, field.find_first_of("Ee"));
  int digits = 0;
  bool leading = true;
  for (const char c : mantissa) {
    if (c < '0' || c > '9') continue;
    if (leading && c == '0') continue;
    leading = false;
    ++digits;
  }
  return digits;
}

}  // namespace pavlex::audit
