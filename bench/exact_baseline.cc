// What reading a data file must cost at the least: read the file in 64 KiB
// pieces, as the program does, and convert every number on it by the
// program's rule (its digits to an exact integer, one scaling by a power of
// ten in Extended, rounded to double and then to single), nothing else. It
// uses the program's own Extended operations, so that it follows whichever
// implementation of the type the program is built with.
//
// Numbers are separated by blanks, tabs, commas and line ends; each is an
// optional sign, digits with at most one point, and optionally an exponent
// (E or D, either case). Powers of ten are built by multiplying by ten,
// which is exact as far as 10^27. A number that needs a larger power, a
// character outside these forms or more than 18 digits (leading zeros of
// the integer part aside) ends the baseline with status 1: it is made for
// plain data files, not for every input the program accepts.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "numeric/extended.h"

namespace {

using pavlex::Extended;

constexpr int kLargestPower = 27;
constexpr int kSignificantDigits = 18;
constexpr std::size_t kPieceSize = 65536;
// Longer than any number this baseline accepts.
constexpr std::size_t kLongestNumber = 128;
// Stands after the text: neither a separator nor part of a number.
constexpr char kEndOfText = 'x';

Extended powers[kLargestPower + 1];

void buildPowers() {
  powers[0] = Extended(1);
  for (int q = 1; q <= kLargestPower; ++q) {
    powers[q] = powers[q - 1] * Extended(10);
  }
}

bool isSeparator(char c) {
  return static_cast<unsigned char>(c) <= ' ' || c == ',';
}

bool isDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

[[noreturn]] void refuse(const char* what) {
  std::fprintf(stderr, "exact_baseline: %s\n", what);
  std::_Exit(1);
}

// The digits as an exact integer and the power of ten that places them.
struct Digits {
  std::uint64_t significand = 0;
  int power = 0;
  bool negative = false;
};

// Reads one number from p on and returns where it stopped. The text ends
// with a byte that stops every loop here.
const char* scan(const char* p, Digits* digits) {
  digits->negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  while (*p == '0') ++p;  // leading zeros only place the point
  const char* const first = p;
  std::uint64_t significand = 0;
  while (isDigit(*p)) significand = significand * 10 + (*p++ - '0');
  digits->power = 0;
  if (*p == '.') {
    const char* const point = ++p;
    while (isDigit(*p)) significand = significand * 10 + (*p++ - '0');
    digits->power = -static_cast<int>(p - point);
  }
  // Counted with the zeros after the point: enough for plain data files.
  if (p - first > kSignificantDigits + 1) refuse("too many digits");
  if (*p == 'E' || *p == 'e' || *p == 'D' || *p == 'd') {
    ++p;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    if (!isDigit(*p)) refuse("exponent without digits");
    int exponent = 0;
    while (isDigit(*p) && exponent < 1000) {
      exponent = exponent * 10 + (*p++ - '0');
    }
    digits->power += negative ? -exponent : exponent;
  }
  digits->significand = significand;
  return p;
}

float convert(const Digits& digits) {
  if (digits.power > kLargestPower || digits.power < -kLargestPower) {
    refuse("power of ten beyond the baseline's table");
  }
  const Extended value = pavlex::fromUnsigned64(digits.significand);
  const Extended scaled = digits.power >= 0
                              ? value * powers[digits.power]
                              : pavlex::divide(value, powers[-digits.power]);
  const float single = static_cast<float>(pavlex::roundedToDouble(scaled));
  return digits.negative ? -single : single;
}

char buffer[kLongestNumber + kPieceSize + 1];

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: exact_baseline FILE\n");
    return 2;
  }
  const int file = open(argv[1], O_RDONLY);
  if (file < 0) refuse("cannot open the file");
  buildPowers();
  double sum = 0;
  long count = 0;
  // buffer[0, carried) is the start of a number that the last piece cut.
  std::size_t carried = 0;
  for (;;) {
    const ssize_t got = read(file, buffer + carried, kPieceSize);
    if (got < 0) refuse("cannot read the file");
    const char* p = buffer;
    char* const end = buffer + carried + static_cast<std::size_t>(got);
    *end = kEndOfText;
    for (;;) {
      while (isSeparator(*p)) ++p;
      if (p == end) {
        carried = 0;
        break;
      }
      const char* const start = p;
      Digits digits;
      p = scan(p, &digits);
      if (p == end && got > 0) {
        // The number may go on in the next piece.
        carried = static_cast<std::size_t>(end - start);
        if (carried > kLongestNumber) refuse("number too long");
        std::memmove(buffer, start, carried);
        break;
      }
      if (p != end && !isSeparator(*p)) refuse("not a plain number");
      sum += convert(digits);
      ++count;
    }
    if (got == 0) break;
  }
  close(file);
  std::printf("%ld values, sum %.17g\n", count, sum);
  return 0;
}
