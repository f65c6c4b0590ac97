/*
 * Checks exact rank and inverse on small matrices whose answers can be worked out by hand. Inputs
 * are built from integer rows through matrixOf, and results are compared for strict equality,
 * since rational arithmetic needs no tolerance.
 */
#include "audit/exact/rational_matrix.h"

#include <gtest/gtest.h>

namespace pavlex::audit {
namespace {

RationalMatrix matrixOf(const std::vector<std::vector<long>>& rows) {
  RationalMatrix matrix;
  for (const auto& row : rows) {
    RationalVector values;
    for (const long value : row) values.emplace_back(value);
    matrix.push_back(values);
  }
  return matrix;
}

TEST(RationalMatrix, RankByExactElimination) {
  EXPECT_EQ(exactRank(matrixOf({{0, 0}, {0, 0}})), 0);
  EXPECT_EQ(exactRank(matrixOf({{1, 2}, {2, 4}})), 1);
  EXPECT_EQ(exactRank(matrixOf({{0, 1}, {1, 0}})), 2);
  // The third row is the sum of the first two; a zero leads the second.
  EXPECT_EQ(exactRank(matrixOf({{1, 2, 3}, {0, 0, 5}, {1, 2, 8}})), 2);
  EXPECT_EQ(exactRank(matrixOf({{0, 0, 1}, {0, 1, 0}, {1, 0, 0}})), 3);
}

TEST(RationalMatrix, RankSeesDifferencesFarBelowDoublePrecision) {
  RationalMatrix matrix = matrixOf({{1, 1}, {1, 1}});
  // Doubles would round 1 + 10^-60 back to 1 and see rank 1; the exact determinant is 10^-60, so
  // the rank is 2.
  matrix[1][1] += mpq_class(1) / mpz_class("1" + std::string(60, '0'));
  EXPECT_EQ(exactRank(matrix), 2);
}

TEST(RationalMatrix, InverseTimesMatrixIsTheIdentity) {
  // The diagonal is all zeros, so elimination cannot simply divide by the first entry of the first
  // row.
  const RationalMatrix matrix =
      matrixOf({{0, 2, 1, 4}, {3, 0, 5, 1}, {1, 1, 0, 2}, {2, 7, 1, 0}});
  const std::optional<RationalMatrix> inverse = exactInverse(matrix);
  ASSERT_TRUE(inverse);
  for (int i = 0; i < 4; ++i) {
    RationalVector unit(4);
    unit[i] = 1;
    // The inverse times unit vector i is its column i, so this is column i of matrix × inverse.
    const RationalVector column = multiply(matrix, multiply(*inverse, unit));
    for (int j = 0; j < 4; ++j) EXPECT_EQ(column[j], unit[j]) << i << "," << j;
  }
}

TEST(RationalMatrix, KnownInverse) {
  const std::optional<RationalMatrix> inverse =
      exactInverse(matrixOf({{2, 1}, {1, 1}}));
  ASSERT_TRUE(inverse);
  EXPECT_EQ(*inverse, matrixOf({{1, -1}, {-1, 2}}));
}

TEST(RationalMatrix, SingularMatricesHaveNoInverse) {
  EXPECT_FALSE(exactInverse(matrixOf({{1, 2}, {2, 4}})));
  // Row 1 − 2 × row 2 + row 3 is zero: 1 − 8 + 7, 2 − 10 + 8, 3 − 12 + 9.
  EXPECT_FALSE(exactInverse(matrixOf({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}})));
}

}  // namespace
}  // namespace pavlex::audit
