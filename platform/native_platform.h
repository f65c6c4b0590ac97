// The platform the program is built for, as the entry point starts a run
// on it: the command line, the console's streams and the file system. Each
// system implements these once (native_platform-posix.cc,
// native_platform-win32.cc), so that the entry point names no system.
#ifndef PAVLEX_PLATFORM_NATIVE_PLATFORM_H_
#define PAVLEX_PLATFORM_NATIVE_PLATFORM_H_

#include <string>
#include <vector>

#include "platform/byte_streams.h"
#include "platform/file_system.h"

namespace pavlex::native {

// The arguments after the program's name, in UTF-8 as names are kept.
std::vector<std::string> programArguments(int argc, char** argv);

// What the process needs before anything is opened: a closed standard
// stream filled, so that no file the program opens can take its place, and
// failures reported by the run's stops rather than by the system. False
// when that cannot be done: no run is then safe.
bool prepareProcess();

// The console's streams, as they are after prepareProcess.
ByteSource& standardInput();
ByteSink& standardOutput();
ByteSink& standardError();
bool inputIsTerminal();
bool outputIsTerminal();

// The files of the system; one for the whole run.
FileSystem& fileSystem();

}  // namespace pavlex::native

#endif  // PAVLEX_PLATFORM_NATIVE_PLATFORM_H_
