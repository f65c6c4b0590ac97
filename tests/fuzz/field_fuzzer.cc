// Checks every numeric field the program writes against the exact
// reference, for the binary32 value and the 32-bit integer the input's
// bytes make.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "exact_fields.h"
#include "textio/fields.h"

namespace {

struct Descriptor {
  char kind;
  int width;
  int decimals;
};

// The descriptors of the program's formats: the report, the help screen,
// the row-count message and the residual file.
constexpr Descriptor kDescriptors[] = {
    {'E', 9, 3}, {'E', 14, 4}, {'F', 5, 2}, {'F', 6, 2},
    {'F', 7, 2}, {'I', 4, 0},  {'I', 5, 0},
};

void check(const Descriptor& d, float real, std::int32_t integer) {
  char field[pavlex::kMaxFieldWidth];
  std::string expected;
  switch (d.kind) {
    case 'E':
      pavlex::formatExponent(field, d.width, d.decimals, real);
      expected = pavlex::reference::exponentField(d.width, d.decimals, real);
      break;
    case 'F':
      pavlex::formatFixed(field, d.width, d.decimals, real);
      expected = pavlex::reference::fixedField(d.width, d.decimals, real);
      break;
    default:
      pavlex::formatInteger(field, d.width, integer);
      expected = pavlex::reference::integerField(d.width, integer);
      break;
  }
  const std::string actual(field, static_cast<std::size_t>(d.width));
  if (actual != expected) {
    std::fprintf(stderr, "%c%d.%d of %a (%d): [%s], expected [%s]\n", d.kind,
                 d.width, d.decimals, static_cast<double>(real), integer,
                 actual.c_str(), expected.c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  for (std::size_t offset = 0; offset + 4 <= size; offset += 4) {
    std::uint32_t bits;
    std::memcpy(&bits, data + offset, sizeof bits);
    float real;
    std::memcpy(&real, &bits, sizeof real);
    std::int32_t integer;
    std::memcpy(&integer, &bits, sizeof integer);
    // Infinities and NaNs never reach a field: every fault stops first.
    if ((bits & 0x7f800000u) == 0x7f800000u) continue;
    for (const Descriptor& d : kDescriptors) check(d, real, integer);
  }
  return 0;
}
