#include "audit/exact/data_facts.h"

#include <algorithm>
#include <cmath>

#include "audit/exact/condition_number.h"

namespace pavlex::audit {

namespace {

// A weight of the smallest eigenvector below this share of its largest
// puts its variable into no relation worth naming.
constexpr double kNamedWeight = 0.1;

// The centred cross products of the x's, C_jl = Σ (xj − x̄j)(xl − x̄l).
RationalMatrix centredProducts(const ExactSums& sums, int k) {
  RationalMatrix c(k, RationalVector(k));
  for (int j = 0; j < k; ++j) {
    for (int l = 0; l < k; ++l) {
      c[j][l] = sums.gram[j + 1][l + 1] -
                sums.gram[0][j + 1] * sums.gram[0][l + 1] / sums.n;
    }
  }
  return c;
}

BigFloat rootOf(const mpq_class& value) { return squareRoot(BigFloat(value)); }

// λmax(diag(n, C)) / λmin(diag(n, C)), with λmin(C) = 1 / λmax(C⁻¹).
BigFloat centredCondition(int n, const RationalMatrix& c,
                          const RationalMatrix& inverse) {
  const BigFloat count(static_cast<long>(n));
  const BigFloat largest = largestEigenvalue(c);
  const BigFloat smallest = BigFloat(1L) / largestEigenvalue(inverse);
  const BigFloat top = count < largest ? largest : count;
  const BigFloat bottom = smallest < count ? smallest : count;
  return top / bottom;
}

double toDouble(const BigFloat& value) {
  return mpfr_get_d(value.get(), MPFR_RNDN);
}

// The correlation matrix R = D^-1/2 C D^-1/2 and its inverse
// D^1/2 C⁻¹ D^1/2, D the diagonal of C; its condition number and the
// relation its smallest eigenvector describes.
void correlationFacts(const ExactSums& sums, const RationalMatrix& c,
                      const RationalMatrix& inverse, DataFacts& facts) {
  const std::size_t k = c.size();
  std::vector<BigFloat> root;  // sqrt(C_jj)
  for (std::size_t j = 0; j < k; ++j) root.push_back(rootOf(c[j][j]));
  FloatMatrix r(k, std::vector<BigFloat>(k));
  FloatMatrix rInverse(k, std::vector<BigFloat>(k));
  for (std::size_t j = 0; j < k; ++j) {
    for (std::size_t l = 0; l < k; ++l) {
      r[j][l] = BigFloat(c[j][l]) / (root[j] * root[l]);
      rInverse[j][l] = BigFloat(inverse[j][l]) * (root[j] * root[l]);
    }
  }
  const Eigenpair smallest = largestEigenpair(rInverse);
  facts.correlation = largestEigenpair(r).value * smallest.value;

  // Σ v_j (x_j − m_j) / s_j ≈ 0 for the eigenvector v, s_j = sqrt(C_jj):
  // solved for the variable of the largest weight.
  std::vector<double> weight;
  for (const BigFloat& v : smallest.vector) weight.push_back(toDouble(v));
  std::size_t subject = 0;
  for (std::size_t j = 1; j < k; ++j) {
    if (std::fabs(weight[j]) > std::fabs(weight[subject])) subject = j;
  }
  NearRelation relation;
  relation.subject = static_cast<int>(subject) + 1;
  const BigFloat count(static_cast<long>(sums.n));
  BigFloat constant = BigFloat(sums.gram[0][subject + 1]) / count;
  for (std::size_t j = 0; j < k; ++j) {
    if (j == subject ||
        std::fabs(weight[j]) < kNamedWeight * std::fabs(weight[subject])) {
      continue;
    }
    const BigFloat coefficient =
        BigFloat(-1L) * (smallest.vector[j] / smallest.vector[subject]) *
        (root[subject] / root[j]);
    constant = constant - coefficient * (BigFloat(sums.gram[0][j + 1]) / count);
    relation.terms.emplace_back(static_cast<int>(j) + 1, toDouble(coefficient));
  }
  relation.constant = toDouble(constant);
  if (!relation.terms.empty()) facts.nearRelation = relation;
}

}  // namespace

bool DataFacts::anyConstantX() const {
  return std::find(constantX.begin(), constantX.end(), true) != constantX.end();
}

std::optional<RationalVector> nullVector(RationalMatrix matrix) {
  // Reduced row echelon form; the first column without a pivot is free.
  const int size = static_cast<int>(matrix.size());
  std::vector<int> pivotColumn;
  int row = 0;
  int free = -1;
  for (int column = 0; column < size; ++column) {
    int pivot = -1;
    for (int r = row; r < size && pivot < 0; ++r) {
      if (sgn(matrix[r][column]) != 0) pivot = r;
    }
    if (pivot < 0) {
      if (free < 0) free = column;
      continue;
    }
    std::swap(matrix[pivot], matrix[row]);
    const mpq_class lead = matrix[row][column];
    for (mpq_class& value : matrix[row]) value /= lead;
    for (int r = 0; r < size; ++r) {
      if (r == row || sgn(matrix[r][column]) == 0) continue;
      const mpq_class factor = matrix[r][column];
      for (int j = 0; j < size; ++j) matrix[r][j] -= factor * matrix[row][j];
    }
    pivotColumn.push_back(column);
    ++row;
  }
  if (free < 0) return std::nullopt;
  RationalVector vector(size);
  vector[free] = 1;
  for (std::size_t r = 0; r < pivotColumn.size(); ++r) {
    if (pivotColumn[r] < free) vector[pivotColumn[r]] = -matrix[r][free];
  }
  return vector;
}

DataFacts dataFacts(const ExactSums& sums, int k) {
  DataFacts facts;
  facts.k = k;
  facts.rank = exactRank(sums.gram);
  facts.dependence = nullVector(sums.gram);
  const mpq_class yCentred = sums.yy - sums.xy[0] * sums.xy[0] / sums.n;
  facts.constantY = sgn(yCentred) == 0;
  if (!facts.constantY) facts.yOffset = BigFloat(mpq_class(sums.yy / yCentred));
  const RationalMatrix c = centredProducts(sums, k);
  for (int j = 0; j < k; ++j) facts.constantX.push_back(sgn(c[j][j]) == 0);

  // C is singular exactly when X is: the constant column is orthogonal
  // to the centred ones.
  const std::optional<RationalMatrix> inverse = exactInverse(c);
  if (!inverse) return facts;
  facts.centred = centredCondition(sums.n, c, *inverse);
  correlationFacts(sums, c, *inverse, facts);
  return facts;
}

}  // namespace pavlex::audit
