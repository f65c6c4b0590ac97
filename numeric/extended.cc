#include "numeric/extended.h"

#include <cmath>

#include "numeric/stop.h"

namespace pavlex {

void stopStore(Extended value) {
  throw Stop::arithmetic(std::isnan(value) ? kInvalidOperation : kOverflow);
}

void stopDivision(Extended numerator) {
  throw Stop::arithmetic(numerator == 0 || std::isnan(numerator)
                             ? kInvalidOperation
                             : kDivideByZero);
}

Extended squareRoot(Extended value) {
  if (std::isnan(value)) throw Stop::math(kDomain);
  if (std::fabs(value) < std::numeric_limits<Extended>::min()) return 0;
  if (value < 0) throw Stop::math(kDomain);
  if (std::isinf(value)) throw Stop::math(kMathOverflow);
  return std::sqrt(value);
}

}  // namespace pavlex
