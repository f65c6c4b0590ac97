/*
 * Repeats the refused operation on the kept operand, which throws its stop.
 */
#include "regression/deferred_stop.h"

namespace pavlex {

void DeferredStop::raise() const {
  if (operation_ == Operation::kDivision) stopDivision(operand_);
  stopStore(operand_);
}

}  // namespace pavlex
