// The real platform on Windows: the console's standard handles and files
// opened by their UTF-16 names, behind the same interfaces as the POSIX
// platform. A failure of the file system is reported by its cause, mapped
// from the system's error code in one place (fileCauseOfWindowsError), and
// the system's own text for it (platform-win32.cc). Used only by the native
// platform (native_platform-win32.cc) and by tests that need a real file
// system.
#ifndef PAVLEX_PLATFORM_WINDOWS_PLATFORM_H_
#define PAVLEX_PLATFORM_WINDOWS_PLATFORM_H_

#include <string>
#include <vector>

#include "platform/byte_streams.h"
#include "platform/file_system.h"

namespace pavlex {

// A Windows HANDLE, without <windows.h> in every file that includes this.
using WindowsHandle = void*;

enum class StandardStream { kInput, kOutput, kError };

// The handle of a standard stream as it is now.
WindowsHandle standardHandle(StandardStream stream);

// True when the handle is a console (then the keyboard and the screen).
bool isConsole(WindowsHandle handle);

// The cause of a Windows error code (GetLastError()) in the program's
// terms, and the status that reports it with the system's text.
FileCause fileCauseOfWindowsError(unsigned long error);
FileStatus fileStatusOfWindowsError(unsigned long error);

// Reads a handle as bytes, unchanged. A console is read as the UTF-16 text
// typed and handed on in UTF-8, as the program keeps names; a pipe whose
// writer has left has ended.
class HandleSource : public ByteSource {
 public:
  explicit HandleSource(WindowsHandle handle);
  FileResult<std::size_t> read(char* buffer, std::size_t size) override;

 private:
  FileResult<std::size_t> readConsole(char* buffer, std::size_t size);

  WindowsHandle handle_;
  bool console_;
  // Converted from the console but not yet handed on.
  std::string pending_;
  // A first half of a surrogate pair whose second half is still to come.
  char16_t highSurrogate_ = 0;
};

// Writes bytes to a handle, unchanged: the program writes its own CR LF,
// and nothing translates it. On a console the UTF-8 bytes are shown as the
// characters they encode. A failure has its cause as for a file.
class HandleSink : public ByteSink {
 public:
  explicit HandleSink(WindowsHandle handle);
  FileStatus write(const char* data, std::size_t size) override;

 private:
  FileStatus writeConsole(const char* data, std::size_t size);

  WindowsHandle handle_;
  bool console_;
  // The start of a character whose last bytes come with the next write.
  std::string tail_;
};

// Fills each standard handle that is missing or closed (a program started
// without a console) with the null device, before anything else is opened,
// so that no file the program opens can take the place of a console
// stream. As on POSIX, the filler keeps what a closed stream does:
// standard input cannot be read, standard output cannot be written,
// standard error takes the message without showing it. False when a
// missing one cannot be filled.
bool fillClosedStandardHandles();

// A failure is reported by the run's own stop and exit status, never by a
// dialog box of the system (a drive without a disk, say) that waits for
// someone to close it.
void suppressSystemErrorDialogs();

// The command-line arguments after the program's name, in UTF-8, from the
// UTF-16 command line (the C runtime's would be in the ANSI code page and
// expand wildcards); false when the command line cannot be read.
bool commandLineArguments(std::vector<std::string>* arguments);

// Files by their UTF-8 names (see utf16.h; a name that is no UTF-8 names no
// file). Handles are small numbers of a table of the system's handles,
// which grows as more are open.
//
// A replacement is written under a hidden name of its own in the target's
// folder, with the earlier file's attributes, time of creation and access
// control list, and put in the target's place at the commit by a rename
// over it (MoveFileExW), which leaves no other file behind; a file whose
// list the new one cannot be given is written in place instead. The
// hidden name is removed when the run is ended by Ctrl-C, Ctrl-Break or
// the closing of its console window, so that neither a stop nor an
// interruption leaves one behind.
class WindowsFileSystem : public FileSystem {
 public:
  WindowsFileSystem() = default;
  WindowsFileSystem(const WindowsFileSystem&) = delete;
  WindowsFileSystem& operator=(const WindowsFileSystem&) = delete;
  ~WindowsFileSystem() override;

  FileResult<FileHandle> openExisting(const std::string& path,
                                      Access access) override;
  FileResult<FileHandle> create(const std::string& path) override;
  FileResult<std::size_t> read(FileHandle handle, char* buffer,
                               std::size_t size) override;
  FileStatus write(FileHandle handle, const char* data,
                   std::size_t size) override;
  FileStatus cutAtPosition(FileHandle handle) override;
  FileStatus cutAt(FileHandle handle, std::uint64_t size) override;
  FileStatus close(FileHandle handle) override;
  bool identify(const std::string& path, FileIdentity* identity) override;
  bool isStream(const std::string& path) override;
  std::optional<std::uint64_t> position(FileHandle handle) override;
  FileResult<FileHandle> createReplacement(const std::string& path,
                                           FileHandle existing) override;
  FileStatus commitReplacement(FileHandle handle) override;
  void discardReplacement(FileHandle handle) override;
  void lockForWriting(FileHandle handle) override;
  bool isOwnInputStream(const std::string& path) override;

 private:
  // A replacement being written: its handle, the full name of the file
  // whose place it takes, and its own hidden name.
  struct Replacement {
    FileHandle handle;
    std::wstring target;
    std::wstring hidden;
  };

  FileHandle keep(WindowsHandle handle);
  WindowsHandle find(FileHandle handle) const;
  Replacement* replacementOf(FileHandle handle);
  // Closes the replacement's handle and forgets it; the close's result.
  FileStatus release(const Replacement& replacement);

  std::vector<WindowsHandle> handles_;
  std::vector<Replacement> replacements_;
};

}  // namespace pavlex

#endif  // PAVLEX_PLATFORM_WINDOWS_PLATFORM_H_
