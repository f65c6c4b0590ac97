// The build without cairo: no picture is ever written.
#include "audit/plot/file.h"

namespace pavlex::audit {

const bool kPicturesBuilt = false;

std::string writePicture(const std::string& path, const PlotModel&) {
  return "'" + path + "' cannot be written: this build draws no pictures";
}

}  // namespace pavlex::audit
