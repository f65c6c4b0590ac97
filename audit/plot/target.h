// The file a picture is written to: its format, chosen by the extension
// of its name, and whether it would replace the data file.
#ifndef PAVLEX_AUDIT_PLOT_TARGET_H_
#define PAVLEX_AUDIT_PLOT_TARGET_H_

#include <optional>
#include <string>

namespace pavlex::audit {

enum class PictureFormat { kPng, kSvg, kPdf };

// ".png", ".svg" or ".pdf", in any letter case; none for another name.
std::optional<PictureFormat> pictureFormatOf(const std::string& path);

// Whether `picture` names the existing file `data` (also by another path
// or a link), which writing the picture would destroy.
bool namesSameFile(const std::string& picture, const std::string& data);

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_PLOT_TARGET_H_
