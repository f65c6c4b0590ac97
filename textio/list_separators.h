// What separates the values of list input: blanks and tabs, a comma, a
// slash and the end of a line; in the characters a ListSource hands out,
// and in a text of bytes, where a line ends at a line feed or at a return
// directly before one.
#ifndef PAVLEX_TEXTIO_LIST_SEPARATORS_H_
#define PAVLEX_TEXTIO_LIST_SEPARATORS_H_

#include "textio/list_source.h"

namespace pavlex {

// Before a value and after it, as many as there are.
constexpr bool isBlank(int c) { return c == ' ' || c == '\t'; }

// A character of a ListSource that ends the value before it.
constexpr bool endsValue(int c) {
  return isBlank(c) || c == ',' || c == '/' || c == ListSource::kLineEnd;
}

// The mark between a repeat count and the value it repeats (3*2.5).
constexpr char kRepeatMark = '*';

// The first character of a quoted text or of a pair in parentheses,
// values that no number variable takes.
constexpr bool beginsTextOrPair(int c) { return c == '\'' || c == '('; }

// The length of the line end at p in a text of bytes: 1 for a line feed,
// 2 for a return and a line feed, 0 for anything else.
inline int lineEndAt(const char* p) {
  if (*p == '\n') return 1;
  return *p == '\r' && p[1] == '\n' ? 2 : 0;
}

// The separator at p in a text of bytes: what ends a value there. A text
// that holds a separator after its last value needs no other bound for a
// scan that stops at one.
inline bool endsValueAt(const char* p) {
  const char c = *p;
  return c == ' ' || c == '\n' || c == '\t' || c == ',' || c == '/' ||
         (c == '\r' && p[1] == '\n');
}

// The first character from p on that is not a blank or a line end, or the
// start of the text's last line end, which ends with `last`: in the text
// of a ListSource's plain lines, which ends with a line feed. Spaces and
// line feeds, what lies between the values of a data file, are passed in
// the inner loop.
inline const char* skipBlanksTo(const char* p, const char* last) {
  for (;;) {
    while (*p == ' ' || (*p == '\n' && p != last)) ++p;
    if (*p == '\t') {
      ++p;
      continue;
    }
    const int lineEnd = lineEndAt(p);
    if (lineEnd == 0 || p + lineEnd > last) return p;
    p += lineEnd;
  }
}

}  // namespace pavlex

#endif  // PAVLEX_TEXTIO_LIST_SEPARATORS_H_
