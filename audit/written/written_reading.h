// The data as written: the rows PAVLEX reads, each value the exact
// rational of its text (written_value.h) as the replayed reads find it
// (list_replay.h), and where each came from. A null value, a variable a
// slash leaves unset and a value without digits are 0, as in PAVLEX's
// fresh table.
#ifndef PAVLEX_AUDIT_WRITTEN_WRITTEN_READING_H_
#define PAVLEX_AUDIT_WRITTEN_WRITTEN_READING_H_

#include <optional>
#include <vector>

#include "audit/exact/exact_data.h"
#include "audit/written/list_replay.h"
#include "audit/written/read_trace.h"

namespace pavlex::audit {

struct WrittenReading {
  // Every read replayed to where PAVLEX's ended, every text a value: the
  // data below are the data as written. False only for lines too long to
  // be traced.
  bool followed = false;
  ExactData data;
  std::vector<ReplayedRead> rows;          // rows 1 ... n
  std::optional<ReplayedRead> unfinished;  // a last read the file ended in
};

WrittenReading readAsWritten(const ReadTrace& trace, int k, int n);

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_WRITTEN_WRITTEN_READING_H_
