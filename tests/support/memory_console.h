// The console and unit 13 as the tests, the fuzz targets and the
// differential driver set them up: standard input from a string, standard
// output and error collected in memory, neither a terminal, so that the
// console is two devices, as with pipes.
#ifndef PAVLEX_TESTS_SUPPORT_MEMORY_CONSOLE_H_
#define PAVLEX_TESTS_SUPPORT_MEMORY_CONSOLE_H_

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/byte_streams.h"
#include "platform/file_system.h"
#include "tests/support/memory_platform.h"
#include "textio/command_line.h"
#include "textio/console.h"
#include "textio/file_unit.h"

namespace pavlex {

// The console's three streams in memory: `typed` is handed out in pieces
// of at most `piece` bytes. streams() gives them to a Console or a
// Session, which keep references to them.
struct MemoryStreams {
  explicit MemoryStreams(std::string typed = "", std::size_t piece = 4096)
      : input(std::move(typed), piece) {}
  MemoryStreams(const MemoryStreams&) = delete;
  MemoryStreams& operator=(const MemoryStreams&) = delete;

  ConsoleStreams streams() {
    return ConsoleStreams{input, output, error, false, false};
  }

  MemorySource input;
  MemorySink output;
  MemorySink error;
};

// A console over its own MemoryStreams.
struct MemoryConsole : MemoryStreams {
  explicit MemoryConsole(std::string typed = "")
      : MemoryStreams(std::move(typed)), console(streams()) {}

  Console console;
};

// Unit 13 over a file system, with a MemoryConsole (whose input answers the
// question for a blank file name) and a command line of `args`, which stand
// in for blank names first.
struct UnitRig : MemoryConsole {
  explicit UnitRig(FileSystem& files, std::string typed = "",
                   std::vector<const char*> args = {})
      : MemoryConsole(std::move(typed)),
        arguments(std::move(args)),
        commandLine(static_cast<int>(arguments.size()), arguments.data()),
        unit(files, console, commandLine) {}

  std::vector<const char*> arguments;  // the command line points into them
  CommandLine commandLine;
  FileUnit unit;
};

}  // namespace pavlex

#endif  // PAVLEX_TESTS_SUPPORT_MEMORY_CONSOLE_H_
