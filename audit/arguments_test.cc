/*
 * Checks parseArguments from the outside: right command lines by the fields they fill, wrong ones
 * by their exact message. Further tests pin down how --plot and --shifted take their FILE, what
 * survives an error, and how --help and --version cut the parse short. A changed message in the
 * parser has to be changed here too.
 */
#include "audit/arguments.h"

#include <gtest/gtest.h>

#include <vector>

namespace pavlex::audit {
namespace {

// Lets a test write the arguments as a braced list; an empty list gives count 0, and then no
// pointer is read.
ParsedArguments parse(const std::vector<const char*>& arguments) {
  return parseArguments(static_cast<int>(arguments.size()), arguments.data());
}

// Options may stand before or after the operands, and rows is 0 where N is left out. After "--" a
// name that starts with a dash is an operand.
TEST(Arguments, RightCommandLines) {
  struct Case {
    std::vector<const char*> arguments;
    bool json;
    const char* file;
    int k;
    int rows;
  };
  const Case cases[] = {
      {{"fuel.dat", "2"}, false, "fuel.dat", 2, 0},
      {{"--json", "fuel.dat", "3"}, true, "fuel.dat", 3, 0},
      {{"fuel.dat", "4", "9000", "--json"}, true, "fuel.dat", 4, 9000},
      {{"fuel.dat", "2", "6"}, false, "fuel.dat", 2, 6},
      {{"--", "-odd name", "2"}, false, "-odd name", 2, 0},
  };
  for (const Case& c : cases) {
    const ParsedArguments parsed = parse(c.arguments);
    EXPECT_EQ(parsed.error, "") << c.file;
    EXPECT_EQ(parsed.arguments.json, c.json) << c.file;
    EXPECT_EQ(parsed.arguments.file, c.file);
    EXPECT_EQ(parsed.arguments.k, c.k) << c.file;
    EXPECT_EQ(parsed.arguments.rows, c.rows) << c.file;
  }
}

TEST(Arguments, WrongCommandLines) {
  struct Case {
    std::vector<const char*> arguments;
    const char* error;
  };
  // K is tried just outside both ends, with 1 and 5, and so is N, with 5 and 9001. The number of
  // eleven digits is refused by its length, before it could overflow. An empty FILE for --plot
  // counts as given and fails only at the extension.
  const Case cases[] = {
      {{}, "DATAFILE and K are needed"},
      {{"fuel.dat"}, "DATAFILE and K are needed"},
      {{"fuel.dat", "2", "30", "4"}, "too many arguments"},
      {{"fuel.dat", "1"}, "K must be 2, 3 or 4, not '1'"},
      {{"fuel.dat", "5"}, "K must be 2, 3 or 4, not '5'"},
      {{"fuel.dat", "two"}, "K must be 2, 3 or 4, not 'two'"},
      {{"fuel.dat", "2", "5"},
       "N must be a whole number from 6 to 9000, not '5'"},
      {{"fuel.dat", "2", "9001"},
       "N must be a whole number from 6 to 9000, not '9001'"},
      {{"fuel.dat", "2", "30.5"},
       "N must be a whole number from 6 to 9000, not '30.5'"},
      {{"fuel.dat", "2", "99999999999"},
       "N must be a whole number from 6 to 9000, not '99999999999'"},
      {{"fuel.dat", "2", "+30"},
       "N must be a whole number from 6 to 9000, not '+30'"},
      {{" ", "2"}, "DATAFILE is blank"},
      {{"--csv", "fuel.dat", "2"}, "unknown option '--csv'"},
      {{"fuel.dat", "2", "--plot"}, "--plot needs a FILE"},
      {{"--plot", "a.png", "--plot", "b.png", "fuel.dat", "2"},
       "--plot is given twice"},
      {{"--plot", "fit.jpg", "fuel.dat", "2"},
       "the FILE of --plot must end in .png, .svg or .pdf, not 'fit.jpg'"},
      {{"--plot", "", "fuel.dat", "2"},
       "the FILE of --plot must end in .png, .svg or .pdf, not ''"},
      {{"fuel.dat", "2", "--shifted"}, "--shifted needs a FILE"},
      {{"--shifted", "a.dat", "--shifted", "b.dat", "fuel.dat", "2"},
       "--shifted is given twice"},
  };
  // The expected text is compared by content, and a failure shows both messages, so the row needs
  // no further label.
  for (const Case& c : cases) EXPECT_EQ(parse(c.arguments).error, c.error);
}

// "-fit.svg" would be an unknown option if it stood alone; straight after --plot it is the FILE.
// The --json behind the operands shows that the walk goes on correctly afterwards.
TEST(Arguments, PlotTakesTheNextArgumentAsItsFile) {
  const ParsedArguments parsed =
      parse({"--plot", "-fit.svg", "fuel.dat", "2", "--json"});
  EXPECT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.arguments.plot, "-fit.svg");
  EXPECT_TRUE(parsed.arguments.json);
  EXPECT_EQ(parsed.arguments.file, "fuel.dat");
  // Without the option the optional is empty, which differs from an empty file name.
  EXPECT_FALSE(parse({"fuel.dat", "2"}).arguments.plot);
}

TEST(Arguments, ShiftedTakesTheNextArgumentAsItsFile) {
  const ParsedArguments parsed =
      parse({"--shifted", "--json", "fuel.dat", "2", "--plot", "fit.png"});
  EXPECT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.arguments.shifted, "--json");
  // The word was used up as the FILE of --shifted, so it must not also switch on the JSON output.
  EXPECT_FALSE(parsed.arguments.json);
  EXPECT_EQ(parsed.arguments.plot, "fit.png");
}

