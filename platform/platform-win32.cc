#include "platform/windows_platform.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <aclapi.h>
#include <shellapi.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <utility>

#include "platform/utf16.h"

namespace pavlex {

namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t),
              "Windows' wide characters are UTF-16 code units");

// Others may read, write, rename and remove a file the program has open,
// as on POSIX.
constexpr DWORD kShareAll =
    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// One call reads or writes at most this many bytes (the system's counts are
// 32 bits).
constexpr std::size_t kLargestTransfer = 1u << 30;

DWORD transferSize(std::size_t size) {
  return static_cast<DWORD>(size < kLargestTransfer ? size : kLargestTransfer);
}

// ERROR_DISK_QUOTA_EXCEEDED, which not every set of Windows headers has.
constexpr DWORD kDiskQuotaExceeded = 1295;

FileStatus lastStatus() { return fileStatusOfWindowsError(GetLastError()); }

// A failure of a console stream: its cause as for any file, in the words
// the program has always reported it with on every system (those of the
// C runtime for the same failure): a full disk or quota, the largest file,
// a pipe whose reader has left; anything else is an input/output error.
FileStatus streamFailure(DWORD error) {
  const char* text = "Input/output error";
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case kDiskQuotaExceeded: text = "No space left on device"; break;
    case ERROR_FILE_TOO_LARGE: text = "File too large"; break;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED: text = "Broken pipe"; break;
    default: break;
  }
  return FileStatus(fileCauseOfWindowsError(error), text);
}

// The failure of a call made on a handle the file system did not give.
FileStatus unknownHandle() {
  return fileStatusOfWindowsError(ERROR_INVALID_HANDLE);
}

FileStatus notReplaceable() {
  return FileStatus(FileCause::kNotReplaceable,
                    "the file cannot be replaced whole");
}

std::wstring wideText(const std::u16string& text) {
  return std::wstring(text.begin(), text.end());
}

// The system's name for a UTF-8 name; false when it names no file.
bool systemName(const std::string& path, std::wstring* name) {
  std::u16string utf16;
  if (!utf16Name(path, &utf16)) return false;
  *name = wideText(utf16);
  return true;
}

bool fullName(const std::wstring& name, std::wstring* full) {
  const DWORD needed = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return false;
  std::wstring text(needed, L'\0');
  const DWORD length =
      GetFullPathNameW(name.c_str(), needed, &text[0], nullptr);
  if (length == 0 || length >= needed) return false;
  text.resize(length);
  *full = text;
  return true;
}

// True when the text after a `\\.\` or `\\?\` prefix is a path to a file
// on a volume, not a device: a drive letter with its root (C:\...), a
// share (UNC\server\share\...) or a volume by its name
// (Volume{...}\...). The bare drive (C:) and every other name there
// (PhysicalDrive0, COM1, pipe\..., CON) are devices.
bool namesVolumePath(const std::wstring& rest) {
  const auto separator = [](wchar_t c) { return c == L'\\' || c == L'/'; };
  if (rest.size() >= 3 && iswalpha(rest[0]) && rest[1] == L':' &&
      separator(rest[2])) {
    return true;
  }
  if (rest.size() > 4 && towupper(rest[0]) == L'U' &&
      towupper(rest[1]) == L'N' && towupper(rest[2]) == L'C' &&
      separator(rest[3])) {
    return true;
  }
  static constexpr wchar_t kVolume[] = L"VOLUME{";
  constexpr std::size_t kVolumeLength = sizeof kVolume / sizeof *kVolume - 1;
  if (rest.size() <= kVolumeLength) return false;
  for (std::size_t i = 0; i < kVolumeLength; ++i) {
    if (towupper(rest[i]) != kVolume[i]) return false;
  }
  const std::size_t close = rest.find(L'}', kVolumeLength);
  return close != std::wstring::npos && close + 1 < rest.size() &&
         separator(rest[close + 1]);
}

// True when the name is a device's whatever folder it stands in: a
// reserved name (CON, NUL, PRN, AUX, COM1 to COM9, LPT1 to LPT9, in any
// case, with or without an extension, as far as this version of Windows
// reserves them) or a device by its name in the device namespace
// (\\.\pipe\..., \\.\COM10, \\?\PhysicalDrive0). The system's own rule
// decides which names are reserved: their full path is in the device
// namespace. A file reached through that namespace (\\.\C:\data\fuel.dat)
// is a file like any other, with its identity.
bool namesDevice(const std::wstring& name) {
  std::wstring full;
  if (!fullName(name, &full)) return false;
  const bool deviceNamespace = full.compare(0, 4, L"\\\\.\\") == 0 ||
                               full.compare(0, 4, L"\\\\?\\") == 0;
  return deviceNamespace && !namesVolumePath(full.substr(4));
}

