#include "audit/output/replace_file.h"

#include "platform/native_platform.h"
#include "textio/output_file.h"

namespace pavlex::audit {

std::string replaceFile(const std::string& path, const std::string& bytes) {
  // The one replacement of a file written whole, as pavlex writes its
  // residual file: links, modes, owners and syncing by the same policy.
  const FileStatus written = writeWholeFile(native::fileSystem(), path, bytes);
  return written.ok() ? "" : cannotWrite(path, written.message());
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