// A wrong command line still says whether --json asked for an object, and
// nothing else.
TEST(Arguments, AWrongCommandLineKeepsOnlyJson) {
  // In the fourth row --json is the FILE of --plot, and in the fifth it follows "--", so neither
  // asks for an object. The second row finds it behind a wrong N.
  const struct {
    std::vector<const char*> arguments;
    bool json;
  } cases[] = {
      {{"--json", "fuel.dat", "5"}, true},
      {{"fuel.dat", "2", "5", "--json"}, true},
      {{"--json"}, true},
      {{"--plot", "--json", "fuel.dat"}, false},
      {{"--", "--json", "2", "x"}, false},
      {{"fuel.dat", "5"}, false},
  };
  for (const auto& c : cases) {
    const ParsedArguments parsed = parse(c.arguments);
    // Makes sure that the row really is wrong; otherwise the checks below would say nothing about
    // errors.
    EXPECT_NE(parsed.error, "");
    EXPECT_EQ(parsed.arguments.json, c.json) << parsed.error;
    // The file name had been read before K was refused in "fuel.dat 5", yet it must not reach the
    // caller.
    EXPECT_EQ(parsed.arguments.file, "");
    EXPECT_FALSE(parsed.arguments.plot);
  }
}

TEST(Arguments, HelpAndVersionWinOverEverythingElse) {
  EXPECT_TRUE(parse({"--help"}).arguments.help);
  EXPECT_TRUE(parse({"-h"}).arguments.help);
  // 9 is no valid K, but --help returns before K is looked at.
  const ParsedArguments parsed = parse({"fuel.dat", "9", "--help"});
  EXPECT_TRUE(parsed.arguments.help);
  EXPECT_EQ(parsed.error, "");
  // rfind with position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(helpText().rfind(kUsageLine, 0), 0u);
  EXPECT_NE(helpText().find("man -l doc/pavlex-audit.1"), std::string::npos);
  // Here too an operand is missing, and --version returns before the operands are counted.
  const ParsedArguments version = parse({"--json", "fuel.dat", "--version"});
  EXPECT_TRUE(version.arguments.version);
  EXPECT_EQ(version.error, "");
  EXPECT_EQ(versionText().rfind("pavlex-audit (PAVLEX) ", 0), 0u);
  // After "--" they are operands.
  EXPECT_EQ(parse({"--", "--version", "2"}).arguments.file, "--version");
}

}  // namespace
}  // namespace pavlex::audit
