// pavlex-audit: how many of the digits PAVLEX prints for a regression are
// right, against the exact least-squares fits of the values it stores and
// of the data as written, and why.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "audit/arguments.h"
#include "audit/exact/exact_data.h"
#include "audit/output/json.h"
#include "audit/output/replace_file.h"
#include "audit/output/table.h"
#include "audit/pavlex_data.h"
#include "audit/pavlex_run.h"
#include "audit/plot/file.h"
#include "audit/plot/model.h"
#include "audit/plot/target.h"
#include "audit/shift_remedy.h"
#include "audit/verdict/audit.h"
#include "audit/verdict/shift.h"
#include "audit/verdict/verdict.h"
#include "audit/written/data_warnings.h"
#include "audit/written/written_reading.h"

namespace {

// Also the status when standard output, the shifted file or the picture cannot be written.
constexpr int kDataStop = 1;
// For a command line that is refused before any data is loaded.
constexpr int kUsageError = 2;

// 0, or the errno of the failure.
int writeAll(std::FILE* stream, const std::string& text) {
  // Cleared first, so that an errno left by an earlier call is not reported as the cause of this
  // failure.
  errno = 0;
  const bool written =
      std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  // Flushing here brings out errors that buffering would hide until exit, such as a full disk. It
  // runs even after a short write.
  const bool flushed = std::fflush(stream) == 0;
  if (written && flushed) return 0;
  // A failure that left errno at 0 is reported as EIO, because a return of 0 means success to the
  // callers.
  return errno != 0 ? errno : EIO;
}

// The output on standard output; 1 with a message when it cannot be
// written, as a shell user expects of a failed command.
int writeOutput(const std::string& text, int status) {
  // A failed write replaces the status passed in, even one that already stood for a failure. The
  // result of writing the message itself is ignored, as there is nowhere left to report it.
  const int error = writeAll(stdout, text);
  if (error == 0) return status;
  writeAll(stderr,
           std::string("pavlex-audit: cannot write to standard output: ") +
               std::strerror(error) + "\n");
  return kDataStop;
}

int completeRows(const pavlex::audit::ReadTrace& trace) {
  int rows = 0;
  for (const pavlex::audit::TracedRead& read : trace.reads)
    rows += read.complete ? 1 : 0;
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace pavlex::audit;
  const ParsedArguments parsed = parseArguments(argc - 1, argv + 1);
  if (!parsed.error.empty()) {
    // The json setting is consulted even though parsing failed, so a script that asked for JSON
    // still gets an object to read.
    if (parsed.arguments.json)
      writeAll(stdout, argumentErrorJson(parsed.error, kUsageLine));
    writeAll(stderr,
             "pavlex-audit: " + parsed.error + "; " + kUsageLine + "\n");
    return kUsageError;
  }
  const Arguments& arguments = parsed.arguments;
  // Help and version are answered before the checks on files, and need no data.
  if (arguments.help) return writeOutput(helpText(), 0);
  if (arguments.version) return writeOutput(versionText(), 0);
  // Checked before any work is done, so a long audit is not run for a picture that cannot be
  // drawn.
  if (arguments.plot && !kPicturesBuilt) {
    writeAll(stderr,
             "pavlex-audit: --plot is left out of this build (it was "
             "configured without cairo)\n");
    return kUsageError;
  }
  // A refusal of the command line, as one line on the standard error
  // stream and, with --json, the object of it on standard output.
  const auto refuse = [&](const std::string& error) {
    if (arguments.json) writeAll(stdout, argumentErrorJson(error, kUsageLine));
    writeAll(stderr, "pavlex-audit: " + error + "\n");
    return kUsageError;
  };
  // The collisions between file names are refused before loading, while the data file is still
  // untouched.
  if (arguments.plot && namesSameFile(*arguments.plot, arguments.file)) {
    return refuse("the picture would replace the data file '" + arguments.file +
                  "'");
  }
  if (arguments.shifted && namesSameFile(*arguments.shifted, arguments.file)) {
    return refuse("the shifted file would replace the data file '" +
                  arguments.file + "'");
  }
  // Equal spellings settle it at once; namesSameFile is asked only about differing ones.
  if (arguments.plot && arguments.shifted &&
      (*arguments.plot == *arguments.shifted ||
       namesSameFile(*arguments.plot, *arguments.shifted))) {
    return refuse("the picture and the shifted file are one file '" +
                  *arguments.shifted + "'");
  }

  const LoadResult load =
      loadWithPavlex(arguments.file, arguments.k, arguments.rows);
  const auto output = [&](const Audit& audit, const Verdict& verdict) {
    return arguments.json ? auditJson(audit, verdict)
                          : auditTable(audit, verdict);
  };
  // A stopped read has no regression to audit: the report carries the stop and the warnings, and
  // main returns here without a shifted file or a picture.
  if (!load.loaded) {
    // What the reads took before the stop is still read as written, for
    // the warnings it gives.
    const int rowsRead = completeRows(load.trace);
    const WrittenReading reading =
        readAsWritten(load.trace, arguments.k, rowsRead);
    // May be null when the trace holds no such line; the text and the hint then start from an
    // empty string.
    const TracedLine* line = load.trace.line(load.trace.stopLine);
    Audit audit = readStopped(
        arguments.file, arguments.k,
        {load.stopCode, load.stopStatement, load.stopText, load.stopMessage,
         load.trace.stopLine, line ? line->text : "", rowsRead, arguments.rows,
         readStopHint(line ? line->text : "")});
    audit.warnings = dataWarnings(load.trace, reading, arguments.k,
                                  arguments.rows, rowsRead);
    // The report goes out before the stop message. The exit status is the one the load gave,
    // unless standard output fails.
    const int status = writeOutput(output(audit, Verdict()), load.exitStatus);
    writeAll(stderr, load.stopMessage);
    return status;
  }
  const WrittenReading reading =
      readAsWritten(load.trace, arguments.k, load.data.n);
  // If the text could not be followed, the stored values stand in for the written ones, so the two
  // exact fits start from the same numbers; a warning added below tells the reader.
  const ExactData written =
      reading.followed ? reading.data : exactDataOf(load.data);
  Audit audit =
      compareRuns(arguments.file, load.data, written, runWithPavlex(load.data));
  audit.warnings = dataWarnings(load.trace, reading, arguments.k,
                                arguments.rows, load.data.n);
  if (!reading.followed) audit.warnings.push_back(unfollowedWarning());
  audit.residualFile = residualFileOf(audit);
  // Without --shifted a name is derived from the data file, so the remedy can name a file and a
  // command though nothing is written.
  const std::string shiftedFile =
      arguments.shifted.value_or(shiftedFileName(arguments.file));
  // Takes the audit as filled so far, and must itself be set before verdictOf reads the audit.
  audit.remedy = shiftRemedy(
      audit, shiftedFile,
      shiftCommand(shiftedFile, arguments.file, arguments.k, arguments.rows));
  // The verdict once, for every output.
  const Verdict verdict = verdictOf(audit);
  // A failure here does not end the run: the shifted file and the picture are still attempted, and
  // the status is kept for the end.
  int status = writeOutput(output(audit, verdict), 0);
  if (arguments.shifted) {
    // Shifted from the written data rather than the stored singles, unless the fallback above made
    // them the same.
    const ExactData shifted = shiftedData(written, roundShift(written));
    const std::string failure =
        replaceFile(*arguments.shifted, dataFileText(shifted));
    // An empty string means success; otherwise it completes the sentence of the message.
    if (!failure.empty()) {
      writeAll(stderr, "pavlex-audit: the shifted file " + failure + "\n");
      status = kDataStop;
    }
  }
  if (!arguments.plot) return status;
  const std::string failure =
      writePicture(*arguments.plot, plotModel(audit, verdict));
  // Returns the status so far, so a good picture does not hide an earlier failure.
  if (failure.empty()) return status;
  writeAll(stderr, "pavlex-audit: the picture " + failure + "\n");
  return kDataStop;
}
