// The two shapes that recur in the sums over the rows.
#ifndef PAVLEX_NUMERIC_RUNNING_SUM_H_
#define PAVLEX_NUMERIC_RUNNING_SUM_H_

#include "numeric/extended.h"

namespace pavlex {

// sum := term + sum, rounded to single after every row: no sum is carried
// at a higher precision from one row to the next.
inline void addToRunningSum(float& sum, Extended term) {
  sum = storeSingle(term + sum);
}

inline Extended square(Extended value) { return value * value; }

}  // namespace pavlex

#endif  // PAVLEX_NUMERIC_RUNNING_SUM_H_
