// Unit 13: the one sequential text file of the program, connected by name
// (the data file, later the residual file), read and written through a
// buffer of 1024 bytes.
#ifndef PAVLEX_TEXTIO_FILE_UNIT_H_
#define PAVLEX_TEXTIO_FILE_UNIT_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "textio/command_line.h"
#include "textio/console.h"
#include "textio/list_source.h"
#include "textio/platform.h"

namespace pavlex {

class FileUnit {
 public:
  static constexpr int kNumber = 13;
  static constexpr std::size_t kBufferSize = 1024;

  FileUnit(FileSystem& files, Console& console, CommandLine& commandLine);

  // Connects the unit to the file of that name: trimmed; a blank name takes
  // the next command-line argument, or is asked for on the console; an
  // existing file is opened unchanged, a missing one created empty.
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
  // Filled in by the implementation.
};

}  // namespace pavlex

#endif  // PAVLEX_TEXTIO_FILE_UNIT_H_
