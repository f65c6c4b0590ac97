/*
 * Writes the result report of one regression to the console from top to bottom, taking all its
 * figures from the results and the row count. Rules and model lines go out as list text, the other
 * lines as formatted records. The first character of a record does not show in the output, so
 * every record here begins with a blank: " number" prints as "number".
 */
#include "textio/report.h"

#include <string_view>

#include "textio/record.h"

namespace pavlex {

namespace {

constexpr std::string_view kRule =
    "---------------------------------------------------";

// What the report of each model has of its own.
struct ReportModel {
  std::string_view modelLine;
  std::string_view fDegreesText;  // the first degrees of freedom of F
};

// Precondition: k is 2, 3 or 4. It indexes the table unchecked as k - 2, so the rows must stay in
// the order of k.
const ReportModel& reportModel(int k) {
  static const ReportModel kModels[] = {
      {"multiple regression model:  y = b0 + b1*x1 + b2*x2", " with   2 and "},
      {"regression model:   y = b0 + b1*x1 + b2*x2 + b3*x3", " with   3 and "},
      {"model:      y = b0 + b1*x1 + b2*x2 + b3*x3 + b4*x4", " with   4 and "},
  };
  return kModels[k - 2];
}

// The label has room for one digit, so j must stay within 0 ... 9; j = 2 gives " b2   ". The array
// has no terminating null, hence the explicit length.
void writeCoefficientLabel(Record& record, int j) {
  const char label[] = {' ', 'b', static_cast<char>('0' + j), ' ', ' ', ' '};
  record.text(std::string_view(label, sizeof label));
}

}  // namespace

void writeReport(Console& console, const RegressionResults& results,
                 std::int32_t rowCount) {
  const ReportModel& model = reportModel(results.k);
  console.writeBlankLines(1);
  console.writeListText(kRule);
  console.writeListText(model.modelLine);
  console.writeBlankLines(1);

  Record intercept;
  writeCoefficientLabel(intercept, 0);
  // The view points into the record's own characters, so the record must outlive the call. The
  // temporaries below do, as they last until the end of the full expression.
  console.writeRecord(intercept.exponent(9, 3, results.b[0]).view());
  for (int j = 1; j <= results.k; ++j) {
    Record slope;
    writeCoefficientLabel(slope, j);
    console.writeRecord(slope.exponent(9, 3, results.b[j])
                            .text("     t ")
                            .fixed(6, 2, results.t[j])
                            .text(" with ")
                            .integer(4, results.residualDf)
                            .text(" d.f.")
                            .view());
  }
  console.writeBlankLines(1);
  console.writeRecord(
      Record().text(" number of data points ").integer(4, rowCount).view());
  console.writeBlankLines(1);
  // The labels of these three lines are padded to one length, which keeps their values in one
  // column.
  console.writeRecord(Record()
                          .text(" multiple correlation coefficient ")
                          .fixed(5, 2, results.multipleR)
                          .view());
  console.writeRecord(Record()
                          .text(" squared R                        ")
                          .fixed(5, 2, rSquared(results))
                          .view());
  console.writeRecord(Record()
                          .text(" adjusted squared R               ")
                          .fixed(5, 2, results.adjustedRSquared)
                          .view());
  console.writeBlankLines(1);
  console.writeRecord(Record()
                          .text(" standard deviation of residuals   ")
                          .exponent(9, 3, residualSd(results))
                          .view());
  console.writeBlankLines(1);
  // Both degrees of freedom take four columns: the first is padded within the model's text, the
  // second by the integer field.
  console.writeRecord(Record()
                          .text(" F     ")
                          .fixed(7, 2, results.fValue)
                          .text(model.fDegreesText)
                          .integer(4, results.residualDf)
                          .text(" degrees of freedom")
                          .view());
  console.writeListText(kRule);
}

}  // namespace pavlex
