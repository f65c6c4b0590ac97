// The remedy of an offset worked out: the data as written shifted by
// round constants, read as PAVLEX would read the file of them, and
// audited. It runs PAVLEX's code, so it is one of the seams.
#ifndef PAVLEX_AUDIT_SHIFT_REMEDY_H_
#define PAVLEX_AUDIT_SHIFT_REMEDY_H_

#include <optional>
#include <string>

#include "audit/verdict/audit.h"

namespace pavlex::audit {

// For an audit whose figures are wrong or whose run stops, with a fit of
// the data as written and a column a shift moves; none otherwise. `file`
// names the shifted file in the remedy's command, which writes it.
std::optional<ShiftRemedy> shiftRemedy(const Audit& audit,
                                       const std::string& file,
                                       const std::string& command);

// "pavlex-audit --shifted SHIFTED DATAFILE K [N]", each name a shell word.
std::string shiftCommand(const std::string& shifted, const std::string& data,
                         int k, int rows);

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_SHIFT_REMEDY_H_