// Opens a file only to ask about it: no access to its contents, so that
// neither a lock of another program nor the file's permissions refuse it,
// and a folder too.
HANDLE openToAsk(const std::wstring& name) {
  return CreateFileW(name.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// After a create found the name taken: true when it is taken only by a
// symbolic link whose target does not exist (opening the name follows the
// link, and finds nothing).
bool isDanglingLink(const std::wstring& name) {
  const HANDLE target = openToAsk(name);
  if (target != INVALID_HANDLE_VALUE) {
    CloseHandle(target);
    return false;
  }
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// A file on a disk, not a folder: the only kind that is cut.
bool isDiskFile(HANDLE handle) {
  if (GetFileType(handle) != FILE_TYPE_DISK) return false;
  BY_HANDLE_FILE_INFORMATION information;
  return GetFileInformationByHandle(handle, &information) &&
         (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Writes every byte, going on after short counts; NO_ERROR, or the
// system's error code.
DWORD writeFully(HANDLE handle, const char* data, std::size_t size) {
  std::size_t left = size;
  while (left > 0) {
    DWORD written = 0;
    if (!WriteFile(handle, data, transferSize(left), &written, nullptr)) {
      return GetLastError();
    }
    if (written == 0) return ERROR_WRITE_FAULT;
    data += written;
    left -= written;
  }
  return NO_ERROR;
}

// The end of a pipe whose writer has left, and the end of a file, are the
// end of the stream: NO_ERROR and a count of 0.
DWORD readOnce(HANDLE handle, char* buffer, std::size_t size,
               std::size_t* count) {
  DWORD read = 0;
  *count = 0;
  if (ReadFile(handle, buffer, transferSize(size), &read, nullptr)) {
    *count = read;
    return NO_ERROR;
  }
  const DWORD error = GetLastError();
  if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return NO_ERROR;
  return error;
}

// A stream's handle has a file type; a handle closed before the run (and
// its number perhaps taken since by an object that is no stream) has none.
bool isOpenHandle(HANDLE handle) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
  SetLastError(NO_ERROR);
  return GetFileType(handle) != FILE_TYPE_UNKNOWN || GetLastError() == NO_ERROR;
}

DWORD standardHandleId(StandardStream stream) {
  switch (stream) {
    case StandardStream::kInput: return STD_INPUT_HANDLE;
    case StandardStream::kOutput: return STD_OUTPUT_HANDLE;
    case StandardStream::kError: return STD_ERROR_HANDLE;
  }
  return STD_ERROR_HANDLE;
}

// ---- Replacements.

// The hidden name that an interruption of the run removes: the name of the
// replacement being written. Changed only while nothing is pending, so that
// the handler (on a thread of its own) never sees a name half written.
constexpr std::size_t kLongestHiddenName = 32768;
wchar_t hiddenNameOnInterrupt[kLongestHiddenName];
std::atomic<bool> hiddenNamePending{false};

// The file is open with others allowed to remove it: it goes when the
// process ends. The next handler, the system's, then ends the run as it
// would have.
BOOL WINAPI removeHiddenNameAndEnd(DWORD) {
  if (hiddenNamePending.load()) DeleteFileW(hiddenNameOnInterrupt);
  return FALSE;
}

void setHiddenNameOnInterrupt(const std::wstring& name) {
  hiddenNamePending = false;
  // A longer name cannot be made either.
  if (name.size() >= kLongestHiddenName) return;
  std::copy(name.c_str(), name.c_str() + name.size() + 1,
            hiddenNameOnInterrupt);
  hiddenNamePending = true;
}

void clearHiddenNameOnInterrupt() { hiddenNamePending = false; }

// Once per run.
void removeHiddenNameOnInterrupts() {
  static bool installed = false;
  if (!installed) {
    installed = SetConsoleCtrlHandler(removeHiddenNameAndEnd, TRUE) != 0;
  }
}

constexpr unsigned kHiddenNameAttempts = 100;

// A name of the program's own in the folder (which ends with its
// separator), that no other run chooses at the same time.
std::wstring hiddenName(const std::wstring& folder, unsigned attempt) {
  return folder + L".pavlex-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
         std::to_wstring(attempt);
}

// The folder part of a full name, with its separator.
std::wstring folderOf(const std::wstring& name) {
  const std::size_t separator = name.find_last_of(L"\\/");
  return separator == std::wstring::npos ? std::wstring()
                                         : name.substr(0, separator + 1);
}

// The name of the file a handle has open, a link's target where the name
// was a link's, in its long form (\\?\C:\...), which holds a name of any
// length. The call says how long a buffer it needs; some answer
// ERROR_MORE_DATA instead, and the buffer then grows up to the longest name
// there is.
bool finalName(HANDLE file, std::wstring* name) {
  constexpr DWORD kFlags = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
  constexpr DWORD kLongestName = 32768;
  DWORD size = MAX_PATH + 1;
  for (;;) {
    std::wstring text(size, L'\0');
    const DWORD length =
        GetFinalPathNameByHandleW(file, &text[0], size, kFlags);
    if (length > 0 && length < size) {
      text.resize(length);
      *name = text;
      return true;
    }
    if (length >= size) {
      // The length asked for counts the terminating zero.
      size = length;
    } else if (GetLastError() == ERROR_MORE_DATA ||
               GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
      size *= 2;
    } else {
      return false;
    }
    if (size > kLongestName) return false;
  }
}

// True when the name names the file described.
bool namesFileOf(const std::wstring& name,
                 const BY_HANDLE_FILE_INFORMATION& file) {
  const HANDLE named =
      CreateFileW(name.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                  FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (named == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION information;
  const bool known = GetFileInformationByHandle(named, &information) != 0;
  CloseHandle(named);
  return known &&
         information.dwVolumeSerialNumber == file.dwVolumeSerialNumber &&
         information.nFileIndexHigh == file.nFileIndexHigh &&
         information.nFileIndexLow == file.nFileIndexLow;
}

// The records written to the target of a symbolic link to nothing, which
// they make, as a create through the link makes it.
bool copyThroughLink(const std::wstring& hidden, const std::wstring& target) {
  if (!CopyFileW(hidden.c_str(), target.c_str(), FALSE)) return false;
  DeleteFileW(hidden.c_str());
  return true;
}

// Held by one run at a time, on this machine, while it puts a replacement
// in the place of a file, so that two runs that replace the same file at
// once do not meet inside the rename. Named after the target, in any
// letter case.
class ReplacementTurn {
 public:
  explicit ReplacementTurn(const std::wstring& target) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const wchar_t unit : target) {
      hash = (hash ^ static_cast<std::uint64_t>(towupper(unit))) *
             1099511628211ull;
    }
    wchar_t name[64];
    swprintf(name, 64, L"Local\\pavlex-replace-%016llx",
             static_cast<unsigned long long>(hash));
    mutex_ = CreateMutexW(nullptr, FALSE, name);
    if (mutex_ == nullptr) return;
    constexpr DWORD kLongestWaitMilliseconds = 10000;
    const DWORD waited = WaitForSingleObject(mutex_, kLongestWaitMilliseconds);
    held_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
  }
  ~ReplacementTurn() {
    if (held_) ReleaseMutex(mutex_);
    if (mutex_ != nullptr) CloseHandle(mutex_);
  }
  ReplacementTurn(const ReplacementTurn&) = delete;
  ReplacementTurn& operator=(const ReplacementTurn&) = delete;

 private:
  HANDLE mutex_ = nullptr;
  bool held_ = false;
};

// Gives the name to a replacement where the name has no file: a second
// name made for the new file, which never takes the place of anything, or
// a rename where the file system has no second names.
bool nameNewFile(const std::wstring& hidden, const std::wstring& target) {
  if (CreateHardLinkW(target.c_str(), hidden.c_str(), nullptr)) {
    DeleteFileW(hidden.c_str());
    return true;
  }
  const DWORD error = GetLastError();
  if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) {
    SetLastError(error);
    return false;
  }
  return MoveFileExW(hidden.c_str(), target.c_str(), 0) != 0;
}

// How long a program that holds the target (without letting others remove
// it) may keep the replacement from its place before the commit fails.
constexpr int kPlacingAttempts = 100;
constexpr DWORD kPlacingPauseMilliseconds = 20;

// Puts the replacement in the target's place: a rename over the file, which
// leaves no file behind whether it succeeds or not (the new file already
// has what the earlier one's users rely on, see carryOver), or a new name
// where there is none. A program that holds the file for a moment makes
// the system refuse; the rename is then tried again, for two seconds at
// most.
bool putInPlace(const std::wstring& hidden, const std::wstring& target) {
  const ReplacementTurn turn(target);
  for (int attempt = 1;; ++attempt) {
    const bool hasFile =
        GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (hasFile ? MoveFileExW(hidden.c_str(), target.c_str(),
                              MOVEFILE_REPLACE_EXISTING) != 0
                : nameNewFile(hidden, target)) {
      return true;
    }
    const DWORD error = GetLastError();
    // A name taken, but by no file (wine shows such a link to no other
    // call), or a file not found behind its name: a link to nothing.
    if ((error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ||
         error == ERROR_FILE_NOT_FOUND) &&
        isDanglingLink(target)) {
      return copyThroughLink(hidden, target);
    }
    const bool momentary =
        error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
        error == ERROR_ACCESS_DENIED ||
        // A file that came or went since it was looked at.
        error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ||
        error == ERROR_FILE_NOT_FOUND;
    if (!momentary || attempt == kPlacingAttempts) {
      SetLastError(error);
      return false;
    }
    Sleep(kPlacingPauseMilliseconds);
  }
}

// Gives the new file the earlier one's access control list where that is
// its own (an entry not inherited from the folder, or inheritance turned
// off), as a new file gets only what its folder hands down.
bool carrySecurityOver(HANDLE earlier, HANDLE replacement) {
  PACL list = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetSecurityInfo(earlier, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                      nullptr, nullptr, &list, nullptr,
                      &descriptor) != ERROR_SUCCESS) {
    return false;
  }
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  bool carried = GetSecurityDescriptorControl(descriptor, &control, &revision);
  const bool protectedList = (control & SE_DACL_PROTECTED) != 0;
  bool own = protectedList || list == nullptr;
  for (DWORD i = 0; carried && !own && i < list->AceCount; ++i) {
    void* entry = nullptr;
    carried = GetAce(list, i, &entry) != 0;
    own = carried &&
          (static_cast<ACE_HEADER*>(entry)->AceFlags & INHERITED_ACE) == 0;
  }
  if (carried && own) {
    const SECURITY_INFORMATION what =
        DACL_SECURITY_INFORMATION |
        (protectedList ? PROTECTED_DACL_SECURITY_INFORMATION
                       : UNPROTECTED_DACL_SECURITY_INFORMATION);
    carried = SetSecurityInfo(replacement, SE_FILE_OBJECT, what, nullptr,
                              nullptr, list, nullptr) == ERROR_SUCCESS;
  }
  LocalFree(descriptor);
  return carried;
}

// Gives the new file the earlier one's attributes (hidden, archive, ...),
// its time of creation and its access control list, as the rename does
// not.
bool carryOver(HANDLE earlier, HANDLE replacement,
               const std::wstring& replacementName) {
  BY_HANDLE_FILE_INFORMATION information;
  if (!GetFileInformationByHandle(earlier, &information)) return false;
  const DWORD attributes = information.dwFileAttributes == 0
                               ? FILE_ATTRIBUTE_NORMAL
                               : information.dwFileAttributes;
  return carrySecurityOver(earlier, replacement) &&
         SetFileTime(replacement, &information.ftCreationTime, nullptr,
                     nullptr) != 0 &&
         SetFileAttributesW(replacementName.c_str(), attributes) != 0;
}

// The system's words for an error, without the line end it ends with.
std::string messageOf(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
          FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::u16string utf16;
  for (DWORD i = 0; i < length; ++i) {
    utf16.push_back(static_cast<char16_t>(text[i]));
  }
  if (text != nullptr) LocalFree(text);
  while (!utf16.empty() && (utf16.back() == u'\r' || utf16.back() == u'\n' ||
                            utf16.back() == u' ')) {
    utf16.pop_back();
  }
  if (utf16.empty()) return "Windows error " + std::to_string(error);
  return utf8Text(utf16);
}

}  // namespace

WindowsHandle standardHandle(StandardStream stream) {
  return GetStdHandle(standardHandleId(stream));
}

bool isConsole(WindowsHandle handle) {
  DWORD mode;
  return GetConsoleMode(handle, &mode) != 0;
}

FileStatus fileStatusOfWindowsError(unsigned long error) {
  return FileStatus(fileCauseOfWindowsError(error), messageOf(error));
}

FileCause fileCauseOfWindowsError(unsigned long error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_NOT_READY:
    // A name that Windows does not allow (a character such as ? or |)
    // names no file, as a name holding a NUL byte on POSIX.
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_CANT_RESOLVE_FILENAME: return FileCause::kMissing;
    case ERROR_ACCESS_DENIED:
    case ERROR_INVALID_ACCESS:
    case ERROR_PRIVILEGE_NOT_HELD: return FileCause::kDenied;
    // In use by another program that keeps others out (a spreadsheet that
    // has the file open): locked.
    case ERROR_WRITE_PROTECT:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return FileCause::kReadOnly;
    case ERROR_TOO_MANY_OPEN_FILES: return FileCause::kTooManyOpenFiles;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
    case ERROR_NO_SYSTEM_RESOURCES: return FileCause::kNoMemory;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case kDiskQuotaExceeded:
    case ERROR_FILE_TOO_LARGE: return FileCause::kNoSpace;
    default: return FileCause::kOther;
  }
}

