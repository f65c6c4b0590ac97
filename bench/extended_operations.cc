// Nanoseconds an operation of each implementation of Extended: the x87
// unit's long double and the software type, side by side in one process
// on this machine, and their ratio. Each operation runs over 4096
// independent operand pairs (promoted singles of the program's kind,
// normal and of random signs), as the rows give them; the rounds alternate
// the two implementations, and each figure is the median of the rounds.
// Only where long double is the x87 format.
//
// usage: extended_operations [ROUNDS]
#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "numeric/software_extended.h"
#include "numeric/x87_control_word.h"

#if LDBL_MANT_DIG != 64
int main() {
  std::puts("long double is not the x87 format here: nothing to compare");
  return 0;
}
#else

namespace {

using pavlex::SoftwareExtended;

constexpr int kCount = 4096;

struct Operands {
  std::vector<float> x, y, s;
  std::vector<long double> hardA, hardB;
  std::vector<SoftwareExtended> softA, softB;
  std::vector<std::uint64_t> digits;
};

Operands makeOperands() {
  std::mt19937_64 random(20270103);
  std::uniform_real_distribution<float> value(-400.0f, 400.0f);
  Operands o;
  for (int i = 0; i < kCount; ++i) {
    o.x.push_back(value(random));
    o.y.push_back(value(random));
    o.s.push_back(value(random) * 1000);
    // Products of two singles, as the fit's sums hold them.
    o.hardA.push_back(static_cast<long double>(o.x[i]) * o.y[i]);
    o.hardB.push_back(static_cast<long double>(value(random)) * value(random));
    o.softA.push_back(SoftwareExtended(o.x[i]) * o.y[i]);
    // The same operand in both.
    SoftwareExtended::X87Bits bits;
    std::memcpy(&bits.significand, &o.hardB[i], sizeof bits.significand);
    std::memcpy(&bits.signAndExponent,
                reinterpret_cast<const unsigned char*>(&o.hardB[i]) + 8,
                sizeof bits.signAndExponent);
    o.softB.push_back(SoftwareExtended::fromX87Bits(bits));
    o.digits.push_back(random() % 1000000);
  }
  return o;
}

// Nanoseconds an operation of `body(i)` over the operands, its results
// kept where the compiler cannot drop them.
template <typename Result, typename Body>
double timeOf(Body body) {
  static std::vector<Result> results(kCount);
  const auto start = std::chrono::steady_clock::now();
  for (int repeat = 0; repeat < 16; ++repeat) {
    for (int i = 0; i < kCount; ++i) results[i] = body(i);
  }
  const auto end = std::chrono::steady_clock::now();
  volatile Result sink = results[kCount / 2];
  static_cast<void>(sink);
  return std::chrono::duration<double, std::nano>(end - start).count() /
         (16.0 * kCount);
}

struct Row {
  const char* name;
  double (*x87)(const Operands&);
  double (*software)(const Operands&);
};

#define PAVLEX_ROW(name, type, x87Body, softwareBody)                \
  Row {                                                              \
    name,                                                            \
        [](const Operands& o) {                                      \
          return timeOf<type>([&o](int i) { return x87Body; });      \
        },                                                           \
        [](const Operands& o) {                                      \
          return timeOf<type>([&o](int i) { return softwareBody; }); \
        }                                                            \
  }

// clang-format off
const Row kRows[] = {
    PAVLEX_ROW("a + b", float, static_cast<float>(o.hardA[i] + o.hardB[i]),
               (o.softA[i] + o.softB[i]).toFloat()),
    PAVLEX_ROW("a - b", float, static_cast<float>(o.hardA[i] - o.hardB[i]),
               (o.softA[i] - o.softB[i]).toFloat()),
    PAVLEX_ROW("a * b", float, static_cast<float>(o.hardA[i] * o.hardB[i]),
               (o.softA[i] * o.softB[i]).toFloat()),
    PAVLEX_ROW("a / b", float, static_cast<float>(o.hardA[i] / o.hardB[i]),
               (o.softA[i] / o.softB[i]).toFloat()),
    PAVLEX_ROW("sqrt |a|", float,
               static_cast<float>(std::sqrt(std::fabs(o.hardA[i]))),
               (o.softA[i] < 0 ? -o.softA[i] : o.softA[i])
                   .squareRoot()
                   .toFloat()),
    PAVLEX_ROW("double(a)", double, static_cast<double>(o.hardA[i]),
               o.softA[i].toDouble()),
    PAVLEX_ROW("x * y + s to single", float,
               static_cast<float>(static_cast<long double>(o.x[i]) * o.y[i] +
                                  o.s[i]),
               SoftwareExtended::roundedProductPlus(o.x[i], o.y[i], o.s[i])),
    PAVLEX_ROW("x * y + s, by the operations", float,
               static_cast<float>(static_cast<long double>(o.x[i]) * o.y[i] +
                                  o.s[i]),
               (SoftwareExtended(o.x[i]) * o.y[i] + o.s[i]).toFloat()),
    // A fitted value: four values times their coefficients, and the
    // intercept; and the same with products far apart, which the software
    // type adds one by one.
    PAVLEX_ROW("a fitted value (5 products)", float,
               static_cast<float>(static_cast<long double>(o.x[i]) * 0.8f +
                                  static_cast<long double>(o.y[i]) * -1.7f +
                                  static_cast<long double>(o.y[i]) * 0.02f +
                                  static_cast<long double>(o.x[i]) * 6.0f +
                                  3.5f),
               (SoftwareExtended::sumOfProducts(
                    {o.x[i], o.y[i], o.y[i], o.x[i], 3.5f},
                    {0.8f, -1.7f, 0.02f, 6.0f, 1.0f}))
                   .toFloat()),
    PAVLEX_ROW("5 products far apart", float,
               static_cast<float>(static_cast<long double>(o.x[i]) * o.y[i] +
                                  static_cast<long double>(o.y[i]) * o.s[i] +
                                  static_cast<long double>(o.s[i]) * o.x[i] +
                                  static_cast<long double>(o.x[i]) * o.x[i] +
                                  o.y[i]),
               (SoftwareExtended::sumOfProducts(
                    {o.x[i], o.y[i], o.s[i], o.x[i], o.y[i]},
                    {o.y[i], o.s[i], o.x[i], o.x[i], 1.0f}))
                   .toFloat()),
    PAVLEX_ROW("digits / 1000 to single", float,
               static_cast<float>(static_cast<double>(
                   static_cast<long double>(o.digits[i]) / 1000)),
               SoftwareExtended::quotientThroughDouble(
                   o.digits[i], SoftwareExtended(1000))),
};
// clang-format on

}  // namespace

int main(int argc, char** argv) {
  pavlex::setX87ControlWord();
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 31;
  const Operands operands = makeOperands();
  std::printf("%-30s %9s %9s %7s\n", "operation (ns)", "x87", "software",
              "ratio");
  for (const Row& row : kRows) {
    std::vector<double> x87;
    std::vector<double> software;
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
      x87.push_back(row.x87(operands));
      software.push_back(row.software(operands));
      ratios.push_back(software.back() / x87.back());
    }
    const auto median = [](std::vector<double> values) {
      std::nth_element(values.begin(), values.begin() + values.size() / 2,
                       values.end());
      return values[values.size() / 2];
    };
    std::printf("%-30s %9.2f %9.2f %7.2f\n", row.name, median(x87),
                median(software), median(ratios));
  }
  return 0;
}
#endif
