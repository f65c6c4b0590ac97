// The numeric field descriptors of formatted records: Iw, Fw.d and Ew.d.
// Each formatter writes exactly `width` characters: the composed text
// right-justified, or `width` asterisks when it does not fit.
#ifndef PAVLEX_TEXTIO_FIELDS_H_
#define PAVLEX_TEXTIO_FIELDS_H_

#include <cstdint>

namespace pavlex {

// The widest field any format of the program uses, with room to spare.
constexpr int kMaxFieldWidth = 40;

void formatInteger(char* field, int width, std::int32_t value);
void formatFixed(char* field, int width, int decimals, float value);
void formatExponent(char* field, int width, int decimals, float value);

}  // namespace pavlex

#endif  // PAVLEX_TEXTIO_FIELDS_H_
