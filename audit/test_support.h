// Helpers of the audit's unit tests: exact decimals and small data sets.
#ifndef PAVLEX_AUDIT_TEST_SUPPORT_H_
#define PAVLEX_AUDIT_TEST_SUPPORT_H_

#include <gmpxx.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <string>
#include <vector>

#include "audit/exact/exact_data.h"
#include "audit/exact/signed_root.h"
#include "audit/exact/stored_data.h"

namespace pavlex::audit {

// The exact rational of a decimal such as "-12.345" or "1e-30".
inline mpq_class decimal(const std::string& text) {
  const std::size_t e = text.find_first_of("eE");
  const std::string mantissa = text.substr(0, e);
  const int exponent =
      e == std::string::npos ? 0 : std::stoi(text.substr(e + 1));
  const std::size_t point = mantissa.find('.');
  std::string digits = mantissa;
  int places = 0;
  if (point != std::string::npos) {
    digits.erase(point, 1);
    places = static_cast<int>(mantissa.size() - point - 1);
  }
  mpq_class value(mpz_class(digits, 10));
  return value * powerOfTen(exponent - places);
}

inline SignedRoot exactly(const std::string& text) {
  return SignedRoot::ofRational(decimal(text));
}

// Rows in the order of a data file: x1 y x2 [x3 [x4]].
inline StoredData dataOf(int k, const std::vector<std::vector<float>>& rows) {
  StoredData data;
  data.k = k;
  for (const std::vector<float>& row : rows) {
    data.x[0].push_back(row[0]);
    data.y.push_back(row[1]);
    for (int j = 2; j <= k; ++j) data.x[j - 1].push_back(row[j]);
    ++data.n;
  }
  return data;
}

// A data set both as written (the decimals, exactly) and as stored (each
// decimal rounded to the nearest single-precision value), rows in the
// order of a data file: x1 y x2 [x3 [x4]].
struct DecimalData {
  StoredData stored;
  ExactData written;
};

inline DecimalData decimalData(
    int k, const std::vector<std::vector<std::string>>& rows) {
  DecimalData data;
  std::vector<std::vector<float>> stored;
  data.written.k = k;
  for (const std::vector<std::string>& row : rows) {
    std::vector<float> values;
    mpq_class written[kMaxVariables + 1];
    for (std::size_t c = 0; c < row.size(); ++c) {
      values.push_back(std::stof(row[c]));
      written[c] = decimal(row[c]);
    }
    stored.push_back(values);
    data.written.appendRow(written);
  }
  data.stored = dataOf(k, stored);
  return data;
}

// y = 1 + 2 x1 + 3 x2 on six rows: every residual is 0.
inline StoredData exactFitData() {
  return dataOf(
      2,
      {{1, 9, 2}, {2, 8, 1}, {3, 19, 4}, {4, 18, 3}, {5, 29, 6}, {6, 28, 5}});
}

// A fresh folder for the data files of one test, removed afterwards.
class DataFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/pavlex-audit-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    ASSERT_EQ(system(("rm -rf '" + folder_ + "'").c_str()), 0);
  }

  std::string file(const std::string& name, const std::string& text) {
    const std::string path = folder_ + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  std::string folder_;
};

// Three rows at each of (x1, x2) = (0, 0), (1, 0), (0, 1), y = 1 + 2 x1 +
// 3 x2 + e with e = 1, -0.5, -0.5 in each: e is orthogonal to 1, x1 and x2,
// so the fitted values are 1, 3 and 4 and the residuals are e, exactly.
inline StoredData knownResidualsData() {
  return dataOf(2, {{0, 2, 0},
                    {0, 0.5f, 0},
                    {0, 0.5f, 0},
                    {1, 4, 0},
                    {1, 2.5f, 0},
                    {1, 2.5f, 0},
                    {0, 5, 1},
                    {0, 3.5f, 1},
                    {0, 3.5f, 1}});
}

// x2 = x1 + 1 exactly, x1 near 1000: X has rank 2, but PAVLEX's rounded
// sums leave its determinant non-zero, and its run prints a report.
inline StoredData roundedAwayDependenceData() {
  std::vector<std::vector<float>> rows;
  for (int i = 0; i < 8; ++i) {
    const float x1 = 1000 + 0.25f * static_cast<float>(i * i);
    rows.push_back(
        {x1,
         3 + 0.5f * static_cast<float>(i) + 0.25f * static_cast<float>(i % 3),
         x1 + 1});
  }
  return dataOf(2, rows);
}

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_TEST_SUPPORT_H_
