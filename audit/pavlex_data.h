// The data of an audit, loaded by PAVLEX's own list input and file unit:
// the same values, and the same stops with the same messages; and, taken
// down while PAVLEX reads, what its reads passed in the file (a
// ReadTrace), from which the audit reads the data again as written. One of
// the two places where the audit reaches PAVLEX's code.
#ifndef PAVLEX_AUDIT_PAVLEX_DATA_H_
#define PAVLEX_AUDIT_PAVLEX_DATA_H_

#include <string>

#include "audit/exact/stored_data.h"
#include "audit/written/read_trace.h"

namespace pavlex::audit {

struct LoadResult {
  bool loaded = false;
  StoredData data;
  ReadTrace trace;
  // When not loaded: the stop's message, exactly as PAVLEX writes it to
  // the standard error stream, its exit status, its code ("F6103"), the
  // statement that failed ("READ") and the text after "- " ("invalid
  // REAL").
  std::string stopMessage;
  int exitStatus = 0;
  std::string stopCode;
  std::string stopStatement;
  std::string stopText;
};

// Reads `rows` rows of k + 1 values (x1 y x2 ...) from the file `path`;
// rows = 0 reads as many whole rows as the file holds, at most kMaxRows
// (and stops as PAVLEX would when it holds fewer than kMinRows). With the
// rows read, it reads on to the end of the file for lines that no row
// takes. Unlike PAVLEX it leaves no empty file behind for a name that
// names none.
LoadResult loadWithPavlex(const std::string& path, int k, int rows);

// The same for the text of a data file that is not written yet, `name`
// standing for its file in a stop's message.
LoadResult loadTextWithPavlex(const std::string& name, const std::string& text,
                              int k, int rows);

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_PAVLEX_DATA_H_
