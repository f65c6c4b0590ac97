/*
 * Runs a table of command lines through readProgramOptions and compares the request and the
 * remaining names with those expected. The rows cover an option alone, an option beside other
 * arguments, and a leading "--", which is dropped only once.
 */
#include "app/program_options.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace pavlex {
namespace {

using Request = ProgramOptions::Request;

struct Case {
  std::vector<const char*> arguments;
  Request request;
  std::vector<std::string> names;
};

TEST(ProgramOptionsTest, OptionsOnlyAsTheWholeCommandLine) {
  // For "--", "--" the first is dropped and the second stays as a name, so one name is expected.
  const Case cases[] = {
      {{}, Request::kSession, {}},
      {{"fuel.dat"}, Request::kSession, {"fuel.dat"}},
      {{"--help"}, Request::kUsage, {}},
      {{"-h"}, Request::kUsage, {}},
      {{"--version"}, Request::kVersion, {}},
      // With anything beside it an option is a file name like any other.
      {{"--help", "fuel.dat"}, Request::kSession, {"--help", "fuel.dat"}},
      {{"fuel.dat", "--version"}, Request::kSession, {"fuel.dat", "--version"}},
      // A leading -- keeps the names after it names.
      {{"--", "--help"}, Request::kSession, {"--help"}},
      {{"--"}, Request::kSession, {}},
      {{"--", "--"}, Request::kSession, {"--"}},
      {{"fuel.dat", "--"}, Request::kSession, {"fuel.dat", "--"}},
  };
  for (const Case& c : cases) {
    const ProgramOptions options = readProgramOptions(
        static_cast<int>(c.arguments.size()), c.arguments.data());
    // With nameCount 0 both ends of the range are the same pointer, so even a null one gives an
    // empty vector.
    std::vector<std::string> names(options.names,
                                   options.names + options.nameCount);
    // The joined command line tells which row failed.
    std::string line;
    for (const char* argument : c.arguments)
      line += std::string(argument) + " ";
    EXPECT_EQ(options.request, c.request) << line;
    EXPECT_EQ(names, c.names) << line;
  }
}
}  // namespace
}  // namespace pavlex
