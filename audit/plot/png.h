// The pixel density of a PNG: cairo writes none, so a pHYs chunk is put
// after the header, and a viewer shows the picture at its size in inches.
#ifndef PAVLEX_AUDIT_PLOT_PNG_H_
#define PAVLEX_AUDIT_PLOT_PNG_H_

#include <cstdint>
#include <string>

namespace pavlex::audit {

// The PNG `png` with a pHYs chunk of `dotsPerInch` in both directions
// after its IHDR chunk; unchanged if it does not start with a PNG
// signature and an IHDR chunk.
std::string withPixelDensity(const std::string& png, int dotsPerInch);

// The CRC-32 of PNG chunks (ISO 3309, as in zlib).
std::uint32_t pngCrc(const std::string& bytes);

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_PLOT_PNG_H_
