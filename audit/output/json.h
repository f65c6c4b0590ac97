// The audit as one JSON object, for scripts; doc/pavlex-audit.schema.json
// is its schema. Always one object, also when the data cannot be read:
// then "readStop" holds the stop and only the warnings are there besides.
// PAVLEX's values with 9 significant digits, exact ones with 17, null
// where a value is missing or undefined.
#ifndef PAVLEX_AUDIT_OUTPUT_JSON_H_
#define PAVLEX_AUDIT_OUTPUT_JSON_H_

#include <string>

#include "audit/verdict/audit.h"
#include "audit/verdict/verdict.h"

namespace pavlex::audit {

// `verdict` is verdictOf(audit) for an audit whose data were read; a read
// stop has none to show.
std::string auditJson(const Audit& audit, const Verdict& verdict);

// The object of a wrong command line: the error and the usage line.
std::string argumentErrorJson(const std::string& error,
                              const std::string& usage);

// A single-precision value with 9 significant digits (printf's %.9g).
std::string singleDigits(float value);

// A JSON string literal of `text`, valid whatever its bytes: UTF-8
// sequences as they are, any other byte as U+FFFD, control characters,
// quotes and backslashes escaped.
std::string jsonString(const std::string& text);

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_OUTPUT_JSON_H_
