// PAVLEX's own regression and report on the stored values: the figures as
// its report writer prints them and the single-precision values behind
// them, or the stop its run would end with. One of the two places where
// the audit reaches PAVLEX's code.
#ifndef PAVLEX_AUDIT_PAVLEX_RUN_H_
#define PAVLEX_AUDIT_PAVLEX_RUN_H_

#include "audit/exact/stored_data.h"
#include "audit/verdict/legacy_run.h"

namespace pavlex::audit {

LegacyRun runWithPavlex(const StoredData& data);

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_PAVLEX_RUN_H_
