/*
 * Reads a picture's format from its path and tells whether two paths lead to one file.
 */
#include "audit/plot/target.h"

#include <sys/stat.h>

#include <cctype>

namespace pavlex::audit {

std::optional<PictureFormat> pictureFormatOf(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.rfind('/');
  // In "a.b/c" the dot belongs to the directory. Without a slash, npos + 1 wraps to 0, so ".png"
  // has no extension either way.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
      dot == slash + 1) {
    return std::nullopt;
  }
  std::string extension = path.substr(dot + 1);
  for (char& c : extension)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == "png") return PictureFormat::kPng;
  if (extension == "svg") return PictureFormat::kSvg;
  if (extension == "pdf") return PictureFormat::kPdf;
  return std::nullopt;
}

// Device and inode also match through links; a path that stat cannot read gives false.
bool namesSameFile(const std::string& picture, const std::string& data) {
  struct stat pictureStatus;
  struct stat dataStatus;
  return stat(picture.c_str(), &pictureStatus) == 0 &&
         stat(data.c_str(), &dataStatus) == 0 &&
         pictureStatus.st_dev == dataStatus.st_dev &&
         pictureStatus.st_ino == dataStatus.st_ino;
}

}  // namespace pavlex::audit
