// The program's own arithmetic and list input on batches of inputs, printed
// as bit patterns for differential_check.py, which compares them with the
// exact references.
//
//   differential_driver regression   stdin: "set ID K N", then N lines of
//                                    five hex bit patterns (x1 y x2 x3 x4)
//   differential_driver read         stdin: "case ID K N LENGTH", a line
//                                    end, then LENGTH bytes of a data file
#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>

#include "numeric/x87_control_word.h"
#include "regression/data_table.h"
#include "regression/fitted_values.h"
#include "regression/regression.h"
#include "tests/support/memory_console.h"
#include "tests/support/memory_platform.h"
#include "textio/file_unit.h"
#include "textio/list_input.h"
#include "textio/stop.h"

namespace pavlex {
namespace {

std::uint32_t bitsOf(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

float floatOf(std::uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

const char* kindName(StopKind kind) {
  switch (kind) {
    case StopKind::kArithmetic: return "arithmetic";
    case StopKind::kMath: return "math";
    case StopKind::kInputOutput: break;
  }
  return "io";
}

DataTable table;  // too large for the stack

void printResults(const RegressionResults& results, std::int32_t n) {
  std::printf("b");
  for (int j = 0; j <= results.k; ++j)
    std::printf(" %08X", bitsOf(results.b[j]));
  std::printf("\nt");
  for (int j = 1; j <= results.k; ++j)
    std::printf(" %08X", bitsOf(results.t[j]));
  std::printf("\nR %08X\nadj %08X\nF %08X\n", bitsOf(results.multipleR),
              bitsOf(results.adjustedRSquared), bitsOf(results.fValue));
  std::printf("r2 %08X\nsd %08X\n", bitsOf(rSquared(results)),
              bitsOf(residualSd(results)));
  for (std::int32_t i = 1; i <= n; ++i) {
    const FittedRow row = fitRow(results, table, i);
    std::printf("row %d %08X %08X\n", i, bitsOf(row.yFit), bitsOf(row.yRes));
  }
}

int runRegressions() {
  std::string word, id;
  int k = 0;
  std::int32_t n = 0;
  while (std::cin >> word >> id >> k >> n) {
    for (std::int32_t i = 1; i <= n; ++i) {
      for (int c = 0; c < kColumnCount; ++c) {
        std::uint32_t bits = 0;
        std::cin >> std::hex >> bits >> std::dec;
        table.at(static_cast<Column>(c), i) = floatOf(bits);
      }
    }
    std::printf("set %s\n", id.c_str());
    RegressionResults results;
    int messages = 0;
    try {
      runRegression(k, table, n, results);
      // The message of a zero determinant, then its stop.
      if (results.zeroDeterminant) {
        ++messages;
        results.zeroDeterminant->raise();
      }
      std::printf("messages %d\n", messages);
      printResults(results, n);
    } catch (const Stop& stop) {
      std::printf("messages %d\nstop %s %d\n", messages, kindName(stop.kind()),
                  stop.code());
    }
  }
  return 0;
}

// Reads n rows of k + 1 reals from `bytes` as the data file "data".
void readDataFile(const std::string& bytes, int k, std::int32_t n) {
  MemoryFileSystem files;
  files.setFile("data", bytes);
  UnitRig rig(files);
  FileUnit& unit = rig.unit;
  std::int32_t row = 1;
  try {
    unit.openNamed("data");
    for (; row <= n; ++row) {
      float values[kColumnCount] = {};
      ListVariable variables[kColumnCount];
      for (int c = 0; c <= k; ++c) variables[c] = ListVariable::real(values[c]);
      readListValues(unit.listSource(), unit.name(), variables, k + 1);
      std::printf("row");
      for (int c = 0; c <= k; ++c) std::printf(" %08X", bitsOf(values[c]));
      std::printf("\n");
    }
    unit.closeUnit();
  } catch (const Stop& stop) {
    std::printf("stop F%d row %d\n", 6000 + stop.code(), row);
  }
}

int readDataFiles() {
  std::string header;
  while (std::getline(std::cin, header)) {
    char id[128];
    int k = 0;
    std::int32_t n = 0;
    long length = 0;
    if (std::sscanf(header.c_str(), "case %127s %d %d %ld", id, &k, &n,
                    &length) != 4) {
      return 2;
    }
    std::string bytes(static_cast<std::size_t>(length), '\0');
    std::cin.read(&bytes[0], length);
    std::printf("case %s\n", id);
    readDataFile(bytes, k, n);
  }
  return 0;
}

}  // namespace
}  // namespace pavlex

int main(int argc, char** argv) {
  pavlex::setX87ControlWord();
#if defined(_WIN32)
  // The data files' bytes as they are: no CR LF translation, no Ctrl-Z as
  // the end.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "regression") return pavlex::runRegressions();
  if (mode == "read") return pavlex::readDataFiles();
  std::fprintf(stderr, "usage: differential_driver regression|read < input\n");
  return 2;
}
