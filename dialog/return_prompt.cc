/*
 * Repeats its question until the reply is a known one, then returns the step that regressionDialog
 * hands on to programLoop, which either shows the menu again or leaves.
 */
#include "dialog/return_prompt.h"

namespace pavlex {

NextStep returnPrompt(Session& session) {
  Console& console = session.console;
  for (;;) {
    console.writeBlankLines(1);
    console.writeListText("      back to menu (1) or exit (2)");
    console.readText(session.reply);
    const std::string_view reply = session.reply.view();
    if (textEquals(reply, "1")) return NextStep::kMainMenu;
    if (textEquals(reply, "2") || textEquals(reply, "e")) {
      return NextStep::kExit;
    }
    console.writeBlankLines(1);
    console.writeListText("input not correct");
  }
}

}  // namespace pavlex
