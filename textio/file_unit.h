// Unit 13: the one sequential text file of the program, connected by name
// (the data file, later the residual file), read through a line reader, its
// records written through a buffer of 1024 bytes.
#ifndef PAVLEX_TEXTIO_FILE_UNIT_H_
#define PAVLEX_TEXTIO_FILE_UNIT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "textio/command_line.h"
#include "textio/console.h"
#include "textio/line_reader.h"
#include "textio/list_source.h"
#include "textio/platform.h"
#include "textio/stop.h"

namespace pavlex {

class FileUnit : private ByteSource {
 public:
  static constexpr int kNumber = 13;
  // Records are collected in a buffer of 1024 bytes, written when it is
  // full and at the close: what reaches the disk before a failure, and
  // whether the failure shows at a WRITE or at the CLOSE, depend on it.
  static constexpr std::size_t kBufferSize = 1024;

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

  // Unit 13 as the source of a list-directed read: the lines of the file.
  ListSource& listSource();
  // Writes one record: its characters as built, then CR LF.
  void writeRecord(std::string_view record);

 private:
  std::string askForName();
  void connect();
  void openStream(Access access);
  [[noreturn]] void failOpen(int error);

  // The file's bytes, for the line reader alone: the unit is its byte
  // source privately, so nothing else reads past the reader.
  long read(char* buffer, std::size_t size) override;

  void append(std::string_view bytes);
  void writeBuffer(Statement statement);
  long writeOutput();
  // Writes the buffer and closes the handle; the first failure, or 0.
  long release();

  FileSystem& files_;
  Console& console_;
  CommandLine& commandLine_;

  int handle_ = -1;
  // Connected to a stream that is not opened yet.
  bool openDeferred_ = false;
  std::string name_;
  FileIdentity identity_;
  bool cutPending_ = false;

  // Positions in the file: where the next byte read or written is, the
  // bounds of the record being written, and the end of the last whole
  // record that has been written.
  std::uint64_t position_ = 0;
  std::uint64_t recordStart_ = 0;
  std::uint64_t recordEnd_ = 0;
  std::uint64_t wholeRecordsEnd_ = 0;

  std::size_t outputLength_ = 0;
  char output_[kBufferSize];

  // Takes the file's bytes from read(); its stops name the file.
  LineReader reader_{*this, name_};
};

}  // namespace pavlex

#endif  // PAVLEX_TEXTIO_FILE_UNIT_H_
