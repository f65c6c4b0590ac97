/*
 * Works out round constants to subtract from the data's columns and puts the result into words, a
 * data file and a shell command's parts. roundShift picks the constants column by column,
 * shiftedData subtracts them, and dataFileText writes the rows; unshiftedIntercept and
 * interceptFormula lead back from the shifted fit to b0 of the data as written. The sums are exact
 * rationals throughout, and exactDecimal turns them into text without rounding, so the shifted
 * file holds exactly the shifted values.
 */
#include "audit/verdict/shift.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "audit/exact/signed_root.h"

namespace pavlex::audit {

namespace {

// A list read takes a real value of at most this many characters.
constexpr std::size_t kLongestValue = 100;

// floor(log10(r)) of a positive rational, decided exactly.
int decimalExponent(const mpq_class& r) {
  // The double logarithm is a first guess that may be one off near a power of ten; the two exact
  // loops settle it. Were 1000 to give 2.999..., e would start at 2 and the second loop would
  // raise it to 3.
  int e = static_cast<int>(std::floor(std::log10(r.get_d())));
  while (cmp(powerOfTen(e), r) > 0) --e;
  while (cmp(powerOfTen(e + 1), r) <= 0) ++e;
  return e;
}

// r rounded to a whole multiple of 10^q, half away from zero.
mpq_class roundedTo(const mpq_class& r, int q) {
  const mpq_class unit = powerOfTen(q);
  // Half is added to the magnitude before the division truncates, and the sign is put back
  // afterwards: -2049.6 with q = 1 gives 204.96 + 0.5, so 205 and then -2050.
  const mpq_class scaled = abs(r) / unit + mpq_class(1, 2);
  const mpz_class whole = scaled.get_num() / scaled.get_den();
  return mpq_class(sgn(r) < 0 ? mpz_class(-whole) : whole) * unit;
}

// The roundest constant within a quarter of the column's spread of its
// mean, or 0 where the column has no offset worth moving: its mean lies
// that near 0 already.
mpq_class roundConstant(const std::vector<mpq_class>& column) {
  if (column.empty()) return 0;
  const auto [low, high] = std::minmax_element(column.begin(), column.end());
  const mpq_class spread = *high - *low;
  // Without a spread there is no scale to choose a constant by, and `allowed` would be 0.
  if (sgn(spread) == 0) return 0;
  mpq_class sum = 0;
  for (const mpq_class& value : column) sum += value;
  const mpq_class mean = sum / static_cast<long>(column.size());
  const mpq_class allowed = spread / 4;
  if (cmp(abs(mean), allowed) <= 0) return 0;
  // A tenth of the spread's power of ten is within a twentieth of it.
  const int finest = decimalExponent(spread) - 1;
  // Coarse powers are tried first. For a mean of 2049.645 and a spread of 2.68, 0.67 is allowed:
  // thousands and hundreds give 2000, too far off, and tens give 2050, off by 0.355 and taken.
  for (int q = decimalExponent(abs(mean)) + 1; q > finest; --q) {
    const mpq_class constant = roundedTo(mean, q);
    if (sgn(constant) != 0 && cmp(abs(mean - constant), allowed) <= 0)
      return constant;
  }
  return roundedTo(mean, finest);
}

// The constant, or 0 when a value shifted by it would be too long to read.
mpq_class readableConstant(const std::vector<mpq_class>& column) {
  const mpq_class constant = roundConstant(column);
  if (sgn(constant) == 0) return constant;
  for (const mpq_class& value : column) {
    // The length counts sign and point. One value too long leaves the whole column unshifted,
    // since a column has a single constant.
    if (exactDecimal(value - constant).size() > kLongestValue) return 0;
  }
  return constant;
}

std::vector<mpq_class> shifted(const std::vector<mpq_class>& column,
                               const mpq_class& constant) {
  std::vector<mpq_class> result;
  result.reserve(column.size());
  for (const mpq_class& value : column) result.push_back(value - constant);
  return result;
}

// " - 1000 b1", " + 55": a term of a sum, its sign in front.
std::string term(const mpq_class& value, const std::string& factor) {
  // The sign is written apart from the magnitude, so -1000 with "b1" gives " - 1000 b1". Callers
  // pass the negated constant where it is subtracted.
  const std::string size = exactDecimal(abs(value));
  return (sgn(value) < 0 ? " - " : " + ") + size +
         (factor.empty() ? "" : " " + factor);
}

// How often 2 and 5 divide the denominator: the places a decimal needs.
int placesOf(const mpq_class& value) {
  mpz_class denominator = value.get_den();
  int twos = 0;
  int fives = 0;
  while (mpz_divisible_ui_p(denominator.get_mpz_t(), 2)) {
    denominator /= 2;
    ++twos;
  }
  while (mpz_divisible_ui_p(denominator.get_mpz_t(), 5)) {
    denominator /= 5;
    ++fives;
  }
  // A denominator with another prime factor, such as that of 1/3, has no finite decimal.
  if (denominator != 1) throw std::logic_error("no decimal is this value");
  return std::max(twos, fives);
}

bool isPlain(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (c >= '0' && c <= '9') ||
         std::string("_./:,+=@%^-").find(c) != std::string::npos;
}

}  // namespace

bool Shift::any() const {
  if (sgn(y) != 0) return true;
  return std::any_of(x.begin(), x.end(),
                     [](const mpq_class& c) { return sgn(c) != 0; });
}

Shift roundShift(const ExactData& data) {
  Shift shift;
  shift.k = data.k;
  shift.y = readableConstant(data.y);
  for (int j = 0; j < data.k; ++j)
    shift.x.push_back(readableConstant(data.x[j]));
  return shift;
}

ExactData shiftedData(const ExactData& data, const Shift& shift) {
  ExactData result;
  result.k = data.k;
  result.n = data.n;
  result.y = shifted(data.y, shift.y);
  for (int j = 0; j < data.k; ++j) result.x[j] = shifted(data.x[j], shift.x[j]);
  return result;
}

std::string dataFileText(const ExactData& data) {
  std::string text;
  for (int i = 0; i < data.n; ++i) {
    // The file's order puts y second, between x1 and the other x's.
    text += exactDecimal(data.x[0][i]) + " " + exactDecimal(data.y[i]);
    for (int j = 1; j < data.k; ++j) text += " " + exactDecimal(data.x[j][i]);
    text += "\n";
  }
  return text;
}

mpq_class unshiftedIntercept(const Shift& shift,
                             const std::vector<mpq_class>& b) {
  mpq_class b0 = b[0] + shift.y;
  // b[0] is the intercept, so slope j stands at b[j] while its constant stands at shift.x[j - 1].
  for (int j = 1; j <= shift.k; ++j) b0 -= shift.x[j - 1] * b[j];
  return b0;
}

std::string interceptFormula(const Shift& shift) {
  std::string text = "b0 = b0'";
  if (sgn(shift.y) != 0) text += term(shift.y, "");
  for (int j = 1; j <= shift.k; ++j) {
    const mpq_class& c = shift.x[j - 1];
    if (sgn(c) != 0) text += term(-c, "b" + std::to_string(j));
  }
  return text;
}

std::string shiftedColumns(const Shift& shift) {
  std::vector<std::string> parts;
  const auto add = [&](const std::string& name, const mpq_class& c) {
    if (sgn(c) != 0) parts.push_back(name + term(-c, ""));
  };
  add("x1", shift.x[0]);
  add("y", shift.y);
  for (int j = 2; j <= shift.k; ++j)
    add("x" + std::to_string(j), shift.x[j - 1]);
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += i + 1 == parts.size() ? " and " : ", ";
    text += parts[i];
  }
  return text;
}

