// One of PAVLEX's list-directed reads of a data file, done again on the
// characters it passed (a ReadTrace) by the same rules, to find out which
// text each variable took: separators (blanks, tabs, commas, line ends),
// null values (a comma after a comma, r*), repeat counts (3*2.5) and the
// slash that ends a read. The texts are the values as written; what PAVLEX
// made of them is the stored data.
//
// A second reading of the list-input rules on purpose, with
// written_value.h: the audit's exact side shares no code with the program
// it checks. written_reading_test.cc holds the two to each other, row by
// row and on every number form.
#ifndef PAVLEX_AUDIT_WRITTEN_LIST_REPLAY_H_
#define PAVLEX_AUDIT_WRITTEN_LIST_REPLAY_H_

#include <string>
#include <vector>

#include "audit/written/read_trace.h"

namespace pavlex::audit {

struct ReplayedValue {
  enum class Kind {
    kValue,  // the text of a value
    kNull,   // a null value: the variable is left unchanged
    kUnset,  // not reached: a slash or the end of the file came first
  };
  Kind kind = Kind::kUnset;
  std::string text;
  long line = 0;  // of the value or the null value; 0 when unset
};

struct ReplayedRead {
  std::vector<ReplayedValue> values;  // one per variable of the read
  long endLine = 0;                   // where the read ended, as in TracedRead
  std::size_t endColumn = 0;
  bool slash = false;     // a slash ended it
  bool followed = false;  // the rules found a way through
};

ReplayedRead replayRead(const ReadTrace& trace, const TracedRead& read,
                        int count);

// The part of the line that the read passes unread after its last value.
std::string restOfLine(const ReadTrace& trace, long line, std::size_t column);

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_WRITTEN_LIST_REPLAY_H_
