/*
 * Splices a density chunk into a finished PNG without decoding the image: the start is checked,
 * then the chunk is built, framed with length and checksum, and inserted at a fixed offset.
 */
#include "audit/plot/png.h"

#include <zlib.h>

#include <cmath>

namespace pavlex::audit {

namespace {

constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
constexpr std::size_t kSignatureSize = 8;
// The signature, then IHDR: length, type, 13 bytes of data, CRC.
constexpr std::size_t kHeaderEnd = kSignatureSize + 4 + 4 + 13 + 4;

void appendBigEndian(std::string& bytes, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    bytes += static_cast<char>((value >> shift) & 0xFF);
  }
}

}  // namespace

std::uint32_t pngCrc(const std::string& bytes) {
  const auto* data = reinterpret_cast<const Bytef*>(bytes.data());
  return static_cast<std::uint32_t>(
      crc32(crc32(0L, Z_NULL, 0), data, static_cast<uInt>(bytes.size())));
}

std::string withPixelDensity(const std::string& png, int dotsPerInch) {
  // The size is tested first, since compare throws when its position lies past the end.
  if (png.size() < kHeaderEnd ||
      png.compare(0, kSignatureSize, kSignature) != 0 ||
      png.compare(kSignatureSize + 4, 4, "IHDR") != 0) {
    return png;
  }
  const auto perMetre =
      static_cast<std::uint32_t>(std::lround(dotsPerInch / 0.0254));
  std::string chunk = "pHYs";
  appendBigEndian(chunk, perMetre);
  appendBigEndian(chunk, perMetre);
  chunk += '\x01';  // the unit is the metre
  std::string framed;
  // The length counts the data alone, 4 + 4 + 1 bytes; the checksum below covers the type as well.
  appendBigEndian(framed, 9);
  framed += chunk;
  appendBigEndian(framed, pngCrc(chunk));
  // The PNG standard wants pHYs before the image data, which holds right after IHDR.
  return png.substr(0, kHeaderEnd) + framed + png.substr(kHeaderEnd);
}

}  // namespace pavlex::audit
