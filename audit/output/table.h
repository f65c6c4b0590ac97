// The audit as a table for people, at most 79 columns wide whatever the
// file name: the heading; one line per figure with what PAVLEX prints and
// what the exact fits of the stored values and of the data as written
// print in the same field, the right digits and the digits lost to storage
// and to the arithmetic; the three values; the verdict and its causes; the
// data warnings. When the data cannot be read: the stop and the warnings.
#ifndef PAVLEX_AUDIT_OUTPUT_TABLE_H_
#define PAVLEX_AUDIT_OUTPUT_TABLE_H_

#include <string>

#include "audit/verdict/audit.h"
#include "audit/verdict/verdict.h"

namespace pavlex::audit {

constexpr int kTableWidth = 79;

// `verdict` as for auditJson.
std::string auditTable(const Audit& audit, const Verdict& verdict);

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_OUTPUT_TABLE_H_
