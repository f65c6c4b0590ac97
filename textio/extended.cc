/*
 * Arithmetic on Extended values that throws a Stop for the faults it tests, where plain floating
 * point would go on with an infinity or a NaN.
 */
#include "textio/extended.h"

#include <cmath>

#include "textio/stop.h"

namespace pavlex {

float storeSingle(Extended value) {
  if (std::isnan(value)) throw Stop::arithmetic(kInvalidOperation);
  const float stored = static_cast<float>(value);
  if (std::isinf(stored)) throw Stop::arithmetic(kOverflow);
  return stored;
}

Extended divide(Extended numerator, Extended denominator) {
  if (denominator == 0) {
    throw Stop::arithmetic(numerator == 0 || std::isnan(numerator)
                               ? kInvalidOperation
                               : kDivideByZero);
  }
  return numerator / denominator;
}

Extended squareRoot(Extended value) {
  if (std::isnan(value)) throw Stop::math(kDomain);
  // Must precede the sign test: -0.0 and tiny negative values give 0, not a domain fault.
  if (std::fabs(value) < std::numeric_limits<Extended>::min()) return 0;
  if (value < 0) throw Stop::math(kDomain);
  // Only positive infinity gets here.
  if (std::isinf(value)) throw Stop::math(kMathOverflow);
  return std::sqrt(value);
}

}  // namespace pavlex
