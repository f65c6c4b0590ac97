/*
 * Turns failed arithmetic checks into thrown Stop objects and takes the guarded square root. The
 * inline store and divide call the two stop functions only after their own test has failed, so
 * both always throw.
 */
#include "numeric/extended.h"

#include <cmath>

#include "numeric/stop.h"

namespace pavlex {
namespace {

// What the stops ask of a value, in the words of each implementation.
#if PAVLEX_SOFTWARE_EXTENDED
bool isNaN(Extended value) { return value.isNaN(); }
bool isInfinite(Extended value) { return value.isInfinite(); }
bool isBelowSmallestNormal(Extended value) {
  return value.isBelowSmallestNormal();
}
Extended correctlyRoundedRoot(Extended value) { return value.squareRoot(); }
#else
bool isNaN(Extended value) { return std::isnan(value); }
bool isInfinite(Extended value) { return std::isinf(value); }
bool isBelowSmallestNormal(Extended value) {
  return std::fabs(value) < std::numeric_limits<Extended>::min();
}
Extended correctlyRoundedRoot(Extended value) { return std::sqrt(value); }
#endif

}  // namespace

void stopStore(Extended value) {
  // NaN also arrives here, since its comparison with FLT_MAX is false.
  throw Stop::arithmetic(isNaN(value) ? kInvalidOperation : kOverflow);
}

void stopDivision(Extended numerator) {
  throw Stop::arithmetic(numerator == 0 || isNaN(numerator) ? kInvalidOperation
                                                            : kDivideByZero);
}

Extended squareRoot(Extended value) {
  if (isNaN(value)) throw Stop::math(kDomain);
  // Must precede the sign test: -2^-16400 gives 0, not a domain stop, and -0.0 gives +0.
  if (isBelowSmallestNormal(value)) return 0;
  if (value < 0) throw Stop::math(kDomain);
  // Only positive infinity gets this far; negative infinity has already stopped as kDomain.
  if (isInfinite(value)) throw Stop::math(kMathOverflow);
  return correctlyRoundedRoot(value);
}

}  // namespace pavlex
