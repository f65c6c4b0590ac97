/*
 * Each field is written into the characters that reserve() hands out, so an item that would pass
 * the 160-character capacity aborts before any of it is stored.
 */
#include "textio/record.h"

#include <cstring>

#include "textio/fields.h"

namespace pavlex {

Record& Record::text(std::string_view text) {
  std::memcpy(reserve(static_cast<int>(text.size())), text.data(), text.size());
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

}  // namespace pavlex
