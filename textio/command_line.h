// The command-line arguments, taken one after the other as the names of
// files whose name was left blank.
#ifndef PAVLEX_TEXTIO_COMMAND_LINE_H_
#define PAVLEX_TEXTIO_COMMAND_LINE_H_

#include <string>

namespace pavlex {

class CommandLine {
 public:
  // At most this many characters of an argument are used as a name.
  static constexpr std::size_t kMaxNameLength = 79;

  CommandLine(int count, const char* const* arguments)
      : count_(count), arguments_(arguments) {}

  // The next argument not taken yet, cut to 79 characters; false when none
  // is left.
  bool takeNext(std::string* name) {
    if (taken_ >= count_) return false;
    *name = std::string(arguments_[taken_++]).substr(0, kMaxNameLength);
    return true;
  }

 private:
  int count_;
  const char* const* arguments_;
  int taken_ = 0;
};

}  // namespace pavlex

#endif  // PAVLEX_TEXTIO_COMMAND_LINE_H_
