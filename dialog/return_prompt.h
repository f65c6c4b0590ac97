// The prompt after the report: back to the main menu or the exit.
#ifndef PAVLEX_DIALOG_RETURN_PROMPT_H_
#define PAVLEX_DIALOG_RETURN_PROMPT_H_

#include "dialog/session.h"

namespace pavlex {

NextStep returnPrompt(Session& session);

}  // namespace pavlex

#endif  // PAVLEX_DIALOG_RETURN_PROMPT_H_
