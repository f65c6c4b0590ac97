// The console of a run that nobody sits at: its input has ended before the
// first read, and what it writes is kept in memory to be looked at.
#ifndef PAVLEX_AUDIT_QUIET_CONSOLE_H_
#define PAVLEX_AUDIT_QUIET_CONSOLE_H_

#include <cstddef>
#include <string>

#include "platform/byte_streams.h"
#include "textio/console.h"

namespace pavlex::audit {

class QuietConsole {
 public:
  QuietConsole()
      : console(ConsoleStreams{input_, output_, error_, false, false}) {}

  // The bytes written to the console's standard output so far.
  const std::string& output() const { return output_.bytes; }

 private:
  class EndedInput : public ByteSource {
   public:
    FileResult<std::size_t> read(char*, std::size_t) override {
      return std::size_t{0};
    }
  };
  class KeptOutput : public ByteSink {
   public:
    FileStatus write(const char* data, std::size_t size) override {
      bytes.append(data, size);
      return FileStatus();
    }
    std::string bytes;
  };

  EndedInput input_;
  KeptOutput output_;
  KeptOutput error_;

 public:
  Console console;
};

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_QUIET_CONSOLE_H_
