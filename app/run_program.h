// The whole run of the program on a session, and the one place where an
// orderly stop becomes its message, the end-of-run steps and the exit
// status.
#ifndef PAVLEX_APP_RUN_PROGRAM_H_
#define PAVLEX_APP_RUN_PROGRAM_H_

#include "dialog/session.h"

namespace pavlex {

// Runs the program loop to its end and returns the exit status.
int runProgram(Session& session);

}  // namespace pavlex

#endif  // PAVLEX_APP_RUN_PROGRAM_H_