std::string exactDecimal(const mpq_class& value) {
  if (sgn(value) == 0) return "0";
  const int places = placesOf(value);
  const mpq_class scaled = abs(value) * powerOfTen(places);
  const std::string digits = scaled.get_num().get_str();
  const std::string sign = sgn(value) < 0 ? "-" : "";
  std::string plain = digits;
  if (places > 0) {
    if (static_cast<int>(plain.size()) <= places) {
      // Zeros are added until one digit stands before the point: 0.005 has digits "5" and 3
      // places, becomes "0005" and then "0.005".
      plain.insert(0, static_cast<std::size_t>(places) + 1 - plain.size(), '0');
    }
    plain.insert(plain.size() - static_cast<std::size_t>(places), ".");
  }
  const std::size_t kept = digits.find_last_not_of('0') + 1;
  // Trailing zeros move into the exponent: 1e25 keeps "1" and gets E25, while 15e-31 has no zeros
  // to drop and 31 places, so E-31.
  const int exponent = static_cast<int>(digits.size() - kept) - places;
  const std::string scientific =
      exponent == 0 ? plain
                    : digits.substr(0, kept) + "E" + std::to_string(exponent);
  // Plain decimals, unless they run long and an exponent saves them.
  constexpr std::size_t kLongestPlain = 20;
  // Both conditions are needed: "1E3" is shorter than "1000", yet 1000 stays plain.
  const bool shorter =
      scientific.size() < plain.size() && plain.size() > kLongestPlain;
  return sign + (shorter ? scientific : plain);
}

std::string shellWord(const std::string& text) {
  if (!text.empty() && std::all_of(text.begin(), text.end(), isPlain))
    return text;
  std::string quoted = "'";
  // No escape works inside single quotes, so a quote closes the word, adds an escaped quote and
  // opens it again.
  for (const char c : text)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string shiftedFileName(const std::string& data) {
  const std::size_t slash = data.rfind('/');
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = data.rfind('.');
  // The last dot starts an extension only after the first character of the file's name; a dot in a
  // directory or at the front of a hidden file does not count.
  if (dot == std::string::npos || dot <= start) return data + "-shifted";
  return data.substr(0, dot) + "-shifted" + data.substr(dot);
}

}  // namespace pavlex::audit
