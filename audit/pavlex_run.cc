/*
 * Runs PAVLEX's regression on stored data and collects what its run would show: the printed
 * figures with the floats behind them, the residual rows, or the code and text of a stop. The
 * stored columns are copied into a DataTable, and the regression fills one RegressionResults that
 * both the residual rows and the report are made from. The report is written to a quiet console,
 * split into lines, and each figure is cut out by its label and column. A stop in the regression
 * ends the run before any of this; a stop in the residuals costs only the residuals.
 */
#include "audit/pavlex_run.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "audit/exact/figures.h"
#include "audit/quiet_console.h"
#include "regression/data_table.h"
#include "regression/fitted_values.h"
#include "regression/regression.h"
#include "textio/console.h"
#include "textio/fields.h"
#include "textio/report.h"
#include "textio/stop.h"

namespace pavlex::audit {

namespace {

void takeStop(const Stop& stop, LegacyRun& run) {
  run.stopCode = stopCode(stop);
  run.stopText = stopDetail(stop);
}

// The report's lines as the console shows them (without the carriage
// control of their records).
std::vector<std::string> reportLines(const RegressionResults& results,
                                     std::int32_t n) {
  QuietConsole quiet;
  writeReport(quiet.console, results, n);
  quiet.console.finishRun();
  std::vector<std::string> lines;
  const std::string& bytes = quiet.output();
  // A last piece without a line end still counts as a line, while a closing line end adds no empty
  // one.
  for (std::size_t start = 0; start < bytes.size();) {
    std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Where a figure's field stands: on the line that starts with `label`,
// from column `column` (counted from 0) of the console line.
struct FieldPlace {
  std::string label;
  std::size_t column;
};

// The labels and columns mirror the layout writeReport prints, so a change there must be followed
// here. A coefficient and its t value share one line, at columns 5 and 21. A new kind of figure
// needs a case both here and in valueOf.
FieldPlace placeOf(const Figure& figure) {
  const std::string coefficient = "b" + std::to_string(figure.index) + " ";
  switch (figure.kind) {
    case FigureKind::kCoefficient: return {coefficient, 5};
    case FigureKind::kSlopeT: return {coefficient, 21};
    case FigureKind::kMultipleR:
      return {"multiple correlation coefficient", 33};
    case FigureKind::kRSquared: return {"squared R", 33};
    case FigureKind::kAdjustedRSquared: return {"adjusted squared R", 33};
    case FigureKind::kResidualSd:
      return {"standard deviation of residuals", 34};
    case FigureKind::kF: return {"F ", 6};
  }
  return {};
}

std::string cutField(const std::vector<std::string>& lines,
                     const Figure& figure) {
  const FieldPlace place = placeOf(figure);
  const auto width = static_cast<std::size_t>(figure.field.width);
  for (const std::string& line : lines) {
    // The length check keeps substr from returning a shortened field: a t value 6 wide at column
    // 21 needs a line of at least 27 characters.
    if (line.compare(0, place.label.size(), place.label) == 0 &&
        line.size() >= place.column + width) {
      return line.substr(place.column, width);
    }
  }
  throw std::logic_error("the report has no field for " + figure.name);
}

// Taken from the results, not parsed back from the field, so it keeps the digits that printing
// rounds away.
float valueOf(const Figure& figure, const RegressionResults& results) {
  switch (figure.kind) {
    case FigureKind::kCoefficient: return results.b[figure.index];
    case FigureKind::kSlopeT: return results.t[figure.index];
    case FigureKind::kMultipleR: return results.multipleR;
    case FigureKind::kRSquared: return rSquared(results);
    case FigureKind::kAdjustedRSquared: return results.adjustedRSquared;
    case FigureKind::kResidualSd: return residualSd(results);
    case FigureKind::kF: return results.fValue;
  }
  return 0;
}

constexpr int kResidualWidth = kResidualField.width;
constexpr int kResidualDecimals = kResidualField.decimals;

// The rows the residual file would hold. Storing a fitted value or a
// residual can overflow; that stop ends the file, not the report.
void takeResiduals(const RegressionResults& results, const DataTable& table,
                   std::int32_t n, LegacyRun& run) {
  try {
    for (std::int32_t i = 1; i <= n; ++i) {
      const FittedRow row = fitRow(results, table, i);
      char fitted[kResidualWidth];
      char residual[kResidualWidth];
      formatExponent(fitted, kResidualWidth, kResidualDecimals, row.yFit);
      formatExponent(residual, kResidualWidth, kResidualDecimals, row.yRes);
      // The buffers are exactly as wide as the field, with no room for a terminator, hence the
      // explicit lengths.
      run.residuals.push_back({row.yFit, row.yRes,
                               std::string(fitted, kResidualWidth),
                               std::string(residual, kResidualWidth)});
    }
  } catch (const Stop& stop) {
    // Rows already taken go too: a stop at row 5 drops the first four.
    run.residuals.clear();
    run.residualStopCode = stopCode(stop);
  }
}

}  // namespace

LegacyRun runWithPavlex(const StoredData& data) {
  const auto table = std::make_unique<DataTable>();
  for (int i = 1; i <= data.n; ++i) {
    table->at(kColumnY, i) = data.y[i - 1];
    for (int j = 1; j <= data.k; ++j) {
      // The table counts rows from 1, the stored vectors from 0: x2 of row 1 comes from
      // data.x[1][0].
      table->at(xColumn(j), i) = data.x[j - 1][i - 1];
    }
  }
  LegacyRun run;
  RegressionResults results;
  // A stop of the regression is the result of PAVLEX's run, not a failure
  // of the audit. A zero determinant draws its message, then its stop.
  try {
    runRegression(data.k, *table, data.n, results);
    if (results.zeroDeterminant) {
      run.zeroDeterminantMessages = 1;
      results.zeroDeterminant->raise();
    }
  } catch (const Stop& stop) {
    takeStop(stop, run);
  }
  if (run.stopped()) return run;

  takeResiduals(results, *table, data.n, run);
  const std::vector<std::string> lines = reportLines(results, data.n);
  for (const Figure& figure : reportFigures(data.k)) {
    // Figures keep the order of reportFigures, so callers can pair the two lists by index.
    run.figures.push_back({cutField(lines, figure), valueOf(figure, results)});
  }
  return run;
}

}  // namespace pavlex::audit
