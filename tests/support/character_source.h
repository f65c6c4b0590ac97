// A list source without plain runs or plain lines: every character of the
// source it wraps goes through peek(), as the full grammar takes it. Reads
// through it are what reads that take the shortcuts must give.
#ifndef PAVLEX_TESTS_SUPPORT_CHARACTER_SOURCE_H_
#define PAVLEX_TESTS_SUPPORT_CHARACTER_SOURCE_H_

#include "textio/list_source.h"

namespace pavlex {

class CharacterByCharacter : public ListSource {
 public:
  explicit CharacterByCharacter(ListSource& source) : source_(source) {}
  void beginRead() override { source_.beginRead(); }
  int peek() override { return source_.peek(); }
  void advance() override { source_.advance(); }
  void nextLine() override { source_.nextLine(); }
  void endRead() override { source_.endRead(); }

 private:
  ListSource& source_;
};

}  // namespace pavlex

#endif  // PAVLEX_TESTS_SUPPORT_CHARACTER_SOURCE_H_
