// Unit 13: the one sequential text file of the program, connected by name
// (the data file, later the residual file), read through a line reader, its
// records written through blocks of 1024 bytes. The name comes from
// UnitNaming (a blank one from the command line or the console), an output
// connection from OutputFile (replaced whole or written in place); the unit
// itself keeps the connection's state and the ledger of its records.
#ifndef PAVLEX_TEXTIO_FILE_UNIT_H_
#define PAVLEX_TEXTIO_FILE_UNIT_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/byte_streams.h"
#include "platform/file_system.h"
#include "textio/command_line.h"
#include "textio/console.h"
#include "textio/line_reader.h"
#include "textio/list_source.h"
#include "textio/output_file.h"
#include "textio/record.h"
#include "textio/record_ledger.h"
#include "textio/stop.h"
#include "textio/unit_naming.h"

namespace pavlex {

class FileUnit : private ByteSource {
 public:
  static constexpr int kNumber = 13;
  // Records are collected in blocks of 1024 bytes. A block counts as
  // written when it is full, the last one at the close: what a failed write
  // leaves in a file written in place, and whether the failure shows at a
  // WRITE or at the CLOSE, follow from the block it fell in.
  static constexpr std::size_t kBlockSize = 1024;
  // Blocks reach a regular file in pieces of 64, as each system call costs
  // about what the writing of a whole piece does; a pipe or a device gets
  // each block as soon as it is full, since a reader may wait for it.
  static constexpr std::size_t kPieceSize = 64 * kBlockSize;

  FileUnit(FileSystem& files, Console& console, CommandLine& commandLine);

  // Connects the unit to the file of that name: trimmed; a blank name takes
  // the next command-line argument, or is asked for on the console; an
  // existing file is opened unchanged, a missing one created empty. A pipe
  // or a device is opened only at its first read or write, for that
  // direction alone.
  void openNamed(std::string_view name);
  // Connects the unit, by the same name rules, to a file that is only
  // written, as the residual file is. A regular file that may be written
  // is replaced whole at the close: its records go to a new file beside it,
  // and until the close the name keeps what it had, or stays without a
  // file. Where a new file could not keep what the old one's users rely on
  // (see FileSystem::createReplacement), and for pipes and devices, the
  // file is written in place under a lock that keeps out other writers.
  // A name of the file that the run's standard output or error writes is
  // written through that stream, after what it has written. The stops of
  // the open are those of openNamed.
  void openNamedForOutput(std::string_view name);
  // Writes what remains in the buffer and closes the file, keeping it (a
  // replacement takes the place of its name).
  void closeUnit();
  // The end of the run after a stop: a file written in place gets what
  // remains in the buffer, a replacement is removed, leaving its name as it
  // was; failures are not reported again.
  void closeQuietly();
  // The stop the run is to report when `stop` comes while full blocks wait
  // in the buffer: each counts as written when it was filled, so a failure
  // to write one of them comes before `stop`.
  Stop firstStop(const Stop& stop);

  bool isOpen() const;
  // The file name as opened: the unit name of its stops.
  const std::string& name() const;
  // The identity of the file last opened (valid while or after it is open).
  const FileIdentity& identity() const;

  // Unit 13 as the source of a list-directed read: the lines of the file.
  ListSource& listSource();
  // Writes one record: its characters as built, then CR LF. Inline, as the
  // residual file writes one for each row: the usual record fits in the
  // block being filled and is copied in here.
  void writeRecord(std::string_view record) {
    if (connection_ == Connection::kStreamAwaitingUse || cutPending_) {
      startWriting();
    }
    const std::size_t length = record.size() + kLineEndBytes.size();
    ledger_.beginRecord(length);
    if (length >= kBlockSize - blockLength_) {
      // It fills its block, or goes on into the next.
      append(record);
      append(kLineEndBytes);
      return;
    }
    char* const place = output_ + outputLength_;
    std::memcpy(place, record.data(), record.size());
    std::memcpy(place + record.size(), kLineEndBytes.data(),
                kLineEndBytes.size());
    outputLength_ += length;
    blockLength_ += length;
  }

 private:
  void connect();
  void connectForOutput();
  bool startConnection();
  void openStream(Access access);
  // The handle is a replacement of the named file, put in its place at
  // the close.
  bool replacing() const { return connection_ == Connection::kReplacement; }
  [[noreturn]] void failOpen(const FileStatus& failure);
  [[noreturn]] void failWrite(const FileStatus& failure, Statement statement);

  // The file's bytes, for the line reader alone: the unit is its byte
  // source privately, so nothing else reads past the reader.
  FileResult<std::size_t> read(char* buffer, std::size_t size) override;

  // Before the first record of a connection: opens a stream whose open
  // was put off, and cuts a file written in place.
  void startWriting();
  void append(std::string_view bytes);
  void completeBlock();
  void writeBuffer();
  FileStatus writeOutput(std::size_t length);
  // Writes the buffer and closes the handle (puts a replacement in place);
  // the first failure, or a success.
  FileStatus release();

  FileSystem& files_;
  UnitNaming naming_;

  Connection connection_ = Connection::kClosed;
  FileHandle handle_;
  // How an output connection reaches its name.
  OutputFile outputFile_{files_};
  std::string name_;
  FileIdentity identity_;
  bool cutPending_ = false;
  // The buffer's bytes reach the file when this many are collected.
  std::size_t pieceSize_ = kBlockSize;

  // Where the records stand in the file.
  RecordLedger<kBlockSize, kPieceSize / kBlockSize> ledger_;

  std::size_t outputLength_ = 0;
  // The bytes in the last block of the buffer, which is not full yet.
  std::size_t blockLength_ = 0;
  // The statement the last failure shows at: WRITE for a block that was
  // full, CLOSE for the last one and for the close itself.
  Statement failedStatement_ = Statement::kWrite;
  char output_[kPieceSize];

  // Takes the file's bytes from read(); its stops name the file.
  LineReader reader_{*this, name_};
};

}  // namespace pavlex

#endif  // PAVLEX_TEXTIO_FILE_UNIT_H_
