// What PAVLEX's reads took from a data file: the lines they passed, where
// each read (one row) began and ended, the line a read stopped on, and the
// lines after the last row that no read takes. The seam that loads the data
// records it while PAVLEX reads; the audit then reads the same characters
// again as written.
#ifndef PAVLEX_AUDIT_WRITTEN_READ_TRACE_H_
#define PAVLEX_AUDIT_WRITTEN_READ_TRACE_H_

#include <cstddef>
#include <string>
#include <vector>

namespace pavlex::audit {

struct TracedLine {
  long number = 0;  // counted from 1
  // Its characters, every run of blanks and tabs as one blank and none at
  // the start: the same separators as the line has.
  std::string text;
  // Longer than kLongestTracedLine: the rest is not kept.
  bool cut = false;
};

struct TracedRead {
  long firstLine = 0;
  // Where the read ended: after column endColumn of the text of line
  // endLine; the rest of that line is passed unread.
  long endLine = 0;
  std::size_t endColumn = 0;
  // False: the file ended before the read was complete, or it stopped.
  bool complete = false;
};

// The lines with values after the last row, up to where the search for
// them gives up (a device may never end).
struct UnreadLines {
  long count = 0;
  std::vector<long> numbers;  // the first kListedUnreadLines of them
  long last = 0;
  bool searchedToTheEnd = true;
};

constexpr std::size_t kListedUnreadLines = 100;

struct ReadTrace {
  // Only the lines with a character other than a blank, in order.
  std::vector<TracedLine> lines;
  // The rows in order; after them, a read that did not complete.
  std::vector<TracedRead> reads;
  // The line a value stopped the read on; 0 when none did.
  long stopLine = 0;
  UnreadLines unread;

  // The line of that number, or none when it holds nothing but blanks.
  const TracedLine* line(long number) const;
};

constexpr std::size_t kLongestTracedLine = std::size_t{1} << 20;

// Builds the trace from the characters a read passes, as they pass.
class TraceRecorder {
 public:
  void beginRead();
  // A character of the current line (not its end) passed.
  void take(int c);
  // The read ends here; the rest of the line is passed after it.
  void endRead();
  // The read that is open stops, or the file ends in it.
  void abandonRead();
  // A value stops the read on the current line.
  void stopHere();
  // The current line's end passed.
  void endLine();

  // After the last row: a line that no read takes, its characters, its end.
  void takeUnread(int c);
  void endUnreadLine();
  void giveUpUnread();

  const ReadTrace& trace() const { return trace_; }

 private:
  bool readOpen() const;

  ReadTrace trace_;
  std::string text_;
  long number_ = 1;
  bool cut_ = false;
  bool unreadContent_ = false;
};

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_WRITTEN_READ_TRACE_H_
