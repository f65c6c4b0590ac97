#include "textio/fields.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ios>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace pavlex {
namespace {

enum class Descriptor { kF, kE };

struct FieldCase {
  Descriptor descriptor;
  int width;
  int decimals;
  float value;
  const char* field;
};

std::string format(const FieldCase& c) {
  char field[kMaxFieldWidth];
  if (c.descriptor == Descriptor::kF) {
    formatFixed(field, c.width, c.decimals, c.value);
  } else {
    formatExponent(field, c.width, c.decimals, c.value);
  }
  return std::string(field, static_cast<std::size_t>(c.width));
}

constexpr Descriptor F = Descriptor::kF;
constexpr Descriptor E = Descriptor::kE;

const FieldCase kCases[] = {
    // The examples of the field rules.
    {F, 5, 2, 0.5f, "  .50"},
    {F, 5, 2, -0.5f, " -.50"},
    {F, 5, 2, 0.987f, "  .99"},
    {F, 5, 2, 0.995f, " 1.00"},
    {F, 5, 2, 0.125f, "  .13"},
    {F, 5, 2, 0.0f, "  .00"},
    {F, 5, 2, -0.004f, " -.00"},
    {F, 5, 2, -0.0001f, "  .00"},
    {F, 5, 2, 12.345f, "12.35"},
    {F, 5, 2, 99.995f, "*****"},
    {F, 6, 2, -2.5f, " -2.50"},
    {F, 6, 2, 999.994f, "999.99"},
    {F, 6, 2, -123.456f, "******"},
    {F, 7, 2, -234.567f, "-234.57"},
    {F, 7, 2, 12345.6f, "*******"},
    {E, 9, 3, 1.234f, " .123E+01"},
    {E, 9, 3, -1.234f, "-.123E+01"},
    {E, 9, 3, 9.9996f, " .100E+02"},
    {E, 9, 3, 0.00001f, " .100E-04"},
    {E, 9, 3, 0.0f, " .000E+00"},
    {E, 14, 4, 1.23456f, "     .1235E+01"},
    {E, 14, 4, -0.0123456f, "    -.1235E-01"},
    // Zero of either sign has no minus sign.
    {F, 5, 2, -0.0f, "  .00"},
    {E, 9, 3, -0.0f, " .000E+00"},
    // One and the rounding to no digits around .005.
    {F, 5, 2, 1.0f, " 1.00"},
    {F, 5, 2, 0.006f, "  .01"},
    {F, 5, 2, 0.004f, "  .00"},
    {F, 5, 2, 0.0049999f, "  .00"},
    {F, 5, 2, 0.0050001f, "  .01"},
    {F, 5, 2, -0.0050001f, " -.01"},
    {F, 5, 2, 0.00099f, "  .00"},
    // The carry out of the first digit.
    {F, 5, 2, 9.996f, "10.00"},
    {F, 6, 2, 99.996f, "100.00"},
    {E, 14, 4, 9.99996f, "     .1000E+02"},
    // Beyond seven significant digits a field shows zeros: 16777215 has
    // eight, and its eighth (5) rounds the seventh up.
    {F, 12, 2, 16777215.0f, " 16777220.00"},
    {E, 14, 4, 16777215.0f, "     .1678E+08"},
    // Only the digit after the last one shown decides, and 5 rounds up:
    // 1.0625 and 1.125 are exact ties (printf would round them to even).
    {E, 14, 4, 1.0625f, "     .1063E+01"},
    {E, 14, 4, -1.0625f, "    -.1063E+01"},
    {E, 9, 3, 1.125f, " .113E+01"},
    // 4 followed by 9s never rounds up: 2.3455 is 2.34549999237...,
    // 0.015 is 0.01499999966..., 0.005 is 0.00499999988...
    {E, 14, 4, 2.3455f, "     .2345E+01"},
    {F, 5, 2, 0.015f, "  .01"},
    {F, 5, 2, 0.005f, "  .00"},
    {F, 5, 2, -0.005f, " -.00"},
    // Seven significant digits at most: 1048576.5 is exact, its eighth
    // digit 5 rounds the seventh up and the places after it show 0.
    {F, 12, 2, 1048576.5f, "  1048577.00"},
    // No digits at all: D1 of 5 or more becomes the digit 1 one place to
    // its left, which raises the exponent and no place shows.
    {E, 5, 0, 0.5f, ".E+01"},
    {E, 5, 0, 0.4999f, ".E+00"},
    {E, 6, 0, -95.0f, "-.E+03"},
    {F, 3, 0, 0.5f, " 1."},
    {F, 3, 0, 0.49f, " 0."},
    // Largest and smallest values.
    {E, 9, 3, FLT_MAX, " .340E+39"},
    {E, 14, 4, FLT_MAX, "     .3403E+39"},
    {E, 9, 3, -FLT_MAX, "-.340E+39"},
    {E, 9, 3, FLT_MIN, " .118E-37"},
    {E, 9, 3, FLT_TRUE_MIN, " .140E-44"},
    {E, 14, 4, FLT_TRUE_MIN, "     .1401E-44"},
    {E, 14, 4, -FLT_TRUE_MIN, "    -.1401E-44"},
    {F, 7, 2, FLT_MAX, "*******"},
    {F, 5, 2, FLT_TRUE_MIN, "  .00"},
};

TEST(FieldsTest, FixedAndExponentFields) {
  for (const FieldCase& c : kCases) {
    EXPECT_EQ(format(c), c.field) << (c.descriptor == F ? "F" : "E") << c.width
                                  << "." << c.decimals << " of " << c.value;
  }
}

TEST(FieldsTest, IntegerFields) {
  struct IntegerCase {
    int width;
    std::int32_t value;
    const char* field;
  };
  // clang-format off
  const IntegerCase cases[] = {
      {4, 0, "   0"},        {4, 12345, "****"},  {5, 9000, " 9000"},
      {4, 9000, "9000"},     {4, -1, "  -1"},     {4, -999, "-999"},
      {4, -1000, "****"},    {4, 1, "   1"},
  };
  // clang-format on
  for (const IntegerCase& c : cases) {
    char field[kMaxFieldWidth];
    formatInteger(field, c.width, c.value);
    EXPECT_EQ(std::string(field, static_cast<std::size_t>(c.width)), c.field)
        << "I" << c.width << " of " << c.value;
  }
}

// ---- Ew.d against the digits written out in full.

// The exact decimal expansion of |value| (written out in full by the C
// library): value = ±0.digits × 10^exponent; "0" and 0 for a zero.
struct Expansion {
  std::string digits = "0";
  int exponent = 0;
};

Expansion expansionOf(float value) {
  Expansion expansion;
  if (value == 0) return expansion;
  char text[200];
  std::snprintf(text, sizeof text, "%.119e",
                std::fabs(static_cast<double>(value)));
  const std::string written(text);
  const std::size_t marker = written.find('e');
  expansion.digits = written.substr(0, 1) + written.substr(2, marker - 2);
  expansion.exponent = std::atoi(written.c_str() + marker + 1) + 1;
  return expansion;
}

// The Ew.d field by its rule, from the expansion: the first min(d, 7)
// digits, the next one alone deciding the rounding, zeros after the
// seventh.
std::string exactExponentField(int width, int decimals, bool negative,
                               const Expansion& expansion) {
  std::string digits = expansion.digits;
  int exponent = expansion.exponent;
  const int n = decimals < 7 ? decimals : 7;
  digits.resize(std::max(digits.size(), static_cast<std::size_t>(n) + 1), '0');
  std::string kept = digits.substr(0, static_cast<std::size_t>(n));
  if (digits[n] >= '5') {
    int i = n - 1;
    while (i >= 0 && kept[i] == '9') kept[i--] = '0';
    if (i >= 0) {
      kept[i] += 1;
    } else {
      kept[0] = '1';
      exponent += 1;
    }
  }
  kept.resize(static_cast<std::size_t>(decimals), '0');
  const int magnitude = exponent < 0 ? -exponent : exponent;
  char tail[8];
  std::snprintf(tail, sizeof tail, magnitude <= 99 ? "E%c%02d" : "%c%03d",
                exponent < 0 ? '-' : '+', magnitude);
  const std::string text = (negative ? "-." : ".") + kept + tail;
  if (static_cast<int>(text.size()) > width) {
    return std::string(static_cast<std::size_t>(width), '*');
  }
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

std::string exponentField(int width, int decimals, float value) {
  char field[kMaxFieldWidth];
  formatExponent(field, width, decimals, value);
  return std::string(field, static_cast<std::size_t>(width));
}

// The fields of the program (E14.4 of the residual file, E9.3 of the
// report) and Ew.d for every d that keeps digits, with and beyond the
// seven a single gives, of both signs.
void expectExactExponentFields(float value) {
  struct Descriptor {
    int width;
    int decimals;
  };
  static const Descriptor kDescriptors[] = {{14, 4},  {9, 3},  {8, 1},  {9, 2},
                                            {11, 5},  {12, 6}, {13, 7}, {14, 8},
                                            {20, 12}, {9, 4}};
  const Expansion expansion = expansionOf(value);
  for (const float signed_value : {value, -value}) {
    for (const Descriptor& d : kDescriptors) {
      ASSERT_EQ(
          exponentField(d.width, d.decimals, signed_value),
          exactExponentField(d.width, d.decimals, signed_value < 0, expansion))
          << "E" << d.width << "." << d.decimals << " of " << signed_value
          << " (" << std::hexfloat << signed_value << std::defaultfloat << ")";
    }
  }
}

float fromBits(std::uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

TEST(FieldsTest, ExponentFieldsAtEveryBinaryExponent) {
  std::uint32_t random = 12345;
  for (std::uint32_t biased = 0; biased <= 254; ++biased) {
    std::vector<std::uint32_t> significands = {
        0, 1, 2, 0x400000, 0x3fffff, 0x7ffffe, 0x7fffff};
    for (int i = 0; i < 40; ++i) {
      random = random * 1664525u + 1013904223u;
      significands.push_back(random >> 9);
    }
    for (const std::uint32_t significand : significands) {
      expectExactExponentFields(fromBits(biased << 23 | significand));
    }
  }
}

// Values just below, at and above a carry out of the first digit
// (0.99995 × 10^e rounds to .1000 × 10^(e+1) in E14.4), for every decimal
// exponent and every number of digits.
TEST(FieldsTest, ExponentFieldsAroundCarries) {
  for (int exponent = -45; exponent <= 39; ++exponent) {
    for (int n = 1; n <= 7; ++n) {
      const std::string decimal =
          "0." + std::string(n, '9') + "5e" + std::to_string(exponent);
      float value = std::strtof(decimal.c_str(), nullptr);
      if (!std::isfinite(value) || value == 0) continue;
      for (int step = 0; step < 4; ++step) value = std::nextafter(value, 0.0f);
      for (int step = 0; step < 8; ++step) {
        expectExactExponentFields(value);
        value = std::nextafter(value, FLT_MAX);
      }
    }
  }
}

// Exact ties for the fields of the program: singles whose expansion ends
// in a 5 right after the three or four digits a field keeps. Odd k / 2^j
// ends in 5 at its last digit, k × 5^j; so do the integers ending in 5,
// also times ten.
TEST(FieldsTest, ExponentFieldsOnExactTies) {
  int ties = 0;
  for (int n = 3; n <= 4; ++n) {
    const double low = std::pow(10.0, n);
    const double high = std::pow(10.0, n + 1);
    for (int j = 1; 1 < high / std::pow(5.0, j); ++j) {
      const double fivePower = std::pow(5.0, j);
      for (double k = std::ceil(low / fivePower); k * fivePower < high;
           k += 1) {
        if (std::fmod(k, 2.0) == 0) continue;
        expectExactExponentFields(static_cast<float>(std::ldexp(k, -j)));
        ++ties;
      }
    }
    for (double t = low + 5; t < high; t += 10) {
      for (double scaled = t; scaled < 1e12; scaled *= 10) {
        const auto value = static_cast<float>(scaled);
        if (static_cast<double>(value) != scaled) break;
        expectExactExponentFields(value);
        ++ties;
      }
    }
  }
  EXPECT_GT(ties, 20000);
}

TEST(FieldsTest, ExponentFieldsOfASpreadOfBitPatterns) {
  std::uint32_t bits = 7;
  for (int i = 0; i < 100000; ++i) {
    bits = bits * 1664525u + 1013904223u;
    const float value = fromBits(bits);
    if (!std::isfinite(value)) continue;
    expectExactExponentFields(value);
  }
}

}  // namespace
}  // namespace pavlex
