// The shapes that recur in the sums over the rows.
#ifndef PAVLEX_NUMERIC_RUNNING_SUM_H_
#define PAVLEX_NUMERIC_RUNNING_SUM_H_

#include "numeric/extended.h"

namespace pavlex {

// sum := term + sum, rounded to single after every row: no sum is carried
// at a higher precision from one row to the next.
inline void addToRunningSum(float& sum, Extended term) {
  sum = storeSingle(term + sum);
}

// The two terms of that shape that are singles: a value, and the product
// of two values (exact in Extended), as storeSingle(Extended(value) + sum)
// and storeSingle(Extended(a) * b + sum) give them. The software type
// takes each in one step, from the singles' fields.
inline void addToRunningSum(float& sum, float value) {
#if PAVLEX_SOFTWARE_EXTENDED
  const float stored = SoftwareExtended::roundedSumOfSingles(value, sum);
  // The stop tells an overflow from a NaN, which the rounding keeps.
  if (!isStorable(stored)) stopStore(stored);
  sum = stored;
#else
  sum = storeSingle(Extended(value) + sum);
#endif
}

inline void addProductToRunningSum(float& sum, float a, float b) {
#if PAVLEX_SOFTWARE_EXTENDED
  const float stored = SoftwareExtended::roundedProductPlus(a, b, sum);
  if (!isStorable(stored)) stopStore(stored);
  sum = stored;
#else
  sum = storeSingle(Extended(a) * b + sum);
#endif
}

inline Extended square(Extended value) { return value * value; }

// sum := square(value) + sum, rounded to single; a value of few bits
// squares exactly, which the software type then takes in one step.
inline void addSquareToRunningSum(float& sum, Extended value) {
#if PAVLEX_SOFTWARE_EXTENDED
  const float stored = SoftwareExtended::roundedSquarePlus(value, sum);
  if (!isStorable(stored)) stopStore(stored);
  sum = stored;
#else
  addToRunningSum(sum, square(value));
#endif
}

// sum := square(Extended(a) - b) + sum, rounded to single: the square of
// a residual, a value less its fitted value stored.
inline void addSquaredDifferenceToRunningSum(float& sum, float a, float b) {
#if PAVLEX_SOFTWARE_EXTENDED
  const float stored =
      SoftwareExtended::roundedSquaredDifferencePlus(a, b, sum);
  if (!isStorable(stored)) stopStore(stored);
  sum = stored;
#else
  addToRunningSum(sum, square(Extended(a) - b));
#endif
}

}  // namespace pavlex

#endif  // PAVLEX_NUMERIC_RUNNING_SUM_H_
