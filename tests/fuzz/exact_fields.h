// A slow, independent reference for the numeric fields: the exact decimal
// expansion of a binary32 value by integer arithmetic, and the Fw.d, Ew.d
// and Iw fields composed from it digit by digit. A second implementation of
// the field rules on purpose: it shares no code with the program's
// formatter (textio/fields.cc) or with the tests' Python reference
// (tests/reference/fields.py). field_fuzzer.cc holds the program to it, for
// every descriptor the program uses and every value its input makes.
#ifndef PAVLEX_TESTS_FUZZ_EXACT_FIELDS_H_
#define PAVLEX_TESTS_FUZZ_EXACT_FIELDS_H_

#include <cstdint>
#include <string>

namespace pavlex::reference {

// The decimal digits of |value| without leading or trailing zeros, and the
// exponent e of value = 0.digits × 10^e ("" and 0 for a zero).
struct Expansion {
  std::string digits;
  int exponent = 0;
  bool negative = false;
};

Expansion exactExpansion(float value);

std::string fixedField(int width, int decimals, float value);
std::string exponentField(int width, int decimals, float value);
std::string integerField(int width, std::int32_t value);

}  // namespace pavlex::reference

#endif  // PAVLEX_TESTS_FUZZ_EXACT_FIELDS_H_
