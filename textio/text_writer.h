// Something that writes list-directed records of a text: the console, for
// the code that has to show a message but knows nothing else of it.
#ifndef PAVLEX_TEXTIO_TEXT_WRITER_H_
#define PAVLEX_TEXTIO_TEXT_WRITER_H_

#include <string_view>

namespace pavlex {

class TextWriter {
 public:
  virtual ~TextWriter() = default;
  virtual void writeListText(std::string_view text) = 0;
};

}  // namespace pavlex

#endif  // PAVLEX_TEXTIO_TEXT_WRITER_H_
