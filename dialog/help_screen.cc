/*
 * Writes a fixed info text to the session's console and then waits for one reply before returning
 * to the caller. The only figure filled in at run time is session.maxRows, which programLoop sets
 * before the first menu, so the limit shown here is the same one that askRowCount enforces.
 */
#include "dialog/help_screen.h"

#include "textio/record.h"

namespace pavlex {

namespace {

constexpr int kBlankLinesBeforeHelp = 13;
constexpr std::string_view kRule =
    "---------------------------------------------------";

}  // namespace

void helpScreen(Session& session) {
  Console& console = session.console;
  console.writeBlankLines(kBlankLinesBeforeHelp);
  console.writeListText(kRule);
  console.writeListText("PAVLEX  1.0");
  console.writeBlankLines(1);
  console.writeListText(" Program for performing multiple linear regression ");
  console.writeBlankLines(1);
  console.writeListText("               Supplement to: PAVSUM               ");
  console.writeListText(kRule);
  console.writeRecord(Record()
                          .text(" file size is limited to five columns and ")
                          .integer(5, session.maxRows)
                          .text(" rows")
                          .view());
  console.writeBlankLines(1);
  console.writeListText("the dependent variable must always be in the second");
  console.writeListText("column; the independent variables (2, 3, or 4) must");
  console.writeListText("be in the first and third column, and optionally in");
  console.writeListText("the fourth and fifth column");
  console.writeBlankLines(1);
  console.writeListText("if there is only 1 independent variable, use PAVSUM");
  console.writeListText(kRule);
  console.writeBlankLines(1);
  console.writeListText("                        press ENTER to continue ...");
  // This read overwrites the menu choice in session.reply, which programLoop has finished
  // comparing by then. The text typed here is not looked at.
  console.readText(session.reply);
  console.writeBlankLines(1);
}

}  // namespace pavlex
