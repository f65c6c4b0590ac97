// Where a list-directed read takes its characters from: the console or
// unit 13. Every read begins on a fresh line and may go on into following
// lines; a line end is seen as kLineEnd.
#ifndef PAVLEX_TEXTIO_LIST_SOURCE_H_
#define PAVLEX_TEXTIO_LIST_SOURCE_H_

#include <cstddef>
#include <string_view>

namespace pavlex {

class ListSource {
 public:
  static constexpr int kLineEnd = -1;

  virtual ~ListSource() = default;
  // Starts a read on a fresh line; the end-of-input stop when there is none.
  virtual void beginRead() = 0;
  // The next character of the current line (0 to 255), or kLineEnd.
  virtual int peek() = 0;
  // Moves past the character that peek() returned; never past kLineEnd.
  virtual void advance() = 0;
  // The characters ahead in the current line that are plain data, as many
  // as are at hand without reading (possibly none): a read may take them
  // in one piece instead of one peek() at a time.
  virtual std::string_view plainRun() { return {}; }
  // Moves past `count` characters of plainRun().
  virtual void skip(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) advance();
  }

  // The lines ahead that are at hand without reading, each with the line
  // feed that ends it, as they stand: empty, or a text whose last character
  // is a line feed. In it a line feed, or a return directly before one,
  // ends a line. A read may take from it the characters of plain decimals
  // and what lies between them (blanks, tabs, commas and those line ends)
  // across line ends, in one piece; any other character is left to peek(),
  // which decodes it.
  virtual std::string_view plainLines() { return {}; }
  // A source that offers plain lines moves past them with the two below,
  // which a read calls for nothing else.
  //
  // Moves past `count` characters of plainLines(); past a line end among
  // them, the current line is the one after it.
  virtual void skipLines(std::size_t count) { skip(count); }
  // Ends the read after `count` characters of plainLines() and the line
  // end that follows them in the text: skipLines(count), then endRead().
  virtual void endReadAt(std::size_t count) {
    skipLines(count);
    endRead();
  }
  // Moves past the current line's end to the start of the next line; the
  // end-of-input stop when there is none.
  virtual void nextLine() = 0;
  // Ends the read: the rest of the current line, its end included, is
  // skipped, so the next read begins with the following line.
  virtual void endRead() = 0;
};

}  // namespace pavlex

#endif  // PAVLEX_TEXTIO_LIST_SOURCE_H_
