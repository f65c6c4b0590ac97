// PAVLEX: multiple linear regression with two, three or four independent
// variables, at the console.
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/program_options.h"
#include "app/run_program.h"
#include "numeric/x87_control_word.h"

#if defined(_WIN32)
#include "textio/windows_platform.h"
#else
#include "textio/posix_platform.h"
#endif

namespace {

// The system's side of a run: the console's streams, the files and the
// command line, and what the process needs before anything is opened.
#if defined(_WIN32)

using Source = pavlex::HandleSource;
using Sink = pavlex::HandleSink;
using NativeFileSystem = pavlex::WindowsFileSystem;

Source standardInput() {
  return Source(pavlex::standardHandle(pavlex::StandardStream::kInput));
}
Sink standardOutput() {
  return Sink(pavlex::standardHandle(pavlex::StandardStream::kOutput));
}
Sink standardError() {
  return Sink(pavlex::standardHandle(pavlex::StandardStream::kError));
}

// The console is one device when both handles are the console.
bool inputIsTerminal() {
  return pavlex::isConsole(
      pavlex::standardHandle(pavlex::StandardStream::kInput));
}
bool outputIsTerminal() {
  return pavlex::isConsole(
      pavlex::standardHandle(pavlex::StandardStream::kOutput));
}

// Before anything is opened: a file must never become a console stream.
bool prepareProcess() {
  pavlex::suppressSystemErrorDialogs();
  return pavlex::fillClosedStandardHandles();
}

// The arguments in UTF-8, as names are kept; the C runtime's argv would be
// in the ANSI code page, with its wildcards expanded.
std::vector<std::string> programArguments(int argc, char** argv) {
  std::vector<std::string> arguments;
  if (pavlex::commandLineArguments(&arguments)) return arguments;
  return std::vector<std::string>(argv + 1, argv + argc);
}

#else

using Source = pavlex::FdSource;
using Sink = pavlex::FdSink;
using NativeFileSystem = pavlex::PosixFileSystem;

Source standardInput() { return Source(0); }
Sink standardOutput() { return Sink(1); }
Sink standardError() { return Sink(2); }

bool inputIsTerminal() { return pavlex::isTerminal(0); }
bool outputIsTerminal() { return pavlex::isTerminal(1); }

// Before anything is opened: a file must never become a console stream.
bool prepareProcess() {
  if (!pavlex::fillClosedStandardStreams()) return false;
  pavlex::ignoreWriteSignals();
  return true;
}

std::vector<std::string> programArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

#endif

// The usage text or the version on standard output; 1 when it could not
// be written, as a shell user expects of a failed command.
int writeInformation(std::string_view text) {
  Sink output = standardOutput();
  const long written = output.write(text.data(), text.size());
  if (written >= 0) return 0;
  Sink diagnostics = standardError();
  const std::string_view prefix = "pavlex: cannot write to standard output: ";
  const char* reason = std::strerror(static_cast<int>(-written));
  diagnostics.write(prefix.data(), prefix.size());
  diagnostics.write(reason, std::strlen(reason));
  diagnostics.write("\n", 1);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  pavlex::setX87ControlWord();
  // The names live as long as the session, which keeps pointers to them.
  static const std::vector<std::string> arguments =
      programArguments(argc, argv);
  static std::vector<const char*> names;
  for (const std::string& argument : arguments) {
    names.push_back(argument.c_str());
  }

  // The usage text and the version are plain output: nothing is opened
  // for them.
  const pavlex::ProgramOptions options = pavlex::readProgramOptions(
      static_cast<int>(names.size()), names.data());
  switch (options.request) {
    case pavlex::ProgramOptions::Request::kUsage:
      return writeInformation(pavlex::usageText());
    case pavlex::ProgramOptions::Request::kVersion:
      return writeInformation(pavlex::versionText());
    case pavlex::ProgramOptions::Request::kSession:
      break;
  }
  // Without a filler for a closed stream, no run is safe (its message
  // could land in a file), and there is nowhere to say so.
  if (!prepareProcess()) return 1;
  Source input = standardInput();
  Sink output = standardOutput();
  Sink error = standardError();
  NativeFileSystem files;
  const bool terminalInput = inputIsTerminal();
  const pavlex::ConsoleStreams streams{input, output, error, terminalInput,
                                       terminalInput && outputIsTerminal()};
  // The storage of the whole run; static, as its tables are too large for
  // the stack.
  static pavlex::Session session(streams, files, options.nameCount,
                                 options.names);
  return pavlex::runProgram(session);
}
