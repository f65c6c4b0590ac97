// The console: records written to standard output with their carriage
// control, lines read from standard input, and the line state the two share
// when they are one device (both terminals).
#ifndef PAVLEX_TEXTIO_CONSOLE_H_
#define PAVLEX_TEXTIO_CONSOLE_H_

#include <cstddef>
#include <string_view>

#include "platform/byte_streams.h"
#include "textio/list_source.h"
#include "textio/text.h"

namespace pavlex {

class Console {
 public:
  // The console buffer: a line typed at a terminal must end within it.
  static constexpr int kLineCapacity = 132;
  // A list-directed record holds at most this many characters after its
  // leading blank.
  static constexpr int kListRecordWidth = 79;

  explicit Console(const ConsoleStreams& streams);

  // Writes one record; its first character is the carriage control.
  void writeRecord(std::string_view record);
  // The list-directed record of a text: one blank, then the text, split
  // into records of at most 79 characters after the blank.
  void writeListText(std::string_view text);
  void writeBlankLines(int count);

  // Writes a prompt outside the record rules (the blank-name question of a
  // file open); the line stays open after it.
  void writePrompt(std::string_view text);
  // Ends an open line with CR LF.
  void endOpenLine();

  // A console read: flushes standard output, ends an open line first when
  // the console is one device, and returns the next line without its line
  // end. Stops with F6501 at the end of input and with F6407 for a line of
  // 132 characters at a terminal.
  std::string_view readLine();
  // A read that answers a prompt written by writePrompt: the line is typed
  // after the prompt, so no line end is written first.
  std::string_view readLineAfterPrompt();
  // readText: the first `length` characters of a new line, blanks for the
  // missing ones; the rest of the line is discarded.
  void readText(char* text, int length);
  // readText into a text of the dialog, as many characters as it holds.
  template <std::size_t N>
  void readText(FixedText<N>& text) {
    readText(text.chars, static_cast<int>(N));
  }

  // The console as the source of a list-directed read.
  ListSource& listSource() { return listSource_; }

  // Writes the buffered output; F6422 (or F6421) WRITE(CON) on failure.
  void flush();
  // The console's part of a normal end of the run: the open line ended,
  // everything written, failures stopping the run.
  void finishRun();
  // The same at an error stop: failures are not reported again.
  void finishRunQuietly();
  // Writes the buffered output, ignoring a failure; used before the stop
  // message so that it stands below the last record.
  void flushQuietly();

  // The standard error stream, for the message of an error stop.
  ByteSink& errorStream() { return streams_.error; }

  bool lineOpen() const { return lineOpen_; }
  bool oneDevice() const { return streams_.oneDevice; }

 private:
  class ConsoleListSource : public ListSource {
   public:
    explicit ConsoleListSource(Console& console) : console_(console) {}
    void beginRead() override;
    int peek() override;
    void advance() override;
    std::string_view plainRun() override;
    void skip(std::size_t count) override;
    void nextLine() override;
    void endRead() override;

   private:
    Console& console_;
    std::string_view line_;
    std::size_t position_ = 0;
  };

  void put(std::string_view bytes);
  // Stops the run with the condition of a failed write to standard output.
  void failOutput(const FileStatus& written);
  std::string_view fetchLine();
  int fillInput();

  static constexpr std::size_t kOutputCapacity = 8192;
  static constexpr std::size_t kInputCapacity = 4096;

  ConsoleStreams streams_;
  bool lineOpen_ = false;
  char output_[kOutputCapacity];
  std::size_t outputLength_ = 0;
  char input_[kInputCapacity];
  std::size_t inputStart_ = 0;
  std::size_t inputEnd_ = 0;
  bool inputEnded_ = false;
  char line_[kLineCapacity];
  ConsoleListSource listSource_{*this};
};

}  // namespace pavlex

#endif  // PAVLEX_TEXTIO_CONSOLE_H_
