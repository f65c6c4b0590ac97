// The shape of a data set from its exact sums: constant columns, the
// exact dependence, and the condition numbers raw, centred and scaled.
#include "audit/exact/data_facts.h"

#include <gtest/gtest.h>

#include "audit/exact/exact_fit.h"
#include "audit/test_support.h"

namespace pavlex::audit {
namespace {

DataFacts factsOf(const StoredData& data) {
  return dataFacts(exactSums(exactDataOf(data)), data.k);
}

double value(const std::optional<BigFloat>& number) {
  return number ? mpfr_get_d(number->get(), MPFR_RNDN) : -1;
}

// x1 = ±1 and x2 = ±1 in a full design, then moved by 1000 and scaled by
// 100: the correlation matrix stays the identity (condition 1), the
// centred cross products are diag(100² n, n), and X'X grows huge.
TEST(DataFacts, CentringAndScalingRemoveAnOffsetAndAScale) {
  std::vector<std::vector<float>> rows;
  for (int i = 0; i < 8; ++i) {
    const float x1 = i & 1 ? 1.0f : -1.0f, x2 = i & 2 ? 1.0f : -1.0f;
    rows.push_back({1000 + 100 * x1, static_cast<float>(i * i % 5), 1000 + x2});
  }
  const StoredData data = dataOf(2, rows);
  const DataFacts facts = factsOf(data);
  EXPECT_EQ(facts.rank, 3);
  EXPECT_FALSE(facts.dependence);
  EXPECT_DOUBLE_EQ(value(facts.correlation), 1.0);
  // diag(8, 80000, 8): 10^4.
  EXPECT_DOUBLE_EQ(value(facts.centred), 1e4);
  EXPECT_GT(value(exactFit(data).condition), 1e9);
}

// x3 = x1 + x2 + small: the correlation matrix is ill-conditioned, and its
// smallest eigenvector gives back the relation in the variables' units.
TEST(DataFacts, TheNearRelationOfCollinearVariables) {
  std::vector<std::vector<float>> rows;
  for (int i = 0; i < 12; ++i) {
    const float x1 = static_cast<float>(i % 4) - 1.5f;
    const float x2 = static_cast<float>(i % 3) - 1.0f;
    const float small = (i % 2 ? 1 : -1) * 0.001f;
    rows.push_back(
        {x1, static_cast<float>(i), x2, 5 + 2 * x1 - 3 * x2 + small, 0});
  }
  const DataFacts facts = factsOf(dataOf(3, rows));
  EXPECT_GT(value(facts.correlation), 1e5);
  ASSERT_TRUE(facts.nearRelation);
  const NearRelation& relation = *facts.nearRelation;
  EXPECT_EQ(relation.subject, 3);
  ASSERT_EQ(relation.terms.size(), 2u);
  EXPECT_EQ(relation.terms[0].first, 1);
  EXPECT_NEAR(relation.terms[0].second, 2, 1e-3);
  EXPECT_EQ(relation.terms[1].first, 2);
  EXPECT_NEAR(relation.terms[1].second, -3, 1e-3);
  EXPECT_NEAR(relation.constant, 5, 1e-3);
}

TEST(DataFacts, ConstantColumnsAndExactDependence) {
  // x2 = 5, y = 7: constant; then x3 = 2 x1 + x2 - 1.
  const DataFacts constant = factsOf(dataOf(
      2, {{1, 7, 5}, {2, 7, 5}, {3, 7, 5}, {4, 7, 5}, {5, 7, 5}, {6, 7, 5}}));
  EXPECT_TRUE(constant.constantY);
  EXPECT_EQ(constant.constantX, (std::vector<bool>{false, true}));
  EXPECT_EQ(constant.rank, 2);
  EXPECT_FALSE(constant.correlation);
  const DataFacts dependent = factsOf(dataOf(3, {{1, 3, 2, 3},
                                                 {2, 1, 4, 7},
                                                 {3, 4, 1, 6},
                                                 {4, 1, 8, 15},
                                                 {5, 5, 3, 12},
                                                 {6, 9, 5, 16}}));
  EXPECT_FALSE(dependent.constantY);
  EXPECT_EQ(dependent.rank, 3);
  ASSERT_TRUE(dependent.dependence);
  // c0 + c1 x1 + c2 x2 + c3 x3 = 0 for every row: a multiple of (-1, 2, 1, -1).
  const RationalVector& c = *dependent.dependence;
  ASSERT_NE(sgn(c[3]), 0);
  const std::vector<mpq_class> expected = {-1, 2, 1, -1};
  for (int j = 0; j < 4; ++j) EXPECT_EQ(c[j] / -c[3], expected[j]) << j;
}

}  // namespace
}  // namespace pavlex::audit
