#include "audit/written/written_reading.h"

#include "audit/written/written_value.h"

namespace pavlex::audit {

namespace {

// The values of one row in the order of the file; false when a text is no
// value.
bool rowValues(const ReplayedRead& read, mpq_class (&row)[kMaxVariables + 1]) {
  for (std::size_t c = 0; c < read.values.size(); ++c) {
    row[c] = 0;
    if (read.values[c].kind != ReplayedValue::Kind::kValue) continue;
    const std::optional<WrittenValue> value = writtenValue(read.values[c].text);
    if (!value) return false;
    row[c] = value->value;
  }
  return true;
}

bool sameEnd(const ReplayedRead& replayed, const TracedRead& traced) {
  return replayed.endLine == traced.endLine &&
         replayed.endColumn == traced.endColumn;
}

}  // namespace

WrittenReading readAsWritten(const ReadTrace& trace, int k, int n) {
  WrittenReading reading;
  reading.data.k = k;
  if (static_cast<int>(trace.reads.size()) < n) return reading;
  bool followed = true;
  for (int i = 0; i < n && followed; ++i) {
    const TracedRead& traced = trace.reads[static_cast<std::size_t>(i)];
    ReplayedRead replayed = replayRead(trace, traced, k + 1);
    mpq_class row[kMaxVariables + 1];
    followed = replayed.followed && sameEnd(replayed, traced) &&
               rowValues(replayed, row);
    if (followed) reading.data.appendRow(row);
    reading.rows.push_back(std::move(replayed));
  }
  // A read a value stopped is no row the file ended in.
  if (followed && static_cast<int>(trace.reads.size()) > n &&
      !trace.reads.back().complete && trace.stopLine == 0) {
    ReplayedRead last = replayRead(trace, trace.reads.back(), k + 1);
    if (last.followed) reading.unfinished = std::move(last);
  }
  reading.followed = followed;
  return reading;
}

}  // namespace pavlex::audit
