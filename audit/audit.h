// One audit: PAVLEX's run and the exact fit of the same stored values,
// side by side, figure by figure.
#ifndef PAVLEX_AUDIT_AUDIT_H_
#define PAVLEX_AUDIT_AUDIT_H_

#include <optional>
#include <string>
#include <vector>

#include "audit/exact_fit.h"
#include "audit/figures.h"
#include "audit/legacy_run.h"
#include "audit/signed_root.h"
#include "audit/stored_data.h"

namespace pavlex::audit {

struct FigureAudit {
  Figure figure;
  std::optional<std::string> printed;       // the report's field, trimmed
  std::optional<float> legacy;              // the value behind it
  std::optional<SignedRoot> exact;          // none where undefined
  std::optional<std::string> exactPrinted;  // the exact value in the field
  std::optional<int> digits;                // right digits of `legacy`

  // Printed, and not what the exact value prints (or it has none).
  bool printedWrong() const;
};

struct Audit {
  std::string file;
  int k = 0;
  int n = 0;
  LegacyRun legacy;
  ExactFit exact;
  std::vector<FigureAudit> figures;
};

Audit compareRuns(const std::string& file, const StoredData& data,
                  LegacyRun legacy, ExactFit exact);

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_AUDIT_H_
