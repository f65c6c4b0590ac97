// The console's byte streams as the program sees them: standard input,
// output and error, and whether they are terminals. The real ones come
// from the entry point (native_platform.h); tests use in-memory ones.
#ifndef PAVLEX_PLATFORM_BYTE_STREAMS_H_
#define PAVLEX_PLATFORM_BYTE_STREAMS_H_

#include <cstddef>

#include "platform/file_status.h"

namespace pavlex {

// A stream of bytes to read. read() returns the count read (0 at the end of
// the stream), or the failure's cause and text; it waits for at least one
// byte.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual FileResult<std::size_t> read(char* buffer, std::size_t size) = 0;
};

// A stream of bytes to write. write() writes all of the bytes, or fails
// with the cause and the system's text.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual FileStatus write(const char* data, std::size_t size) = 0;
};

// The console's three streams, whether standard input is a terminal, and
// whether standard input and standard output both are (then the console is
// one device).
struct ConsoleStreams {
  ByteSource& input;
  ByteSink& output;
  ByteSink& error;
  bool inputIsTerminal;
  bool oneDevice;
};

}  // namespace pavlex

#endif  // PAVLEX_PLATFORM_BYTE_STREAMS_H_
