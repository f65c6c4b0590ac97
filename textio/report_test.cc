/*
 * Checks the report byte by byte as a console held in memory receives it. Each test starts from
 * the same sample results, changes what it needs and renders them; the first compares the whole
 * report, the others look for single lines.
 */
#include "textio/report.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/support/memory_console.h"

namespace pavlex {
namespace {

// The default of six rows agrees with the residual degrees of freedom in sampleResults; a test
// that passes another count sets residualDf to match.
std::string reportOf(const RegressionResults& results,
                     std::int32_t rowCount = 6) {
  MemoryConsole memory;
  writeReport(memory.console, results, rowCount);
  memory.console.finishRun();
  return memory.output.bytes();
}

// Results of a regression over six rows. Squared R (.974169) and the
// standard deviation of the residuals (the square root of 3e-10 / 3) are
// formed by the report from multipleR, ssResidual and residualDf.
RegressionResults sampleResults(int k) {
  RegressionResults results;
  results.k = k;
  for (int j = 0; j <= k; ++j) {
    // Gives 1.234, 2.468, 3.702, 4.936 and 6.17, which E9.3 shows as .123E+01, .247E+01, .370E+01,
    // .494E+01 and .617E+01.
    results.b[j] = 1.234f * static_cast<float>(j + 1);
  }
  for (int j = 1; j <= k; ++j) results.t[j] = -2.5f * static_cast<float>(j);
  // Six rows less k slopes and the intercept: 3 for k = 2, 1 for k = 4.
  results.residualDf = 6 - k - 1;
  results.multipleR = 0.987f;
  results.adjustedRSquared = -1.5f;
  results.ssResidual = 3e-10f;
  results.fValue = 12.345f;
  return results;
}

// Fixes the layout as a whole, including fractions without a leading zero (.99). The F value
// 12.345f is stored slightly above 12.345, so it prints as 12.35.
TEST(ReportTest, TwoVariables) {
  EXPECT_EQ(reportOf(sampleResults(2)),
            " \r\n"
            "---------------------------------------------------\r\n"
            "multiple regression model:  y = b0 + b1*x1 + b2*x2\r\n"
            " \r\n"
            "b0    .123E+01\r\n"
            "b1    .247E+01     t  -2.50 with    3 d.f.\r\n"
            "b2    .370E+01     t  -5.00 with    3 d.f.\r\n"
            " \r\n"
            "number of data points    6\r\n"
            " \r\n"
            "multiple correlation coefficient   .99\r\n"
            "squared R                          .97\r\n"
            "adjusted squared R               -1.50\r\n"
            " \r\n"
            "standard deviation of residuals    .100E-04\r\n"
            " \r\n"
            "F       12.35 with   2 and    3 degrees of freedom\r\n"
            "---------------------------------------------------\r\n");
}

// A value too wide for its field becomes asterisks. 1000.00 and -100.00 need seven characters
// where F6.2 has six, and 10000.00 needs eight where F7.2 has seven. 999.994 rounds to 999.99 and
// fills its six exactly, while t[4] keeps its sample value of -10.00.
TEST(ReportTest, FourVariablesWithFieldsAtTheirLimits) {
  RegressionResults results = sampleResults(4);
  results.t[1] = 1000.0f;     // too wide for F6.2
  results.t[2] = -100.0f;     // too wide as well
  results.t[3] = 999.994f;    // just fits
  results.fValue = 10000.0f;  // too wide for F7.2
  const std::string report = reportOf(results);
  EXPECT_NE(
      report.find("model:      y = b0 + b1*x1 + b2*x2 + b3*x3 + b4*x4\r\n"),
      std::string::npos);
  EXPECT_NE(report.find("b1    .247E+01     t ****** with    1 d.f.\r\n"),
            std::string::npos);
  EXPECT_NE(report.find("b2    .370E+01     t ****** with    1 d.f.\r\n"),
            std::string::npos);
  EXPECT_NE(report.find("b3    .494E+01     t 999.99 with    1 d.f.\r\n"),
            std::string::npos);
  EXPECT_NE(report.find("b4    .617E+01     t -10.00 with    1 d.f.\r\n"),
            std::string::npos);
  EXPECT_NE(
      report.find("F     ******* with   4 and    1 degrees of freedom\r\n"),
      std::string::npos);
}

TEST(ReportTest, ThreeVariablesModelLineAndCounts) {
  RegressionResults results = sampleResults(3);
  // 9000 rows less three slopes and the intercept. Both counts have four digits and so fill their
  // fields without padding.
  results.residualDf = 8996;
  const std::string report = reportOf(results, 9000);
  EXPECT_NE(
      report.find("regression model:   y = b0 + b1*x1 + b2*x2 + b3*x3\r\n"),
      std::string::npos);
  EXPECT_NE(report.find("number of data points 9000\r\n"), std::string::npos);
  EXPECT_NE(
      report.find("F       12.35 with   3 and 8996 degrees of freedom\r\n"),
      std::string::npos);
}

}  // namespace
}  // namespace pavlex
