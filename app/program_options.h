// What the command line asks for. The program's own dialog reads its
// arguments only as stand-ins for data file names left blank; the usage
// text and the version are the two exceptions, and only when the option is
// the whole command line.
#ifndef PAVLEX_APP_PROGRAM_OPTIONS_H_
#define PAVLEX_APP_PROGRAM_OPTIONS_H_

#include <string_view>

namespace pavlex {

struct ProgramOptions {
  enum class Request { kSession, kUsage, kVersion };
  Request request = Request::kSession;
  // The arguments that stand in for blank file names, in order.
  int nameCount = 0;
  const char* const* names = nullptr;
};

// `arguments` are the count arguments after the program's name. "--help"
// or "-h" alone asks for the usage text, "--version" alone for the
// version; a leading "--" is dropped, so that every argument after it is a
// name whatever it looks like. Anything else is a session.
ProgramOptions readProgramOptions(int count, const char* const* arguments);

// The text written for kUsage and kVersion, with Unix line ends: these are
// not records of the dialog.
std::string_view usageText();
std::string_view versionText();

}  // namespace pavlex

#endif  // PAVLEX_APP_PROGRAM_OPTIONS_H_
