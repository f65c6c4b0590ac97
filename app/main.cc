// PAVLEX: multiple linear regression with two, three or four independent
// variables, at the console.
#include <string>
#include <string_view>
#include <vector>

#include "app/program_options.h"
#include "app/run_program.h"
#include "numeric/x87_control_word.h"
#include "platform/native_platform.h"

namespace {

// The usage text or the version on standard output; 1 when it could not
// be written, as a shell user expects of a failed command.
int writeInformation(std::string_view text) {
  pavlex::ByteSink& output = pavlex::native::standardOutput();
  const pavlex::FileStatus written = output.write(text.data(), text.size());
  if (written.ok()) return 0;
  const std::string message =
      "pavlex: cannot write to standard output: " + written.message() + "\n";
  pavlex::native::standardError().write(message.data(), message.size());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  pavlex::setX87ControlWord();
  // The names live as long as the session, which keeps pointers to them.
  static const std::vector<std::string> arguments =
      pavlex::native::programArguments(argc, argv);
  static std::vector<const char*> names;
  for (const std::string& argument : arguments) {
    names.push_back(argument.c_str());
  }

  // The usage text and the version are plain output: nothing is opened
  // for them.
  const pavlex::ProgramOptions options =
      pavlex::readProgramOptions(static_cast<int>(names.size()), names.data());
  switch (options.request) {
    case pavlex::ProgramOptions::Request::kUsage:
      return writeInformation(pavlex::usageText());
    case pavlex::ProgramOptions::Request::kVersion:
      return writeInformation(pavlex::versionText());
    case pavlex::ProgramOptions::Request::kSession: break;
  }
  // Without a filler for a closed stream, no run is safe (its message
  // could land in a file), and there is nowhere to say so.
  if (!pavlex::native::prepareProcess()) return 1;
  const bool terminalInput = pavlex::native::inputIsTerminal();
  const pavlex::ConsoleStreams streams{
      pavlex::native::standardInput(), pavlex::native::standardOutput(),
      pavlex::native::standardError(), terminalInput,
      terminalInput && pavlex::native::outputIsTerminal()};
  // The storage of the whole run; static, as its tables are too large for
  // the stack.
  static pavlex::Session session(streams, pavlex::native::fileSystem(),
                                 options.nameCount, options.names);
  return pavlex::runProgram(session);
}
