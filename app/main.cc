// PAVLEX: multiple linear regression with two, three or four independent
// variables, at the console.
#include <cstring>
#include <string_view>

#include "app/program_options.h"
#include "app/run_program.h"
#include "textio/posix_platform.h"

namespace {

// The usage text or the version on standard output; 1 when it could not
// be written, as a shell user expects of a failed command.
int writeInformation(std::string_view text) {
  pavlex::FdSink output(1);
  const long written = output.write(text.data(), text.size());
  if (written >= 0) return 0;
  pavlex::FdSink diagnostics(2);
  const std::string_view prefix = "pavlex: cannot write to standard output: ";
  const char* reason = std::strerror(static_cast<int>(-written));
  diagnostics.write(prefix.data(), prefix.size());
  diagnostics.write(reason, std::strlen(reason));
  diagnostics.write("\n", 1);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // The usage text and the version are plain output: nothing is opened
  // for them.
  const pavlex::ProgramOptions options =
      pavlex::readProgramOptions(argc - 1, argv + 1);
  switch (options.request) {
    case pavlex::ProgramOptions::Request::kUsage:
      return writeInformation(pavlex::usageText());
    case pavlex::ProgramOptions::Request::kVersion:
      return writeInformation(pavlex::versionText());
    case pavlex::ProgramOptions::Request::kSession:
      break;
  }
  // Before anything is opened: a file must never become a console stream.
  // Without a filler for a closed one, no run is safe (its message could
  // land in a file), and there is nowhere to say so.
  if (!pavlex::fillClosedStandardStreams()) return 1;
  pavlex::ignoreWriteSignals();
  pavlex::FdSource input(0);
  pavlex::FdSink output(1);
  pavlex::FdSink error(2);
  pavlex::PosixFileSystem files;
  const bool inputIsTerminal = pavlex::isTerminal(0);
  const pavlex::ConsoleStreams streams{input, output, error, inputIsTerminal,
                                       inputIsTerminal && pavlex::isTerminal(1)};
  // The storage of the whole run; static, as its tables are too large for
  // the stack.
  static pavlex::Session session(streams, files, options.nameCount,
                                 options.names);
  return pavlex::runProgram(session);
}
