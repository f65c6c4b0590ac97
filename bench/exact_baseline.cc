// What reading a data file must cost at the least: read the file in 64 KiB
// pieces, as the program does, and convert every number on it by the
// program's rule (its digits to an exact integer, one scaling by a power of
// ten in Extended, rounded to double and then to single), nothing else.
//
// Numbers are separated by blanks, tabs, commas and line ends; each is an
// optional sign, digits with at most one point, and optionally an exponent
// (E or D, either case). Powers of ten are built by multiplying by ten,
// which is exact as far as 10^27; a number that needs a larger power, a
// character outside these forms or more than 18 significant digits ends the
// baseline with status 1: it is made for plain data files, not for every
// input the program accepts.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "textio/extended.h"

namespace {

using pavlex::Extended;

constexpr int kLargestPower = 27;
constexpr int kSignificantDigits = 18;
constexpr std::size_t kPieceSize = 65536;
// Longer than any number this baseline accepts.
constexpr std::size_t kLongestNumber = 128;

Extended powers[kLargestPower + 1];

void buildPowers() {
  powers[0] = 1;
  for (int q = 1; q <= kLargestPower; ++q) powers[q] = powers[q - 1] * 10;
}

bool isSeparator(char c) {
  return c == ' ' || c == '\t' || c == ',' || c == '\n' || c == '\r';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

[[noreturn]] void refuse(const char* what) {
  std::fprintf(stderr, "exact_baseline: %s\n", what);
  std::_Exit(1);
}

// Converts the number in [p, end); the whole range must be the number.
float convert(const char* p, const char* end) {
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  std::uint64_t significand = 0;
  int significant = 0;
  int power = 0;
  bool point = false;
  for (; p < end && (isDigit(*p) || (*p == '.' && !point)); ++p) {
    if (*p == '.') {
      point = true;
      continue;
    }
    if (significand == 0 && *p == '0') {
      if (point) --power;
      continue;
    }
    if (++significant > kSignificantDigits) refuse("too many digits");
    significand = significand * 10 + static_cast<unsigned>(*p - '0');
    if (point) --power;
  }
  if (p < end && (*p == 'E' || *p == 'e' || *p == 'D' || *p == 'd')) {
    ++p;
    bool negativeExponent = false;
    if (p < end && (*p == '+' || *p == '-')) negativeExponent = *p++ == '-';
    int exponent = 0;
    if (p == end) refuse("exponent without digits");
    for (; p < end && isDigit(*p) && exponent < 1000; ++p) {
      exponent = exponent * 10 + (*p - '0');
    }
    power += negativeExponent ? -exponent : exponent;
  }
  if (p != end) refuse("not a plain number");
  if (significand == 0) return negative ? -0.0f : 0.0f;
  if (power > kLargestPower || power < -kLargestPower) {
    refuse("power of ten beyond the baseline's table");
  }
  const Extended scaled = power >= 0 ? Extended(significand) * powers[power]
                                     : Extended(significand) / powers[-power];
  const float single = static_cast<float>(static_cast<double>(scaled));
  return negative ? -single : single;
}

char buffer[kLongestNumber + kPieceSize];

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
    const char* end = buffer + carried + static_cast<std::size_t>(got);
    for (;;) {
      while (p < end && isSeparator(*p)) ++p;
      const char* start = p;
      while (p < end && !isSeparator(*p)) ++p;
      if (p == end && got > 0) {
        // The number may go on in the next piece.
        carried = static_cast<std::size_t>(end - start);
        if (carried > kLongestNumber) refuse("number too long");
        std::memmove(buffer, start, carried);
        break;
      }
      if (start == p) break;
      sum += convert(start, p);
      ++count;
    }
    if (got == 0) break;
  }
  close(file);
  std::printf("%ld values, sum %.17g\n", count, sum);
  return 0;
}
