// The name a file unit is connected by: the name given, without its
// leading and trailing blanks; for a blank one, the next command-line
// argument that no earlier blank name took, or, when none is left, a name
// asked for on the console until the answer is not blank.
#ifndef PAVLEX_TEXTIO_UNIT_NAMING_H_
#define PAVLEX_TEXTIO_UNIT_NAMING_H_

#include <string>
#include <string_view>

#include "textio/command_line.h"
#include "textio/console.h"

namespace pavlex {

class UnitNaming {
 public:
  UnitNaming(Console& console, CommandLine& commandLine)
      : console_(console), commandLine_(commandLine) {}

  // The name of the file to connect for `given`. The end of the console
  // input while the question waits stops the run there.
  std::string nameFor(std::string_view given);

 private:
  std::string askForName();

  Console& console_;
  CommandLine& commandLine_;
};

}  // namespace pavlex

#endif  // PAVLEX_TEXTIO_UNIT_NAMING_H_
