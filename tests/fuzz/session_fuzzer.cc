// Feeds arbitrary bytes as the console to a whole run of the program, with
// an in-memory file system holding a data file for each k: the menu, the
// dialog, the regression and every stop are exercised together.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/run_program.h"
#include "dialog/session.h"
#include "tests/support/memory_console.h"
#include "tests/support/memory_platform.h"

namespace {

// Twelve rows of five columns: enough for k = 2, 3 and 4.
constexpr const char* kData =
    " 1.32  6.3  62 14 0.2\n 1.60  7.6  87 12 0.4\n 0.98  6.6 103 15 0.1\n"
    " 2.10  9.1 140 11 0.9\n 1.75  8.0  95 13 0.5\n 1.20  6.0  70 16 0.3\n"
    " 1.45  7.1  80 12 0.6\n 1.90  8.7 120 10 0.8\n 1.05  5.9  66 17 0.2\n"
    " 2.20  9.6 155  9 0.7\n 1.55  7.3  90 14 0.4\n 1.35  6.8  75 15 0.5\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace pavlex;
  MemoryStreams console(std::string(reinterpret_cast<const char*>(data), size));
  MemoryFileSystem files;
  files.setFile("d", kData);
  files.setFile("ro", kData);
  files.setReadOnly("ro");
  files.setMissingDirectory("nodir");
  files.setCapacity(64 * 1024);
  const char* const arguments[] = {"d", "ro"};
  auto session =
      std::make_unique<Session>(console.streams(), files, 2, arguments);
  const int status = runProgram(*session);
  // Every end of the run has one of the program's exit statuses.
  switch (status) {
    case 0:
    case 1:
    case 129:
    case 131:
    case 132: break;
    default: std::abort();
  }
  return 0;
}
