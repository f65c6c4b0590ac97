// The residual-file dialog between the statistics and the report: a file
// name asked for and, when one is given, the fitted value and the residual
// of every row written to it.
#ifndef PAVLEX_DIALOG_RESIDUAL_FILE_H_
#define PAVLEX_DIALOG_RESIDUAL_FILE_H_

#include "dialog/session.h"

namespace pavlex {

void residualFileDialog(Session& session);

}  // namespace pavlex

#endif  // PAVLEX_DIALOG_RESIDUAL_FILE_H_
