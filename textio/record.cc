#include "textio/record.h"

#include <cstdlib>
#include <cstring>

#include "textio/fields.h"

namespace pavlex {

char* Record::reserve(int width) {
  // Every format of the program is far shorter; a longer one is a bug.
  if (width < 0 || length_ + width > kCapacity) std::abort();
  char* field = chars_ + length_;
  length_ += width;
  return field;
}

Record& Record::text(std::string_view text) {
  std::memcpy(reserve(static_cast<int>(text.size())), text.data(),
              text.size());
  return *this;
}

Record& Record::integer(int width, std::int32_t value) {
  formatInteger(reserve(width), width, value);
  return *this;
}

Record& Record::fixed(int width, int decimals, float value) {
  formatFixed(reserve(width), width, decimals, value);
  return *this;
}

Record& Record::exponent(int width, int decimals, float value) {
  formatExponent(reserve(width), width, decimals, value);
  return *this;
}

}  // namespace pavlex
