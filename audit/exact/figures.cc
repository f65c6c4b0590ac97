/*
 * Builds the report's list of figures, 2k + 6 entries (10 for k = 2). Its order is a contract:
 * exactFit stores its results by position in this list, so both must be read with the same k.
 */
#include "audit/exact/figures.h"

namespace pavlex::audit {

namespace {

constexpr FieldDescriptor kE93{FieldKind::kExponent, 9, 3};
constexpr FieldDescriptor kF52{FieldKind::kFixed, 5, 2};
constexpr FieldDescriptor kF62{FieldKind::kFixed, 6, 2};
constexpr FieldDescriptor kF72{FieldKind::kFixed, 7, 2};

}  // namespace

std::vector<Figure> reportFigures(int k) {
  std::vector<Figure> figures;
  for (int j = 0; j <= k; ++j) {
    const std::string name = "b" + std::to_string(j);
    figures.push_back({FigureKind::kCoefficient, j, name, name, kE93});
  }
  // Starts at 1, as b0 has no t value here; j also indexes the coefficient and the inverse's
  // diagonal directly, where 0 is the constant.
  for (int j = 1; j <= k; ++j) {
    const std::string name = "t" + std::to_string(j);
    figures.push_back({FigureKind::kSlopeT, j, name, name, kF62});
  }
  figures.push_back(
      {FigureKind::kMultipleR, 0, "multipleR", "multiple R", kF52});
  figures.push_back({FigureKind::kRSquared, 0, "rSquared", "squared R", kF52});
  figures.push_back({FigureKind::kAdjustedRSquared, 0, "adjustedRSquared",
                     "adj. sq. R", kF52});
  figures.push_back(
      {FigureKind::kResidualSd, 0, "residualSd", "residual SD", kE93});
  figures.push_back({FigureKind::kF, 0, "F", "F", kF72});
  return figures;
}

}  // namespace pavlex::audit
