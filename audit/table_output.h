// The audit as a table for people, at most 79 columns wide: one line per
// figure (what PAVLEX prints, what the exact value prints in the same
// field, the right digits, both values), then the verdict.
#ifndef PAVLEX_AUDIT_TABLE_OUTPUT_H_
#define PAVLEX_AUDIT_TABLE_OUTPUT_H_

#include <string>

#include "audit/audit.h"

namespace pavlex::audit {

constexpr int kTableWidth = 79;

std::string auditTable(const Audit& audit);

// The paragraph's words in lines of at most `width` characters, the first
// line after `lead`, the others after as many blanks.
std::string wrapped(const std::string& lead, const std::string& paragraph,
                    int width);

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_TABLE_OUTPUT_H_
