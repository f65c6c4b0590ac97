// pavlex-audit: how many of the digits PAVLEX prints for a regression are
// right, against the exact least-squares fit of the same stored values.
#include <cstdio>
#include <string>

#include "audit/arguments.h"
#include "audit/audit.h"
#include "audit/exact_fit.h"
#include "audit/json_output.h"
#include "audit/pavlex_data.h"
#include "audit/pavlex_run.h"
#include "audit/plot_file.h"
#include "audit/plot_model.h"
#include "audit/plot_target.h"
#include "audit/table_output.h"

namespace {

constexpr int kDataStop = 1;
constexpr int kUsageError = 2;

bool writeAll(std::FILE* stream, const std::string& text) {
  const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  return std::fflush(stream) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace pavlex::audit;
  const ParsedArguments parsed = parseArguments(argc - 1, argv + 1);
  if (!parsed.error.empty()) {
    writeAll(stderr, "pavlex-audit: " + parsed.error + "; " + kUsageLine + "\n");
    return kUsageError;
  }
  const Arguments& arguments = parsed.arguments;
  if (arguments.help) return writeAll(stdout, helpText()) ? 0 : kDataStop;
  if (arguments.plot && !kPicturesBuilt) {
    writeAll(stderr, "pavlex-audit: --plot is left out of this build (it was "
                     "configured without cairo)\n");
    return kUsageError;
  }
  if (arguments.plot && namesSameFile(*arguments.plot, arguments.file)) {
    writeAll(stderr, "pavlex-audit: the picture would replace the data file '" +
                         arguments.file + "'\n");
    return kUsageError;
  }

  const LoadResult load =
      loadWithPavlex(arguments.file, arguments.k, arguments.rows);
  if (!load.loaded) {
    writeAll(stderr, load.stopMessage);
    return load.exitStatus;
  }
  const Audit audit = compareRuns(arguments.file, load.data,
                                  runWithPavlex(load.data), exactFit(load.data));
  const std::string output = arguments.json ? auditJson(audit) : auditTable(audit);
  if (!writeAll(stdout, output)) {
    writeAll(stderr, "pavlex-audit: the output cannot be written\n");
    return kDataStop;
  }
  if (arguments.plot) {
    const std::string failure = writePicture(*arguments.plot, plotModel(audit, load.data));
    if (!failure.empty()) {
      writeAll(stderr, "pavlex-audit: the picture " + failure + "\n");
      return kDataStop;
    }
  }
  return 0;
}
