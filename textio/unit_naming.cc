#include "textio/unit_naming.h"

#include "textio/text.h"

namespace pavlex {

namespace {

constexpr std::string_view kMissingNamePrompt =
    "File name missing or blank - please enter file name\r\nUNIT 13? ";
// At most this many characters of a typed name are used.
constexpr std::size_t kTypedNameLength = 80;

}  // namespace

std::string UnitNaming::nameFor(std::string_view given) {
  given = trimBlanks(given);
  if (!given.empty()) return std::string(given);
  std::string name;
  if (commandLine_.takeNext(&name)) return name;
  return askForName();
}

// Asked again, without a new line first, while the answer is blank.
std::string UnitNaming::askForName() {
  console_.endOpenLine();
  for (;;) {
    console_.writePrompt(kMissingNamePrompt);
    std::string_view typed = console_.readLineAfterPrompt();
    typed = trimBlanks(typed.substr(0, kTypedNameLength));
    if (!typed.empty()) return std::string(typed);
  }
}

}  // namespace pavlex
