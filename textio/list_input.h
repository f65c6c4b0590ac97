// List-directed input: one read fills a list of integer or real variables
// from a ListSource, with separators, null values, repeat counts and the
// slash. A value that is not left unchanged is written only when it has been
// read completely and correctly.
#ifndef PAVLEX_TEXTIO_LIST_INPUT_H_
#define PAVLEX_TEXTIO_LIST_INPUT_H_

#include <cstdint>
#include <string_view>

#include "textio/list_source.h"

namespace pavlex {

// One variable of a read.
struct ListVariable {
  enum class Type { kInteger, kReal };
  Type type;
  void* place;

  static ListVariable integer(std::int32_t& place) {
    return {Type::kInteger, &place};
  }
  static ListVariable real(float& place) { return {Type::kReal, &place}; }
};

// One list-directed read. `unit` is the unit name a stop reports.
void readListValues(ListSource& source, std::string_view unit,
                    const ListVariable* variables, int count);

}  // namespace pavlex

#endif  // PAVLEX_TEXTIO_LIST_INPUT_H_
