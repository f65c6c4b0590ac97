// The remedy for an offset: every column of the data moved by a round
// constant, exactly in decimals, so that single precision holds the
// columns' spread instead of their common part. The slopes stay what they
// are; b0 of the data as written is b0' + c_y − c_1 b1 − ... − c_k bk,
// from the b's of the shifted data.
#ifndef PAVLEX_AUDIT_VERDICT_SHIFT_H_
#define PAVLEX_AUDIT_VERDICT_SHIFT_H_

#include <gmpxx.h>

#include <string>
#include <vector>

#include "audit/exact/exact_data.h"

namespace pavlex::audit {

// The constants subtracted from each column; 0 for a column left as it is.
struct Shift {
  int k = 0;
  mpq_class y;
  std::vector<mpq_class> x;  // x1 ... xk at 0 ... k - 1

  bool any() const;
};

// For each column that has a spread, the roundest constant within a
// quarter of the spread of its mean: a whole multiple of a power of ten no
// finer than a tenth of the spread's, so the shifted values need no
// decimals beyond those of the written ones and the spread's. 0 for a
// column whose mean lies that near 0 already, or whose shifted values a
// list read would not take (more than 100 characters).
Shift roundShift(const ExactData& data);

ExactData shiftedData(const ExactData& data, const Shift& shift);

// The rows as a data file: x1 y x2 ... of one row a line, each value in
// exact decimals (exactDecimal), blank-separated.
std::string dataFileText(const ExactData& data);

// b0' + c_y − Σ c_j b_j, for b0' ... bk of the shifted data.
mpq_class unshiftedIntercept(const Shift& shift,
                             const std::vector<mpq_class>& b);

// "b0 = b0' + 55 - 1000 b1 - 5000 b2": b0' being the b0 of the shifted data.
std::string interceptFormula(const Shift& shift);

// What is subtracted: "x1 - 1000, y - 55 and x2 - 5000", in the order of
// the file, the columns left as they are left out.
std::string shiftedColumns(const Shift& shift);

// A value whose denominator divides a power of ten, exactly: "-12.5",
// "1000"; with an exponent ("15E-31") only where the plain decimals would
// be longer than 20 characters and longer than that.
std::string exactDecimal(const mpq_class& value);

// `text` as one word of a POSIX shell command: as it is when it holds only
// characters no shell treats specially, else in single quotes.
std::string shellWord(const std::string& text);

// The name the remedy proposes for the shifted file of `data`:
// "dir/name-shifted.dat" for "dir/name.dat".
std::string shiftedFileName(const std::string& data);

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_VERDICT_SHIFT_H_
