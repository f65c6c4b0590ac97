// One formatted record being built: its fields placed one after the other
// with nothing between them, as the format's descriptors take the items
// from left to right. The same record goes to the console or to unit 13.
#ifndef PAVLEX_TEXTIO_RECORD_H_
#define PAVLEX_TEXTIO_RECORD_H_

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "numeric/machine.h"
#include "textio/fields.h"

namespace pavlex {

// What ends every record, on the console and in unit 13 alike, on every
// platform: the program writes its own CR LF.
inline constexpr std::string_view kLineEndBytes = "\r\n";

class Record {
 public:
  static constexpr int kCapacity = 160;

  // Provided, so that a record made as `Record()` is not first cleared
  // whole: only the characters placed in it are ever read.
  Record() {}

  // A: the text, all of it, as stored.
  Record& text(std::string_view text);
  // Iw.
  Record& integer(int width, std::int32_t value);
  // Fw.d.
  Record& fixed(int width, int decimals, float value);
  // Ew.d, inlined with its formatter: see formatExponent.
  PAVLEX_ALWAYS_INLINE Record& exponent(int width, int decimals, float value) {
    formatExponent(reserve(width), width, decimals, value);
    return *this;
  }

  std::string_view view() const {
    return std::string_view(chars_, static_cast<std::size_t>(length_));
  }

 private:
  char* reserve(int width) {
    // Every format of the program is far shorter; a longer one is a bug.
    if (width < 0 || length_ + width > kCapacity) std::abort();
    char* field = chars_ + length_;
    length_ += width;
    return field;
  }

  char chars_[kCapacity];
  int length_ = 0;
};

}  // namespace pavlex

#endif  // PAVLEX_TEXTIO_RECORD_H_
