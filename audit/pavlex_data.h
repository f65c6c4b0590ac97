// The data of an audit, loaded by PAVLEX's own list input and file unit:
// the same values, and the same stops with the same messages. One of the
// two places where the audit reaches PAVLEX's code.
#ifndef PAVLEX_AUDIT_PAVLEX_DATA_H_
#define PAVLEX_AUDIT_PAVLEX_DATA_H_

#include <string>

#include "audit/stored_data.h"

namespace pavlex::audit {

struct LoadResult {
  bool loaded = false;
  StoredData data;
  // When not loaded: the stop's message, exactly as PAVLEX writes it to
  // the standard error stream, and its exit status.
  std::string stopMessage;
  int exitStatus = 0;
};

// Reads `rows` rows of k + 1 values (x1 y x2 ...) from the file `path`;
// rows = 0 reads as many whole rows as the file holds, at most kMaxRows
// (and stops as PAVLEX would when it holds fewer than kMinRows). Unlike
// PAVLEX it leaves no empty file behind for a name that names none.
LoadResult loadWithPavlex(const std::string& path, int k, int rows);

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_PAVLEX_DATA_H_