// ---- The console.

HandleSource::HandleSource(WindowsHandle handle)
    : handle_(handle), console_(isConsole(handle)) {}

FileResult<std::size_t> HandleSource::read(char* buffer, std::size_t size) {
  if (console_) return readConsole(buffer, size);
  std::size_t count = 0;
  const DWORD error = readOnce(handle_, buffer, size, &count);
  if (error != NO_ERROR) return streamFailure(error);
  return count;
}

// A line typed with ENTER comes as one piece or more; each is handed on in
// UTF-8 as far as the caller's buffer takes it.
FileResult<std::size_t> HandleSource::readConsole(char* buffer,
                                                  std::size_t size) {
  while (pending_.empty()) {
    wchar_t typed[1024];
    DWORD count = 0;
    if (!ReadConsoleW(handle_, typed, 1024, &count, nullptr)) {
      return streamFailure(GetLastError());
    }
    if (count == 0) return std::size_t{0};
    std::u16string text;
    if (highSurrogate_ != 0) text.push_back(highSurrogate_);
    highSurrogate_ = 0;
    for (DWORD i = 0; i < count; ++i) {
      text.push_back(static_cast<char16_t>(typed[i]));
    }
    const char16_t last = text.back();
    if (last >= 0xD800 && last <= 0xDBFF) {
      highSurrogate_ = last;
      text.pop_back();
    }
    pending_ = utf8Text(text);
  }
  const std::size_t count = size < pending_.size() ? size : pending_.size();
  std::memcpy(buffer, pending_.data(), count);
  pending_.erase(0, count);
  return count;
}

