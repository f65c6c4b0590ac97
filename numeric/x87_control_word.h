// The x87 unit's control word, which decides how Extended is computed where
// it is the x87 format: the precision of every result (a 64-bit
// significand), the rounding (to nearest, ties to even) and the exceptions
// (all masked: the checked operations of extended.h find the faults). A
// process does not always start so (a 64-bit Windows process starts with
// 53-bit precision, and not every C runtime resets it), so the program sets
// it itself before it computes anything.
#ifndef PAVLEX_NUMERIC_X87_CONTROL_WORD_H_
#define PAVLEX_NUMERIC_X87_CONTROL_WORD_H_

#include <cstdint>

#if (defined(__i386__) || defined(__x86_64__)) && defined(__GNUC__)
#define PAVLEX_HAS_X87 1
#else
#define PAVLEX_HAS_X87 0
#endif

namespace pavlex {

// Sets the control word that Extended needs; on a machine without the x87
// unit it does nothing.
void setX87ControlWord();

#if PAVLEX_HAS_X87
// The control word that setX87ControlWord loads: every exception masked
// (bits 0 to 5, and bit 6 as the unit's reset leaves it), precision of a
// 64-bit significand (bits 8 and 9), rounding to nearest (bits 10 and 11).
constexpr std::uint16_t kX87ControlWord = 0x037F;

std::uint16_t x87ControlWord();
// Clears the exception flags first, so that unmasking one cannot fault on
// a flag raised earlier.
void loadX87ControlWord(std::uint16_t word);
#endif

}  // namespace pavlex

#endif  // PAVLEX_NUMERIC_X87_CONTROL_WORD_H_
