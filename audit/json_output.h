// The audit as one JSON object, for scripts:
//   {"file": ..., "k": ..., "n": ..., "stop": ..., "rank": ...,
//    "condition": ..., "quantities": [{"name": ..., "printed": ...,
//    "legacy": ..., "exact": ..., "exactPrinted": ..., "digits": ...}, ...]}
// legacy with 9 significant digits, exact with 17, null where a value is
// missing or undefined.
#ifndef PAVLEX_AUDIT_JSON_OUTPUT_H_
#define PAVLEX_AUDIT_JSON_OUTPUT_H_

#include <string>

#include "audit/audit.h"

namespace pavlex::audit {

std::string auditJson(const Audit& audit);

// A single-precision value with 9 significant digits (printf's %.9g).
std::string singleDigits(float value);

// A JSON string literal of `text`.
std::string jsonString(const std::string& text);

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_JSON_OUTPUT_H_
