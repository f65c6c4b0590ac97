#include "app/run_program.h"

#include "dialog/main_menu.h"
#include "textio/stop.h"

namespace pavlex {

int runProgram(Session& session) {
  try {
    programLoop(session);
    if (session.unit13.isOpen()) session.unit13.closeUnit();
    session.console.finishRun();
    return 0;
  } catch (const Stop& caught) {
    // A residual record block that failed before the stop came ends the
    // run instead.
    const Stop stop = session.unit13.firstStop(caught);
    // The records written so far come first, so that the message stands
    // below them on a terminal; then the end-of-run steps, whose failures
    // are not reported again.
    session.console.flushQuietly();
    const std::string message = stopMessage(stop);
    session.console.errorStream().write(message.data(), message.size());
    session.unit13.closeQuietly();
    session.console.finishRunQuietly();
    return stopExitStatus(stop);
  }
}

}  // namespace pavlex
