// The figures of PAVLEX's report that the audit checks, in the order of
// its output (b0 ... bk, t1 ... tk, multipleR, rSquared, adjustedRSquared,
// residualSd, F), each with the field descriptor it is printed with.
#ifndef PAVLEX_AUDIT_EXACT_FIGURES_H_
#define PAVLEX_AUDIT_EXACT_FIGURES_H_

#include <string>
#include <vector>

namespace pavlex::audit {

// Fw.d and Ew.d.
enum class FieldKind { kFixed, kExponent };

struct FieldDescriptor {
  FieldKind kind;
  int width;
  int decimals;
};

enum class FigureKind {
  kCoefficient,  // b0 ... bk
  kSlopeT,       // t1 ... tk
  kMultipleR,
  kRSquared,
  kAdjustedRSquared,
  kResidualSd,
  kF,
};

struct Figure {
  FigureKind kind;
  int index;          // j of bj and tj, 0 otherwise
  std::string name;   // the name in the JSON output
  std::string label;  // the name in the table for people
  FieldDescriptor field;
};

// k is 2, 3 or 4.
std::vector<Figure> reportFigures(int k);

// Each of the two fields of a record of the residual file: the fitted
// value and the residual of a row.
inline constexpr FieldDescriptor kResidualField{FieldKind::kExponent, 14, 4};

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_EXACT_FIGURES_H_
