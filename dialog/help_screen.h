// The info and help screen of menu choices "2" and "h".
#ifndef PAVLEX_DIALOG_HELP_SCREEN_H_
#define PAVLEX_DIALOG_HELP_SCREEN_H_

#include "dialog/session.h"

namespace pavlex {

// Shows the screen and waits for ENTER.
void helpScreen(Session& session);

}  // namespace pavlex

#endif  // PAVLEX_DIALOG_HELP_SCREEN_H_
