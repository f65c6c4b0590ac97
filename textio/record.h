// One formatted record being built: its fields placed one after the other
// with nothing between them, as the format's descriptors take the items
// from left to right. The same record goes to the console or to unit 13.
#ifndef PAVLEX_TEXTIO_RECORD_H_
#define PAVLEX_TEXTIO_RECORD_H_

#include <cstdint>
#include <string_view>

namespace pavlex {

class Record {
 public:
  static constexpr int kCapacity = 160;

  // A: the text, all of it, as stored.
  Record& text(std::string_view text);
  // Iw.
  Record& integer(int width, std::int32_t value);
  // Fw.d.
  Record& fixed(int width, int decimals, float value);
  // Ew.d.
  Record& exponent(int width, int decimals, float value);

  std::string_view view() const {
    return std::string_view(chars_, static_cast<std::size_t>(length_));
  }

 private:
  char* reserve(int width);

  char chars_[kCapacity];
  int length_ = 0;
};

}  // namespace pavlex

#endif  // PAVLEX_TEXTIO_RECORD_H_
