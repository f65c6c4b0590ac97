// The regression dialog of menu choice "1": the data file, the row count
// and k asked for, the data loaded, and the regression run through its
// residual file, report and return prompt.
#ifndef PAVLEX_DIALOG_REGRESSION_DIALOG_H_
#define PAVLEX_DIALOG_REGRESSION_DIALOG_H_

#include "dialog/session.h"

namespace pavlex {

NextStep regressionDialog(Session& session);

// Opens the data file named by session.fileName, reads rows 1 ... rowCount
// of k + 1 values into the data table and closes the file.
void loadDataTable(Session& session, int k);

}  // namespace pavlex

#endif  // PAVLEX_DIALOG_REGRESSION_DIALOG_H_
