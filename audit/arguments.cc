/*
 * Turns the audit's command line into an Arguments value or one error text, and holds the usage,
 * help and version texts. parseArguments calls parsed, which walks the arguments once to part
 * options from operands, then checks the number of operands, the file, K, N and last the picture's
 * extension. The first mistake found ends the parse with its message; parseArguments then throws
 * away what was gathered and looks for --json afresh.
 */
#include "audit/arguments.h"

#include <vector>

#include "audit/exact/stored_data.h"
#include "audit/plot/target.h"

namespace pavlex::audit {

// The extern declaration in the header gives this constant external linkage; a const at namespace
// scope would otherwise be local to its file.
const char* const kUsageLine =
    "usage: pavlex-audit [--json] [--plot FILE] [--shifted FILE] DATAFILE K "
    "[N]";

#ifndef PAVLEX_VERSION
#error "the build gives PAVLEX_VERSION, the project's version"
#endif

namespace {

// A whole number of at most six decimal digits, else -1.
int smallNumber(const std::string& text) {
  // Six digits keep the sum at 999999 or less, so it cannot overflow an int; the length is judged
  // before any digit is read. Leading zeros count: "000006" is 6, "0000006" is refused.
  if (text.empty() || text.size() > 6) return -1;
  int value = 0;
  for (const char c : text) {
    // Signs, spaces and decimal points are refused too: "+30" and "30.5" both give -1.
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

bool blank(const std::string& text) {
  // True for an empty text as well, as nothing is found there either.
  return text.find_first_not_of(" \t") == std::string::npos;
}

std::string quoted(const std::string& text) { return "'" + text + "'"; }

// Whether --json stands among the options, before any "--" (and not as
// the FILE of an option).
bool asksForJson(int count, const char* const* arguments) {
  for (int i = 0; i < count; ++i) {
    const std::string argument = arguments[i];
    if (argument == "--") return false;
    if (argument == "--json") return true;
    // Steps over the option's FILE, so in "--plot --json" the second word is a file name and not a
    // request. When the option comes last, the step merely ends the loop.
    if (argument == "--plot" || argument == "--shifted") ++i;
  }
  return false;
}

// Declared ahead because parseArguments, which stands outside the unnamed namespace, calls it
// before its definition below.
ParsedArguments parsed(int count, const char* const* arguments);

}  // namespace

ParsedArguments parseArguments(int count, const char* const* arguments) {
  ParsedArguments result = parsed(count, arguments);
  // The walk may have stopped before it reached --json: with "--csv --json" it ends at --csv, and
  // only the second scan finds the request. Resetting first keeps half-read values from the
  // caller.
  if (!result.error.empty()) {
    result.arguments = Arguments();
    result.arguments.json = asksForJson(count, arguments);
  }
  return result;
}

namespace {

ParsedArguments parsed(int count, const char* const* arguments) {
  ParsedArguments parsed;
  // A reference into the value returned, so each early return carries what has been set so far.
  Arguments& result = parsed.arguments;
  std::vector<std::string> operands;
  bool optionsEnd = false;
  for (int i = 0; i < count; ++i) {
    const std::string argument = arguments[i];
    // Only the first "--" is swallowed; a later one falls through to the operands.
    if (!optionsEnd && argument == "--") {
      optionsEnd = true;
    } else if (!optionsEnd && (argument == "--help" || argument == "-h")) {
      // Returns before the operands are counted or checked, so "fuel.dat 9 --help" is no error. A
      // mistake in an earlier argument has already returned by then.
      result.help = true;
      return parsed;
    } else if (!optionsEnd && argument == "--version") {
      result.version = true;
      return parsed;
    } else if (!optionsEnd && argument == "--json") {
      result.json = true;
    } else if (!optionsEnd && argument == "--plot") {
      // A missing FILE is reported ahead of a repetition: "--plot a.png --plot" says that a FILE
      // is needed.
      if (result.plot || i + 1 == count) {
        parsed.error =
            i + 1 == count ? "--plot needs a FILE" : "--plot is given twice";
        return parsed;
      }
      // Takes the next argument whatever it looks like, even "--json" or "--", and moves past it
      // so that the loop does not read it again.
      result.plot = arguments[++i];
    } else if (!optionsEnd && argument == "--shifted") {
      if (result.shifted || i + 1 == count) {
        parsed.error = i + 1 == count ? "--shifted needs a FILE"
                                      : "--shifted is given twice";
        return parsed;
      }
      // The bound was checked just above, so the index stays below count.
      result.shifted = arguments[++i];
    } else if (!optionsEnd && argument.size() > 1 && argument[0] == '-') {
      // A lone "-" does not come here, being one character long; it is an operand.
      parsed.error = "unknown option " + quoted(argument);
      return parsed;
    } else {
      operands.push_back(argument);
    }
  }
  if (operands.size() < 2 || operands.size() > 3) {
    parsed.error = operands.size() < 2 ? "DATAFILE and K are needed"
                                       : "too many arguments";
    return parsed;
  }
  result.file = operands[0];
  if (blank(result.file)) {
    parsed.error = "DATAFILE is blank";
    return parsed;
  }
  result.k = smallNumber(operands[1]);
  // The -1 for a malformed number lies outside the range, so this one test catches both "two" and
  // "5".
  if (result.k < 2 || result.k > 4) {
    parsed.error = "K must be 2, 3 or 4, not " + quoted(operands[1]);
    return parsed;
  }
  // Without a third operand rows keeps its 0, which stands for as many whole rows as the file
  // holds.
  if (operands.size() == 3) {
    result.rows = smallNumber(operands[2]);
    // The message spells out the limits as text, so it has to change together with kMinRows and
    // kMaxRows.
    if (result.rows < kMinRows || result.rows > kMaxRows) {
      parsed.error =
          "N must be a whole number from 6 to 9000, not " + quoted(operands[2]);
      return parsed;
    }
  }
  // Judged last, so a wrong K or N is reported before a wrong extension.
  if (result.plot && !pictureFormatOf(*result.plot)) {
    parsed.error = "the FILE of --plot must end in .png, .svg or .pdf, not " +
                   quoted(*result.plot);
  }
  return parsed;
}

}  // namespace

std::string helpText() {
  // The text opens with kUsageLine itself, which keeps the two from drifting apart.
  return std::string(kUsageLine) + "\n" +
         "       pavlex-audit --help | --version\n"
         "\n"
         "Audits the figures PAVLEX prints for the regression of DATAFILE "
         "with\n"
         "K = 2, 3 or 4 independent variables. Beside PAVLEX's own single-\n"
         "precision computation it fits the data exactly twice: the values as\n"
         "PAVLEX stores them in single precision, and the data as the file\n"
         "writes them. It shows figure by figure how many printed digits are\n"
         "right, how many storing the data and PAVLEX's arithmetic lose, why\n"
         "(offset or scale, collinearity, a near-exact fit, constant or\n"
         "dependent columns, or storage) and what to do, and warns of rows "
         "the\n"
         "reading itself may have got wrong.\n"
         "\n"
         "  DATAFILE  read as PAVLEX reads it: rows of x1 y x2 [x3 [x4]]\n"
         "  K         the number of independent variables, 2, 3 or 4\n"
         "  N         the number of rows, 6 to 9000; by default as many whole\n"
         "            rows as the file holds, at most 9000\n"
         "  --json    one JSON object instead of the table\n"
         "  --plot FILE\n"
         "            also draw the residuals against the fitted values and "
         "the\n"
         "            right digits of each figure into FILE, a PNG, SVG or "
         "PDF\n"
         "            picture by its extension (.png, .svg, .pdf)\n"
         "  --shifted FILE\n"
         "            also write the rows into FILE with each column shifted "
         "by\n"
         "            a round constant, exactly in decimals: the remedy for "
         "an\n"
         "            offset, which the verdict names with the formula for b0\n"
         "  --help    this text\n"
         "  --version the version\n"
         "\n"
         "A double-precision tool's printout should match the column \"as\n"
         "written\" to as many digits as its own arithmetic keeps.\n"
         "\n"
         "Exit status: 0 when the audit is done (also when PAVLEX's run would\n"
         "stop), 1 when the data cannot be read (with PAVLEX's message) or "
         "the\n"
         "picture or the shifted file cannot be written, 2 for a wrong "
         "command\n"
         "line, --plot in a build without pictures, or a FILE that names the\n"
         "data file.\n"
         "\n"
         "The manual: man pavlex-audit, or before installing man -l "
         "doc/pavlex-audit.1\n";
}

std::string versionText() {
  // The version is joined to its neighbours at compile time, so PAVLEX_VERSION has to be a string
  // literal.
  return "pavlex-audit (PAVLEX) " PAVLEX_VERSION "\n";
}

}  // namespace pavlex::audit
