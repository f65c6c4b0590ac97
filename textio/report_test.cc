#include "textio/report.h"

#include <string>

#include <gtest/gtest.h>

#include "textio/memory_platform.h"

namespace pavlex {
namespace {

std::string reportOf(const ReportValues& values) {
  MemorySource input("");
  MemorySink output;
  MemorySink error;
  Console console(ConsoleStreams{input, output, error, false, false});
  writeReport(console, values);
  console.finishRun();
  return output.bytes();
}

ReportValues sampleValues(int k) {
  ReportValues values;
  values.k = k;
  for (int j = 0; j <= k; ++j) values.b[j] = 1.234f * static_cast<float>(j + 1);
  for (int j = 1; j <= k; ++j) values.t[j] = -2.5f * static_cast<float>(j);
  values.residualDf = 6 - k - 1;
  values.rowCount = 6;
  values.multipleR = 0.987f;
  values.adjustedRSquared = -1.5f;
  values.fValue = 12.345f;
  values.rSquared = [] { return 0.974169f; };
  values.residualSd = [] { return 0.00001f; };
  return values;
}

TEST(ReportTest, TwoVariables) {
  EXPECT_EQ(reportOf(sampleValues(2)),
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

TEST(ReportTest, FourVariablesWithFieldsAtTheirLimits) {
  ReportValues values = sampleValues(4);
  values.t[1] = 1000.0f;    // too wide for F6.2
  values.t[2] = -100.0f;    // too wide as well
  values.t[3] = 999.994f;   // just fits
  values.fValue = 10000.0f; // too wide for F7.2
  const std::string report = reportOf(values);
  EXPECT_NE(report.find("model:      y = b0 + b1*x1 + b2*x2 + b3*x3 + b4*x4\r\n"),
            std::string::npos);
  EXPECT_NE(report.find("b1    .247E+01     t ****** with    1 d.f.\r\n"),
            std::string::npos);
  EXPECT_NE(report.find("b2    .370E+01     t ****** with    1 d.f.\r\n"),
            std::string::npos);
  EXPECT_NE(report.find("b3    .494E+01     t 999.99 with    1 d.f.\r\n"),
            std::string::npos);
  EXPECT_NE(report.find("b4    .617E+01     t -10.00 with    1 d.f.\r\n"),
            std::string::npos);
  EXPECT_NE(report.find("F     ******* with   4 and    1 degrees of freedom\r\n"),
            std::string::npos);
}

TEST(ReportTest, ThreeVariablesModelLineAndCounts) {
  ReportValues values = sampleValues(3);
  values.rowCount = 9000;
  values.residualDf = 8996;
  const std::string report = reportOf(values);
  EXPECT_NE(report.find("regression model:   y = b0 + b1*x1 + b2*x2 + b3*x3\r\n"),
            std::string::npos);
  EXPECT_NE(report.find("number of data points 9000\r\n"), std::string::npos);
  EXPECT_NE(report.find("F       12.35 with   3 and 8996 degrees of freedom\r\n"),
            std::string::npos);
}

}  // namespace
}  // namespace pavlex