HandleSink::HandleSink(WindowsHandle handle)
    : handle_(handle), console_(isConsole(handle)) {}

FileStatus HandleSink::write(const char* data, std::size_t size) {
  if (console_) return writeConsole(data, size);
  const DWORD error = writeFully(handle_, data, size);
  if (error != NO_ERROR) return streamFailure(error);
  return FileStatus();
}

FileStatus HandleSink::writeConsole(const char* data, std::size_t size) {
  std::string bytes = tail_;
  bytes.append(data, size);
  const std::size_t cut = bytes.size() - incompleteTail(bytes);
  tail_ = bytes.substr(cut);
  const std::wstring text =
      wideText(utf16Text(std::string_view(bytes).substr(0, cut)));
  std::size_t shown = 0;
  while (shown < text.size()) {
    DWORD count = 0;
    if (!WriteConsoleW(handle_, text.data() + shown,
                       static_cast<DWORD>(text.size() - shown), &count,
                       nullptr)) {
      return streamFailure(GetLastError());
    }
    if (count == 0) return streamFailure(ERROR_WRITE_FAULT);
    shown += count;
  }
  return FileStatus();
}

bool fillClosedStandardHandles() {
  // Standard input open for writing only, standard output for reading
  // only: their reads and writes fail as on a closed handle. Which ones are
  // closed is seen first: a handle opened here can take the number of a
  // closed one.
  const struct {
    DWORD id;
    DWORD access;
  } streams[] = {{STD_INPUT_HANDLE, GENERIC_WRITE},
                 {STD_OUTPUT_HANDLE, GENERIC_READ},
                 {STD_ERROR_HANDLE, GENERIC_WRITE}};
  bool closed[3];
  for (int i = 0; i < 3; ++i) {
    closed[i] = !isOpenHandle(GetStdHandle(streams[i].id));
  }
  for (int i = 0; i < 3; ++i) {
    if (!closed[i]) continue;
    const HANDLE filler = CreateFileW(L"NUL", streams[i].access,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (filler == INVALID_HANDLE_VALUE) return false;
    if (!SetStdHandle(streams[i].id, filler)) {
      CloseHandle(filler);
      return false;
    }
  }
  return true;
}

void suppressSystemErrorDialogs() {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX |
               SEM_NOOPENFILEERRORBOX);
}

