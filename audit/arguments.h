// The command line of pavlex-audit:
// [--json] [--plot FILE] [--shifted FILE] DATAFILE K [N],
// or --help (-h) or --version.
#ifndef PAVLEX_AUDIT_ARGUMENTS_H_
#define PAVLEX_AUDIT_ARGUMENTS_H_

#include <optional>
#include <string>

namespace pavlex::audit {

struct Arguments {
  bool help = false;
  bool version = false;
  bool json = false;
  std::optional<std::string> plot;     // the picture's file
  std::optional<std::string> shifted;  // the file of the shifted data
  std::string file;
  int k = 0;
  int rows = 0;  // 0: as many whole rows as the file holds
};

struct ParsedArguments {
  Arguments arguments;
  // Empty when the command line is right; else the arguments hold only
  // json, set when --json stands among the options all the same.
  std::string error;
};

ParsedArguments parseArguments(int count, const char* const* arguments);

// The usage in one line, the full text of --help, and the version.
extern const char* const kUsageLine;
std::string helpText();
std::string versionText();

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_ARGUMENTS_H_
