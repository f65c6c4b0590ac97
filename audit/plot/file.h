// Writing the picture of an audit to a file: PNG at 150 dots per inch,
// SVG or PDF, by the name's extension. The picture goes to a new file
// beside the named one and is renamed to it only once complete, so a
// failure leaves neither a part of a picture nor the new file behind, and
// an existing file of that name unchanged.
#ifndef PAVLEX_AUDIT_PLOT_FILE_H_
#define PAVLEX_AUDIT_PLOT_FILE_H_

#include <string>

#include "audit/plot/model.h"

namespace pavlex::audit {

// Whether this build draws pictures: cairo was found when it was
// configured.
extern const bool kPicturesBuilt;

// Empty when the picture is written, else why not, for a person
// ("'out/fit.png' cannot be written: No such file or directory").
// `path` must have the extension of a format (see pictureFormatOf).
std::string writePicture(const std::string& path, const PlotModel& model);

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_PLOT_FILE_H_