bool commandLineArguments(std::vector<std::string>* arguments) {
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (words == nullptr) return false;
  arguments->clear();
  for (int i = 1; i < count; ++i) {
    std::u16string word;
    for (const wchar_t* unit = words[i]; *unit != L'\0'; ++unit) {
      word.push_back(static_cast<char16_t>(*unit));
    }
    arguments->push_back(utf8Text(word));
  }
  LocalFree(words);
  return true;
}

// ---- Files.

WindowsFileSystem::~WindowsFileSystem() {
  while (!replacements_.empty())
    discardReplacement(replacements_.back().handle);
  for (const WindowsHandle handle : handles_) {
    if (handle != nullptr) CloseHandle(handle);
  }
}

FileHandle WindowsFileSystem::keep(WindowsHandle handle) {
  for (std::size_t slot = 0; slot < handles_.size(); ++slot) {
    if (handles_[slot] == nullptr) {
      handles_[slot] = handle;
      return FileHandle(static_cast<int>(slot));
    }
  }
  handles_.push_back(handle);
  return FileHandle(static_cast<int>(handles_.size() - 1));
}

WindowsHandle WindowsFileSystem::find(FileHandle handle) const {
  const int slot = handle.number();
  if (slot < 0 || static_cast<std::size_t>(slot) >= handles_.size()) {
    return nullptr;
  }
  return handles_[static_cast<std::size_t>(slot)];
}

