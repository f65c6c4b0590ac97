// Feeds arbitrary bytes as a data file to the list-directed reader: rows of
// three to five reals (the first byte chooses) until the data ends or a
// stop.
#include <cstdint>
#include <string>

#include "tests/support/memory_console.h"
#include "tests/support/memory_platform.h"
#include "textio/file_unit.h"
#include "textio/list_input.h"
#include "textio/stop.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace pavlex;
  if (size == 0) return 0;
  const int values = 3 + data[0] % 3;
  MemoryFileSystem files;
  files.setFile("data",
                std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  UnitRig rig(files);
  FileUnit& unit = rig.unit;
  float row[5] = {};
  ListVariable variables[5];
  for (int i = 0; i < values; ++i) variables[i] = ListVariable::real(row[i]);
  // The harness stands where the program's entry point would: a stop ends
  // the run, and every read either takes a line or stops.
  try {
    unit.openNamed("data");
    for (;;) readListValues(unit.listSource(), unit.name(), variables, values);
  } catch (const Stop&) {
  }
  unit.closeQuietly();
  return 0;
}
