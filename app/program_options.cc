/*
 * Sorts the command line into a request for the usage text, a request for the version, or a
 * session with its names. The names are not copied: the result points into the caller's array,
 * which must therefore outlive it. The two texts are fixed strings handed back as views, and
 * nothing here writes them or reports an error.
 */
#include "app/program_options.h"

#include <cstring>

namespace pavlex {
namespace {

bool is(const char* argument, const char* option) {
  return std::strcmp(argument, option) == 0;
}

}  // namespace

ProgramOptions readProgramOptions(int count, const char* const* arguments) {
  ProgramOptions options;
  // The count is tested first, so arguments[0] is not read when there are none. With "--help
  // fuel.dat" the count is 2, both option tests fail and the two words stay names.
  if (count == 1 && (is(arguments[0], "--help") || is(arguments[0], "-h"))) {
    options.request = ProgramOptions::Request::kUsage;
    return options;
  }
  if (count == 1 && is(arguments[0], "--version")) {
    options.request = ProgramOptions::Request::kVersion;
    return options;
  }
  // One leading "--" goes and no more: "-- --" falls from a count of 2 to 1, and the second one is
  // left as a name.
  if (count > 0 && is(arguments[0], "--")) {
    --count;
    ++arguments;
  }
  options.nameCount = count;
  options.names = arguments;
  return options;
}

std::string_view usageText() {
  return "Usage: pavlex [--] [DATAFILE...]\n"
         "       pavlex --help | --version\n"
         "\n"
         "Fits the multiple linear regression y = b0 + b1*x1 + ... + bk*xk\n"
         "with k = 2, 3 or 4 independent variables by least squares, in\n"
         "single precision, in a dialog at the console.\n"
         "\n"
         "A session: choose 1 at the menu; give the name of the data file,\n"
         "the number of rows (6 to 9000) and k; then the name of a residual\n"
         "file for the fitted values and residuals (ENTER for none). The\n"
         "report follows; answer 1 to go back to the menu or 2 to leave.\n"
         "\n"
         "The data file is plain text, one row per line: x1 y x2 [x3 [x4]],\n"
         "the values separated by blanks, tabs or commas. A name that no\n"
         "file has creates an empty file, and the run then stops with\n"
         "\"end of file encountered\".\n"
         "\n"
         "Arguments stand in for data file names left blank: each data file\n"
         "name answered with ENTER alone takes the next argument. Put --\n"
         "first to pass names that start with a dash.\n"
         "\n"
         "The manual: man pavlex, or before installing man -l doc/pavlex.1\n";
}

std::string_view versionText() { return "PAVLEX 1.0\n"; }

}  // namespace pavlex