FileResult<FileHandle> WindowsFileSystem::openExisting(const std::string& path,
                                                       Access access) {
  std::wstring name;
  if (!systemName(path, &name)) {
    return fileStatusOfWindowsError(ERROR_INVALID_NAME);
  }
  DWORD desired = GENERIC_READ | GENERIC_WRITE;
  DWORD flags = FILE_ATTRIBUTE_NORMAL;
  switch (access) {
    case Access::kReadWrite: break;
    case Access::kReadOnly:
      // A folder opens for reading, as on POSIX, and its reads fail.
      desired = GENERIC_READ;
      flags |= FILE_FLAG_BACKUP_SEMANTICS;
      break;
    case Access::kWriteOnly: desired = GENERIC_WRITE; break;
  }
  const HANDLE handle = CreateFileW(name.c_str(), desired, kShareAll, nullptr,
                                    OPEN_EXISTING, flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return lastStatus();
  return keep(handle);
}

// The create is exclusive, so that a file made meanwhile by someone else is
// not taken for a new one; but a link to a missing file is a missing file,
// and its target is created.
FileResult<FileHandle> WindowsFileSystem::create(const std::string& path) {
  std::wstring name;
  if (!systemName(path, &name)) {
    return fileStatusOfWindowsError(ERROR_INVALID_NAME);
  }
  HANDLE handle =
      CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll,
                  nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS &&
      isDanglingLink(name)) {
    handle = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll,
                         nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  if (handle == INVALID_HANDLE_VALUE) return lastStatus();
  return keep(handle);
}

FileResult<std::size_t> WindowsFileSystem::read(FileHandle handle, char* buffer,
                                                std::size_t size) {
  const HANDLE file = find(handle);
  if (file == nullptr) return unknownHandle();
  std::size_t count = 0;
  const DWORD error = readOnce(file, buffer, size, &count);
  if (error != NO_ERROR) return fileStatusOfWindowsError(error);
  return count;
}

FileStatus WindowsFileSystem::write(FileHandle handle, const char* data,
                                    std::size_t size) {
  const HANDLE file = find(handle);
  if (file == nullptr) return unknownHandle();
  const DWORD error = writeFully(file, data, size);
  if (error != NO_ERROR) return fileStatusOfWindowsError(error);
  return FileStatus();
}

FileStatus WindowsFileSystem::cutAtPosition(FileHandle handle) {
  const HANDLE file = find(handle);
  if (file == nullptr) return unknownHandle();
  if (!isDiskFile(file) || SetEndOfFile(file)) return FileStatus();
  return lastStatus();
}

// Sets the end without moving the position, as ftruncate does.
FileStatus WindowsFileSystem::cutAt(FileHandle handle, std::uint64_t size) {
  const HANDLE file = find(handle);
  if (file == nullptr) return unknownHandle();
  if (!isDiskFile(file)) return FileStatus();
  FILE_END_OF_FILE_INFO end;
  end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
  if (SetFileInformationByHandle(file, FileEndOfFileInfo, &end, sizeof end)) {
    return FileStatus();
  }
  return lastStatus();
}

FileStatus WindowsFileSystem::close(FileHandle handle) {
  const HANDLE file = find(handle);
  if (file == nullptr) return unknownHandle();
  handles_[static_cast<std::size_t>(handle.number())] = nullptr;
  return CloseHandle(file) ? FileStatus() : lastStatus();
}

// The volume's serial number and the file's index on it: the same for
// every spelling of the name: another letter case, the short 8.3 name, a
// leading dot folder or a folder and its way back, either slash, a drive
// letter or none, a link.
bool WindowsFileSystem::identify(const std::string& path,
                                 FileIdentity* identity) {
  std::wstring name;
  // A device is no file of its own; asking it would open it.
  if (!systemName(path, &name) || namesDevice(name)) return false;
  const HANDLE file = openToAsk(name);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION information;
  const bool known = GetFileInformationByHandle(file, &information) != 0;
  CloseHandle(file);
  if (!known) return false;
  identity->device = information.dwVolumeSerialNumber;
  identity->inode = static_cast<unsigned long long>(information.nFileIndexHigh)
                        << 32 |
                    information.nFileIndexLow;
  return true;
}

// Asked by the file's identifier, which a standard handle the program was
// given answers even where it may not be asked for the rest of its file's
// information. A handle made from a file descriptor that the system
// inherited may know no volume (0): the identifier then decides.
bool WindowsFileSystem::isOwnInputStream(const std::string& path) {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  std::wstring name;
  if (!isOpenHandle(input) || GetFileType(input) != FILE_TYPE_DISK ||
      !systemName(path, &name) || namesDevice(name)) {
    return false;
  }
  const HANDLE file = openToAsk(name);
  if (file == INVALID_HANDLE_VALUE) return false;
  FILE_ID_INFO read;
  FILE_ID_INFO named;
  const bool known =
      GetFileInformationByHandleEx(input, FileIdInfo, &read, sizeof read) &&
      GetFileInformationByHandleEx(file, FileIdInfo, &named, sizeof named);
  CloseHandle(file);
  return known &&
         std::memcmp(&read.FileId, &named.FileId, sizeof read.FileId) == 0 &&
         (read.VolumeSerialNumber == named.VolumeSerialNumber ||
          read.VolumeSerialNumber == 0);
}

bool WindowsFileSystem::isStream(const std::string& path) {
  std::wstring name;
  if (!systemName(path, &name)) return false;
  if (namesDevice(name)) return true;
  const HANDLE file = openToAsk(name);
  if (file == INVALID_HANDLE_VALUE) return false;
  const DWORD type = GetFileType(file);
  CloseHandle(file);
  return type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE;
}

std::optional<std::uint64_t> WindowsFileSystem::position(FileHandle handle) {
  const HANDLE file = find(handle);
  if (file == nullptr || GetFileType(file) != FILE_TYPE_DISK) {
    return std::nullopt;
  }
  LARGE_INTEGER zero;
  zero.QuadPart = 0;
  LARGE_INTEGER at;
  if (!SetFilePointerEx(file, zero, &at, FILE_CURRENT) || at.QuadPart < 0) {
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(at.QuadPart);
}

// A replacement is declined for a file with other names (the new file
// would not be theirs), and for one whose attributes or access control
// list the new file cannot be given. A missing name ending with a
// separator names a folder that is not there.
FileResult<FileHandle> WindowsFileSystem::createReplacement(
    const std::string& path, FileHandle existing) {
  std::wstring name;
  if (!systemName(path, &name)) {
    return fileStatusOfWindowsError(ERROR_INVALID_NAME);
  }
  Replacement made;
  if (existing.namesFile()) {
    const HANDLE file = find(existing);
    if (file == nullptr) return unknownHandle();
    if (!isDiskFile(file)) return notReplaceable();
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(file, &information)) return lastStatus();
    if (information.nNumberOfLinks > 1) return notReplaceable();
    // The name of the file the handle has open is a link's target where
    // the path was a link. Without it, the replacement could take the
    // link's own place: the file is written in place instead.
    if (!finalName(file, &made.target)) return notReplaceable();
    // A file that took the path's place since the open (another run's
    // replacement) is replaced by the path.
    if (!namesFileOf(made.target, information)) {
      if (!fullName(name, &made.target)) return lastStatus();
    }
  } else {
    // A folder that does not exist, or it would have been opened.
    if (name.empty() || name.back() == L'\\' || name.back() == L'/') {
      return fileStatusOfWindowsError(ERROR_PATH_NOT_FOUND);
    }
    // A name that a create refuses (a folder that does not exist, a
    // character that Windows does not allow) is refused alike, here.
    const HANDLE probe = openToAsk(name);
    if (probe != INVALID_HANDLE_VALUE) {
      CloseHandle(probe);
    } else if (GetLastError() != ERROR_FILE_NOT_FOUND) {
      return lastStatus();
    }
    if (!fullName(name, &made.target)) return lastStatus();
  }
  removeHiddenNameOnInterrupts();
  const std::wstring folder = folderOf(made.target);
  for (unsigned attempt = 0; attempt < kHiddenNameAttempts; ++attempt) {
    made.hidden = hiddenName(folder, attempt);
    setHiddenNameOnInterrupt(made.hidden);
    const HANDLE file = CreateFileW(
        made.hidden.c_str(), GENERIC_READ | GENERIC_WRITE | WRITE_DAC,
        kShareAll, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
      clearHiddenNameOnInterrupt();
      return fileStatusOfWindowsError(error);
    }
    if (existing.namesFile() && !carryOver(find(existing), file, made.hidden)) {
      CloseHandle(file);
      DeleteFileW(made.hidden.c_str());
      clearHiddenNameOnInterrupt();
      return notReplaceable();
    }
    made.handle = keep(file);
    replacements_.push_back(made);
    return made.handle;
  }
  clearHiddenNameOnInterrupt();
  return fileStatusOfWindowsError(ERROR_FILE_EXISTS);
}

WindowsFileSystem::Replacement* WindowsFileSystem::replacementOf(
    FileHandle handle) {
  for (Replacement& replacement : replacements_) {
    if (replacement.handle == handle) return &replacement;
  }
  return nullptr;
}

FileStatus WindowsFileSystem::release(const Replacement& replacement) {
  const FileHandle handle = replacement.handle;
  replacements_.erase(replacements_.begin() +
                      (&replacement - replacements_.data()));
  return close(handle);
}

// The new file is flushed to the disk and closed first, so that a failure
// either reports keeps it from taking the name.
FileStatus WindowsFileSystem::commitReplacement(FileHandle handle) {
  const Replacement* found = replacementOf(handle);
  if (found == nullptr) return unknownHandle();
  const std::wstring target = found->target;
  const std::wstring hidden = found->hidden;
  // On the disk before it takes the name, as on POSIX.
  const HANDLE file = find(handle);
  FileStatus failure =
      file != nullptr && !FlushFileBuffers(file) ? lastStatus() : FileStatus();
  FileStatus released = release(*found);
  if (failure.ok()) failure = std::move(released);
  if (failure.ok() && !putInPlace(hidden, target)) failure = lastStatus();
  if (!failure.ok()) DeleteFileW(hidden.c_str());
  clearHiddenNameOnInterrupt();
  return failure;
}

void WindowsFileSystem::discardReplacement(FileHandle handle) {
  const Replacement* found = replacementOf(handle);
  if (found == nullptr) return;
  const std::wstring hidden = found->hidden;
  release(*found);
  DeleteFileW(hidden.c_str());
  clearHiddenNameOnInterrupt();
}

// A lock of the whole file, for as long as the handle is open. Windows'
// locks bind every program: another writer waits at its own lock, and a
// reader of the locked file is refused until the run has closed it.
void WindowsFileSystem::lockForWriting(FileHandle handle) {
  const HANDLE file = find(handle);
  if (file == nullptr || GetFileType(file) != FILE_TYPE_DISK) return;
  OVERLAPPED whole;
  std::memset(&whole, 0, sizeof whole);
  LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole);
}

}  // namespace pavlex
