// The program loop: the main menu shown again and again until the user
// leaves, and the exit sequence, the only normal end of the run.
#ifndef PAVLEX_DIALOG_MAIN_MENU_H_
#define PAVLEX_DIALOG_MAIN_MENU_H_

#include "dialog/session.h"

namespace pavlex {

// Runs the menu until the exit sequence has been written.
void programLoop(Session& session);

// Writes the closing lines; the caller then ends the run with status 0.
void exitSequence(Session& session);

}  // namespace pavlex

#endif  // PAVLEX_DIALOG_MAIN_MENU_H_
