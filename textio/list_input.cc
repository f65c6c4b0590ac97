#include "textio/list_input.h"

#include <cstdlib>

namespace pavlex {

// Placeholder until list input lands.
void readListValues(ListSource&, std::string_view, const ListVariable*, int) {
  std::abort();
}

}  // namespace pavlex
