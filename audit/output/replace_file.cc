#include "audit/output/replace_file.h"

#include <errno.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace pavlex::audit {

namespace {

// The mode of a file the user creates: rw for all, less the umask.
mode_t creationMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

int writeAll(int descriptor, const std::string& bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t written =
        write(descriptor, bytes.data() + done, bytes.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(written);
  }
  return 0;
}

}  // namespace

std::string replaceFile(const std::string& path, const std::string& bytes) {
  const std::string pattern = folderOf(path) + "/.pavlex-audit-XXXXXX";
  std::vector<char> temporary(pattern.begin(), pattern.end());
  temporary.push_back('\0');
  const int descriptor = mkstemp(temporary.data());
  if (descriptor < 0) return cannotWrite(path, std::strerror(errno));
  int error = writeAll(descriptor, bytes);
  if (error == 0 && fchmod(descriptor, creationMode()) != 0) error = errno;
  if (error == 0 && fsync(descriptor) != 0) error = errno;
  if (close(descriptor) != 0 && error == 0) error = errno;
  if (error == 0 && rename(temporary.data(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    unlink(temporary.data());
    return cannotWrite(path, std::strerror(error));
  }
  return "";
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string cannotWrite(const std::string& path, const std::string& reason) {
  return "'" + path + "' cannot be written: " + reason;
}

}  // namespace pavlex::audit
