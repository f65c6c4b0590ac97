// Every stop of the program's stop table as the program writes it, for
// check_stop_table.py: one line per stop, its exit status and the bytes of
// its message in hexadecimal. An input/output stop is shown as a READ of
// the console, READ(CON).
#include <cstdio>
#include <string>

#include "numeric/stop.h"
#include "textio/stop.h"

namespace pavlex {
namespace {

Stop stopOf(const StopTableEntry& entry) {
  switch (entry.kind) {
    case StopKind::kArithmetic:
      return Stop::arithmetic(static_cast<ArithmeticFault>(entry.code));
    case StopKind::kMath: return Stop::math(static_cast<MathFault>(entry.code));
    case StopKind::kInputOutput: break;
  }
  return Stop::inputOutput(entry.code, Statement::kRead, "CON");
}

}  // namespace
}  // namespace pavlex

int main() {
  using namespace pavlex;
  for (const StopTableEntry& entry : kStopTable) {
    const Stop stop = stopOf(entry);
    std::printf("%d ", stopExitStatus(stop));
    for (const char byte : stopMessage(stop)) {
      std::printf("%02x", static_cast<unsigned char>(byte));
    }
    std::printf("\n");
  }
  return 0;
}
