/*
 * Raises deferred stops of both kinds and runs the checked operation each stands for, then
 * compares both with the expected code.
 */
#include "regression/deferred_stop.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>

#include "tests/support/regression_helpers.h"

namespace pavlex {
namespace {

using testing_support::stopOf;

// Raised later, a deferred stop is the one its operation throws at once.
TEST(DeferredStop, RaisesTheStopOfItsOperation) {
  // Infinity less infinity gives a NaN, while twice FLT_MAX is a number too large for single
  // precision.
  const Extended nan = Extended(INFINITY) - Extended(INFINITY);
  const Extended beyond = Extended(FLT_MAX) * 2;
  // The numerator decides the code of a division by zero: 1 gives kDivideByZero, 0 gives
  // kInvalidOperation.
  const struct {
    DeferredStop deferred;
    std::function<void()> operation;
    int code;
  } cases[] = {
      {DeferredStop::division(1), [] { divide(1, 0); }, kDivideByZero},
      {DeferredStop::division(0), [] { divide(0, 0); }, kInvalidOperation},
      {DeferredStop::store(beyond), [&] { storeSingle(beyond); }, kOverflow},
      {DeferredStop::store(-beyond), [&] { storeSingle(-beyond); }, kOverflow},
      {DeferredStop::store(nan), [&] { storeSingle(nan); }, kInvalidOperation},
  };
  for (const auto& c : cases) {
    const auto deferred = stopOf([&] { c.deferred.raise(); });
    const auto direct = stopOf(c.operation);
    ASSERT_TRUE(deferred && direct);
    EXPECT_EQ(deferred->kind(), StopKind::kArithmetic);
    // Each stop is held against the listed code, as two equally wrong stops would still match each
    // other.
    EXPECT_EQ(deferred->code(), c.code);
    EXPECT_EQ(direct->code(), c.code);
  }
}

}  // namespace
}  // namespace pavlex
