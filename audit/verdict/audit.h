// One audit: PAVLEX's run beside the exact fit of the values it stores and
// the exact fit of the data as the file writes them, figure by figure,
// with what the data are like and what their reading puts in doubt. Or,
// when the data cannot be read, the stop and those doubts alone.
//
// FigureAudit is the result of one figure that every output reads: the
// three values, their fields, the right digits and the two losses.
#ifndef PAVLEX_AUDIT_VERDICT_AUDIT_H_
#define PAVLEX_AUDIT_VERDICT_AUDIT_H_

#include <optional>
#include <string>
#include <vector>

#include "audit/exact/data_facts.h"
#include "audit/exact/exact_data.h"
#include "audit/exact/exact_fit.h"
#include "audit/exact/figures.h"
#include "audit/exact/signed_root.h"
#include "audit/exact/stored_data.h"
#include "audit/verdict/legacy_run.h"
#include "audit/verdict/shift.h"
#include "audit/written/data_warnings.h"

namespace pavlex::audit {

struct FigureAudit {
  Figure figure;
  // PAVLEX's: the report's field, trimmed, and the value behind it; none
  // when its run stops.
  std::optional<std::string> printed;
  std::optional<float> legacy;
  // The exact fit of the values as stored, and the value in the field;
  // none where undefined.
  std::optional<SignedRoot> exact;
  std::optional<std::string> exactPrinted;
  // The exact fit of the data as written, and the value in the field.
  std::optional<SignedRoot> written;
  std::optional<std::string> writtenPrinted;
  // Right digits of PAVLEX's value against the stored and the written fit
  // (digits_rule.h); none where either is missing.
  std::optional<int> digits;
  std::optional<int> digitsWritten;
  // Digits lost by storing the data in single precision (the stored fit
  // against the written) and by PAVLEX's arithmetic (its value against the
  // stored fit); the second none when PAVLEX prints nothing.
  int storageLoss = 0;
  std::optional<int> arithmeticLoss;
  // PAVLEX prints otherwise than the written fit, or than the stored fit,
  // prints in the field (a field of asterisks by its value, exact_field.h;
  // an undefined figure prints otherwise than any value); the stored fit
  // prints otherwise than the written.
  bool wrong = false;
  bool wrongAgainstExact = false;
  bool changedByStorage = false;
  // Of a wrong figure: the significant digit of the field (1 for the
  // first) at which PAVLEX's print first differs from the written fit's,
  // 0 where the sign or the exponent does; none for asterisks.
  std::optional<int> differingDigit;
};

// The significant digit at which field `a` first differs from field `b`
// of the same descriptor, counted in b; 0 for the sign or the exponent;
// none for fields of asterisks or fields alike.
std::optional<int> differingDigit(const std::string& a, const std::string& b);

// 1 − squared R, which single precision resolves only down to about 2^-24:
// PAVLEX's (1 − its squared R), the stored and the written fit's.
struct Unexplained {
  std::optional<mpq_class> legacy;
  std::optional<mpq_class> exact;
  std::optional<mpq_class> written;
  std::optional<int> digitsWritten;  // of PAVLEX's against the written
};

struct ReadStop {
  std::string code;       // "F6103"
  std::string statement;  // "READ", or "OPEN" when the file cannot be opened
  std::string text;       // "invalid REAL"
  std::string message;    // as PAVLEX writes it to the standard error stream
  long line = 0;          // where a value stopped it; 0 for any other stop
  std::string lineText;   // that line's text, blanks collapsed
  int rowsRead = 0;       // whole rows before the stop
  int rowsAsked = 0;      // N, 0 when the rows are counted
  std::string hint = {};  // readStopHint of the line, or empty
};

// One record of the residual file against the exact fit of the data as
// written: PAVLEX's two fields and the exact fit's in the same fields
// (trimmed), and the right digits of PAVLEX's values.
struct ResidualRecord {
  int row = 0;
  std::string fitted;
  std::string residual;
  std::string exactFitted;
  std::string exactResidual;
  int fittedDigits = 0;
  int residualDigits = 0;
};

// The residual file PAVLEX writes, record by record: how many records
// print as the exact fit of the data as written does, and the worst of
// the others; or the stop its writing ends with.
struct ResidualFileAudit {
  std::string stopCode;  // empty when the file is written
  int records = 0;
  int right = 0;  // both fields as the exact fit's
  int fittedRight = 0;
  int residualRight = 0;
  // At most kWorstRecords of the records that print otherwise, those with
  // the fewest right digits first.
  std::vector<ResidualRecord> worst;
};

constexpr std::size_t kWorstRecords = 5;

// The remedy for an offset: the data shifted by round constants
// (shift.h), and what the audit of the file of them gives.
struct ShiftRemedy {
  Shift shift;
  std::string file;     // the shifted file's name
  std::string command;  // the shell command that writes it
  // PAVLEX's run on the shifted data: its stop, or the figures it prints
  // and those of them that are still wrong (their labels).
  std::string stopCode;
  std::string stopText;
  int printed = 0;
  std::vector<std::string> wrong;
  // The fewest right digits of a printed figure against the shifted data
  // as written; none where no figure has an exact value.
  std::optional<int> leastDigits;
  // b0 of the data as written in its field: as the exact fit prints it;
  // from the formula with PAVLEX's values of the shifted run; and from the
  // formula with the fields its report prints.
  std::string b0Printed;
  std::optional<mpq_class> b0FromValues;
  std::string b0FromValuesPrinted;
  std::string b0FromFieldsPrinted;
};

struct Audit {
  std::string file;
  int k = 0;
  int n = 0;
  std::optional<ReadStop> readStop;  // then nothing below but the warnings
  LegacyRun legacy;
  ExactData storedValues;   // the values as stored, exactly
  ExactData writtenValues;  // the data as written
  ExactFit exact;           // of the values as stored
  ExactFit written;         // of the data as written
  DataFacts exactFacts;
  DataFacts writtenFacts;
  // The largest |stored − written| / |written| of a value.
  double storageError = 0;
  std::vector<FigureAudit> figures;
  Unexplained unexplained;
  // residualFileOf(this audit), where it is set.
  std::optional<ResidualFileAudit> residualFile;
  std::vector<DataWarning> warnings;
  std::optional<ShiftRemedy> remedy;  // where a shift may cure wrong figures
};

Audit compareRuns(const std::string& file, const StoredData& stored,
                  const ExactData& written, LegacyRun legacy);

// The residual file's audit, record by record, for `residualFile`; none
// when PAVLEX's run stops or the data as written have no fit. Apart from
// compareRuns, as only the audit of the data file itself shows it.
std::optional<ResidualFileAudit> residualFileOf(const Audit& audit);

Audit readStopped(const std::string& file, int k, ReadStop stop);

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_VERDICT_AUDIT_H_
