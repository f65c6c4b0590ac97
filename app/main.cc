// PAVLEX: multiple linear regression with two, three or four independent
// variables, at the console.
#include "app/run_program.h"
#include "textio/posix_platform.h"

int main(int argc, char** argv) {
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
  static pavlex::Session session(streams, files, argc - 1, argv + 1);
  return pavlex::runProgram(session);
}
