/*
 * Shows the menu, reads a reply and passes control to the regression dialog or the help screen,
 * round after round. Leaving by menu choice and leaving from the dialog both break out of the same
 * loop, so the closing lines are written in one place.
 */
#include "dialog/main_menu.h"

#include "dialog/help_screen.h"
#include "dialog/regression_dialog.h"

namespace pavlex {

namespace {

constexpr int kBlankLinesBeforeMenu = 22;
constexpr int kBlankLinesAfterReply = 10;
constexpr int kBlankLinesBeforeClosing = 18;
constexpr int kBlankLinesAfterClosing = 6;

void showMenu(Console& console) {
  console.writeBlankLines(kBlankLinesBeforeMenu);
  console.writeListText("  PAVLEX options:");
  console.writeBlankLines(1);
  console.writeListText("      multiple linear regression                (1)");
  console.writeBlankLines(1);
  console.writeListText("      some info and help                        (2)");
  console.writeListText("      exit                                      (3)");
}

}  // namespace

void programLoop(Session& session) {
  // Must come before the first menu: Session starts the limit at 0, and with that askRowCount
  // would accept no count.
  session.maxRows = kMaxRows;
  for (;;) {
    showMenu(session.console);
    session.console.readText(session.reply);
    session.console.writeBlankLines(kBlankLinesAfterReply);
    const std::string_view reply = session.reply.view();
    // A reply that matches no branch gets no message; the menu just appears again.
    if (textEquals(reply, "1")) {
      if (regressionDialog(session) == NextStep::kExit) break;
    } else if (textEquals(reply, "2") || textEquals(reply, "h")) {
      helpScreen(session);
    } else if (textEquals(reply, "3") || textEquals(reply, "e")) {
      break;
    }
  }
  exitSequence(session);
}

void exitSequence(Session& session) {
  session.console.writeBlankLines(kBlankLinesBeforeClosing);
  session.console.writeListText("PAVLEX collapsed to DOS");
  session.console.writeBlankLines(kBlankLinesAfterClosing);
}

}  // namespace pavlex
