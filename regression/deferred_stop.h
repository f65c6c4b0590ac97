// A stop the engine has found and leaves to its caller, so that what the
// run shows before it comes first: the message of a zero determinant
// before the stop of the division by that pivot, the residual records of
// the rows before a row that does not store. Raised through the checked
// operation that found it, it is the stop that operation would have
// thrown there.
#ifndef PAVLEX_REGRESSION_DEFERRED_STOP_H_
#define PAVLEX_REGRESSION_DEFERRED_STOP_H_

#include "numeric/extended.h"

namespace pavlex {

class DeferredStop {
 public:
  // The division of `numerator` by zero.
  static DeferredStop division(Extended numerator) {
    return DeferredStop(Operation::kDivision, numerator);
  }
  // The store of `value`, which storeSingle refuses.
  static DeferredStop store(Extended value) {
    return DeferredStop(Operation::kStore, value);
  }

  [[noreturn]] void raise() const;

 private:
  enum class Operation { kDivision, kStore };

  DeferredStop(Operation operation, Extended operand)
      : operation_(operation), operand_(operand) {}

  Operation operation_;
  Extended operand_;
};

}  // namespace pavlex

#endif  // PAVLEX_REGRESSION_DEFERRED_STOP_H_
