/*
 * Compares exactSums with sums formed directly in rationals, first over values of extreme sizes
 * and then over small integers worked by hand. Equality is exact, so one lost bit in a sum would
 * fail.
 */
#include "audit/exact/exact_sums.h"

#include <gtest/gtest.h>

#include <cfloat>

#include "audit/test_support.h"

namespace pavlex::audit {
namespace {

// Float to double and double to rational are both exact for finite values.
mpq_class q(float value) { return mpq_class(static_cast<double>(value)); }

// The extremes of single precision: the largest value, the smallest
// subnormal, values of both signs and of every size in one sum.
TEST(ExactSums, EverySumIsExact) {
  // The square of x1 alone adds terms near 1e77 and 2e-90, far more than a double's digits could
  // span.
  const std::vector<std::vector<float>> rows = {
      {FLT_MAX, 1.0f, -FLT_TRUE_MIN},
      {FLT_TRUE_MIN, -3.5f, 1e-20f},
      {-1.25f, FLT_MAX, 7.0f},
      {1e30f, 0.1f, -FLT_MIN},
  };
  const StoredData data = dataOf(2, rows);
  const ExactSums sums = exactSums(exactDataOf(data));
  ASSERT_EQ(sums.gram.size(), 3u);
  EXPECT_EQ(sums.gram[0][0], 4);
  // Index 0 is the constant column, so j = 1 reads data.x[0].
  const auto x = [&](int j, int i) {
    return j == 0 ? mpq_class(1) : q(data.x[j - 1][i]);
  };
  for (int a = 0; a <= 2; ++a) {
    mpq_class xy;
    for (int i = 0; i < data.n; ++i) xy += x(a, i) * q(data.y[i]);
    EXPECT_EQ(sums.xy[a], xy) << a;
    // Covers both triangles, as exactSums computes one and mirrors it.
    for (int b = 0; b <= 2; ++b) {
      mpq_class sum;
      for (int i = 0; i < data.n; ++i) sum += x(a, i) * x(b, i);
      EXPECT_EQ(sums.gram[a][b], sum) << a << "," << b;
    }
  }
  mpq_class yy;
  for (int i = 0; i < data.n; ++i) yy += q(data.y[i]) * q(data.y[i]);
  EXPECT_EQ(sums.yy, yy);
}

// Two rows cannot give five columns full rank, but the sums need no inverse.
TEST(ExactSums, ColumnsOfFourVariables) {
  const StoredData data = dataOf(4, {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}});
  const ExactSums sums = exactSums(exactDataOf(data));
  ASSERT_EQ(sums.gram.size(), 5u);
  EXPECT_EQ(sums.gram[1][4], 1 * 5 + 6 * 10);  // x1 x4
  EXPECT_EQ(sums.gram[2][3], 3 * 4 + 8 * 9);   // x2 x3
  EXPECT_EQ(sums.gram[0][4], 5 + 10);
  EXPECT_EQ(sums.xy[0], 2 + 7);
  EXPECT_EQ(sums.xy[3], 4 * 2 + 9 * 7);  // x3 y
  EXPECT_EQ(sums.yy, 4 + 49);
}

}  // namespace
}  // namespace pavlex::audit
