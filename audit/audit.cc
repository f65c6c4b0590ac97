/*
 * Joins PAVLEX's run and the exact fit by position: entry f of both lists must belong to entry f
 * of reportFigures.
 */
#include "audit/audit.h"

#include "audit/digits_rule.h"
#include "audit/exact_field.h"

namespace pavlex::audit {

bool FigureAudit::printedWrong() const {
  // False when nothing was printed, as after a stop; true when a field was printed though no exact
  // value exists.
  return printed && (!exactPrinted || *printed != *exactPrinted);
}

Audit compareRuns(const std::string& file, const StoredData& data,
                  LegacyRun legacy, ExactFit exact) {
  Audit audit;
  audit.file = file;
  audit.k = data.k;
  audit.n = data.n;
  const std::vector<Figure> figures = reportFigures(data.k);
  for (std::size_t f = 0; f < figures.size(); ++f) {
    FigureAudit figure{figures[f], {}, {}, exact.figures[f], {}, {}};
    if (!legacy.stopped()) {
      figure.printed = trimmed(legacy.figures[f].field);
      figure.legacy = legacy.figures[f].value;
    }
    // Digits need both values, so they stay empty after a stop.
    if (figure.exact) {
      figure.exactPrinted = trimmed(exactField(figure.figure.field, *figure.exact));
      if (figure.legacy) figure.digits = rightDigits(*figure.legacy, *figure.exact);
    }
    audit.figures.push_back(figure);
  }
  // Moved only now, as the loop reads both.
  audit.legacy = std::move(legacy);
  audit.exact = std::move(exact);
  return audit;
}

}  // namespace pavlex::audit
