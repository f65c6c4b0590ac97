/*
 * Serves the entry point on POSIX through single objects, built at first use, over descriptors 0,
 * 1 and 2 and the file system.
 */
#include "platform/native_platform.h"

#include "platform/posix_platform.h"

namespace pavlex::native {

std::vector<std::string> programArguments(int argc, char** argv) {
  // Needs argc of at least 1; argc 3 gives two arguments.
  return std::vector<std::string>(argv + 1, argv + argc);
}

bool prepareProcess() {
  if (!fillClosedStandardStreams()) return false;
  // A write to a pipe without a reader then fails with EPIPE instead of ending the process.
  ignoreWriteSignals();
  return true;
}

ByteSource& standardInput() {
  static FdSource input(0);
  return input;
}

ByteSink& standardOutput() {
  static FdSink output(1);
  return output;
}

ByteSink& standardError() {
  static FdSink error(2);
  return error;
}

bool inputIsTerminal() { return isTerminal(0); }

bool outputIsTerminal() { return isTerminal(1); }

FileSystem& fileSystem() {
  static PosixFileSystem files;
  return files;
}

}  // namespace pavlex::native
