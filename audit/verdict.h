// What the audit means for the user, as a few paragraphs: every printed
// digit right; or which figures are wrong and what to do about it; or why
// PAVLEX's run stops.
#ifndef PAVLEX_AUDIT_VERDICT_H_
#define PAVLEX_AUDIT_VERDICT_H_

#include <string>
#include <vector>

#include "audit/audit.h"

namespace pavlex::audit {

std::vector<std::string> verdict(const Audit& audit);

// The condition number as the table shows it ("3.21e+05"), or "none".
std::string conditionText(const Audit& audit);

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_VERDICT_H_
