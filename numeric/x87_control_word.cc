/*
 * Reads and loads the x87 control word through inline assembly; without that unit, only an empty
 * setX87ControlWord is built.
 */
#include "numeric/x87_control_word.h"

namespace pavlex {

#if PAVLEX_HAS_X87

std::uint16_t x87ControlWord() {
  std::uint16_t word;
  __asm__ volatile("fnstcw %0" : "=m"(word));
  return word;
}

void loadX87ControlWord(std::uint16_t word) {
  __asm__ volatile("fnclex\n\tfldcw %0" : : "m"(word));
}

void setX87ControlWord() { loadX87ControlWord(kX87ControlWord); }

#else

void setX87ControlWord() {}

#endif

}  // namespace pavlex
