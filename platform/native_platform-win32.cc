#include "platform/native_platform.h"

#include "platform/windows_platform.h"

namespace pavlex::native {

// The C runtime's argv would be in the ANSI code page, with its wildcards
// expanded; it serves only where the UTF-16 command line cannot be read.
std::vector<std::string> programArguments(int argc, char** argv) {
  std::vector<std::string> arguments;
  if (commandLineArguments(&arguments)) return arguments;
  return std::vector<std::string>(argv + 1, argv + argc);
}

bool prepareProcess() {
  suppressSystemErrorDialogs();
  return fillClosedStandardHandles();
}

// A console stream's handle is taken at its first use, after prepareProcess
// has filled a missing one.
ByteSource& standardInput() {
  static HandleSource input(standardHandle(StandardStream::kInput));
  return input;
}

ByteSink& standardOutput() {
  static HandleSink output(standardHandle(StandardStream::kOutput));
  return output;
}

ByteSink& standardError() {
  static HandleSink error(standardHandle(StandardStream::kError));
  return error;
}

// The console is one device when both handles are the console.
bool inputIsTerminal() {
  return isConsole(standardHandle(StandardStream::kInput));
}

bool outputIsTerminal() {
  return isConsole(standardHandle(StandardStream::kOutput));
}

FileSystem& fileSystem() {
  static WindowsFileSystem files;
  return files;
}

}  // namespace pavlex::native
