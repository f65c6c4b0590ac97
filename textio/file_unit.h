// Unit 13: the one sequential text file of the program, connected by name
// (the data file, later the residual file), its records written through a
// buffer of 1024 bytes.
#ifndef PAVLEX_TEXTIO_FILE_UNIT_H_
#define PAVLEX_TEXTIO_FILE_UNIT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "textio/command_line.h"
#include "textio/console.h"
#include "textio/list_source.h"
#include "textio/platform.h"
#include "textio/stop.h"

namespace pavlex {

class FileUnit {
 public:
  static constexpr int kNumber = 13;
  // Records are collected in a buffer of 1024 bytes, written when it is
  // full and at the close: what reaches the disk before a failure, and
  // whether the failure shows at a WRITE or at the CLOSE, depend on it.
  static constexpr std::size_t kBufferSize = 1024;
  // Input is read in larger pieces. Nothing but the number of system calls
  // can tell the difference, and on a large data file those calls would
  // cost as much as all the reading and converting of its numbers.
  static constexpr std::size_t kInputPieceSize = 65536;
  // End marks (26 or 0) that nothing else follows end the data; a run
  // longer than this is data, so that an endless device of NUL bytes is
  // not held back for ever.
  static constexpr long kLongestEndMarkRun = kInputPieceSize;

  FileUnit(FileSystem& files, Console& console, CommandLine& commandLine);

  // Connects the unit to the file of that name: trimmed; a blank name takes
  // the next command-line argument, or is asked for on the console; an
  // existing file is opened unchanged, a missing one created empty. A pipe
  // or a device is opened only at its first read or write, for that
  // direction alone.
  void openNamed(std::string_view name);
  // Writes what remains in the buffer and closes the file, keeping it.
  void closeUnit();
  // closeUnit at the end of the run: failures are not reported again.
  void closeQuietly();

  bool isOpen() const;
  // The file name as opened: the unit name of its stops.
  const std::string& name() const;
  // The identity of the file last opened (valid while or after it is open).
  const FileIdentity& identity() const;

  // Unit 13 as the source of a list-directed read.
  ListSource& listSource();
  // Writes one record: its characters as built, then CR LF.
  void writeRecord(std::string_view record);

 private:
  // The file's bytes as a list source: lines streamed through the read
  // buffer, never stored.
  class FileListSource : public ListSource {
   public:
    explicit FileListSource(FileUnit& unit) : unit_(unit) {}
    void beginRead() override;
    int peek() override;
    void advance() override;
    std::string_view plainRun() override;
    void skip(std::size_t count) override;
    void nextLine() override;
    void endRead() override;

   private:
    FileUnit& unit_;
  };

  // Where the current item of the decoded input comes from, and so what
  // moving past it consumes.
  enum class Origin { kByte, kHeldReturn, kHeldMark, kLineFeed, kEnd };

  std::string askForName();
  void connect();
  void openStream(Access access);
  [[noreturn]] void failOpen(int error);
  void resetBuffers();

  // The decoded input: data bytes, line ends and the end of the data.
  int current();
  void consume();
  void decode();
  long skipEndMarks(long limit);
  int peekByte();
  bool plainByteAhead() const;
  void takeByte();

  void append(std::string_view bytes);
  void writeBuffer(Statement statement);
  int writeOutput();
  // Writes the buffer and closes the handle; the errno of the first
  // failure, or 0.
  int release();

  FileSystem& files_;
  Console& console_;
  CommandLine& commandLine_;
  FileListSource listSource_{*this};

  int handle_ = -1;
  // Connected to a stream that is not opened yet.
  bool openDeferred_ = false;
  std::string name_;
  FileIdentity identity_;
  bool cutPending_ = false;

  char output_[kBufferSize];
  std::size_t outputLength_ = 0;
  // Positions in the file: where the next byte read or written is, the
  // bounds of the record being written, and the end of the last whole
  // record that has been written.
  std::uint64_t position_ = 0;
  std::uint64_t recordStart_ = 0;
  std::uint64_t recordEnd_ = 0;
  std::uint64_t wholeRecordsEnd_ = 0;

  char input_[kInputPieceSize];
  std::size_t inputStart_ = 0;
  std::size_t inputEnd_ = 0;
  // input_[inputStart_, plainEnd_) holds no line feed, return or end mark.
  std::size_t plainEnd_ = 0;
  bool inputEnded_ = false;
  // The item under the read position, decoded once.
  bool itemReady_ = false;
  int item_ = 0;
  Origin origin_ = Origin::kByte;
  // True until something of the current line has been consumed.
  bool atLineStart_ = true;
  // A carriage return and end marks found to be data, delivered before
  // the next byte of the buffer.
  bool heldReturn_ = false;
  long heldMarks_ = 0;
  // End marks taken in a row by the value being read.
  long valueMarks_ = 0;
};

}  // namespace pavlex

#endif  // PAVLEX_TEXTIO_FILE_UNIT_H_
