/*
 * Checks the checksum against fixed values and the inserted chunk against a PNG built here byte by
 * byte. The helper that frames chunks calls pngCrc itself, so only the fixed values would show a
 * wrong checksum.
 */
#include "audit/plot/png.h"

#include <gtest/gtest.h>

namespace pavlex::audit {
namespace {

std::string bigEndian(std::uint32_t value) {
  std::string bytes;
  for (int shift = 24; shift >= 0; shift -= 8)
    bytes += static_cast<char>(value >> shift);
  return bytes;
}

std::string chunk(const std::string& type, const std::string& data) {
  return bigEndian(static_cast<std::uint32_t>(data.size())) + type + data +
         bigEndian(pngCrc(type + data));
}

TEST(PlotPng, ChunkChecksums) {
  // The IEND chunk's CRC, as every PNG ends with it.
  EXPECT_EQ(pngCrc("IEND"), 0xAE426082u);
  // The usual check value of CRC-32.
  EXPECT_EQ(pngCrc("123456789"), 0xCBF43926u);
}

TEST(PlotPng, TheDensityFollowsTheHeader) {
  const std::string signature("\x89PNG\r\n\x1a\n", 8);
  // The 13 bytes matter by their number, not their content, because the insertion point is a fixed
  // offset.
  const std::string header = chunk("IHDR", std::string(13, '\x01'));
  const std::string rest = chunk("IDAT", "xyz") + chunk("IEND", "");
  const std::string png = withPixelDensity(signature + header + rest, 150);
  // 150 per inch are 5906 per metre (0x1712), the unit byte 1.
  const std::string density =
      chunk("pHYs", bigEndian(5906) + bigEndian(5906) + "\x01");
  EXPECT_EQ(png, signature + header + density + rest);
}

TEST(PlotPng, OtherBytesAreLeftAsTheyAre) {
  // The last input has the right signature but only 13 of the 33 bytes up to the header's end.
  for (const std::string& bytes :
       {std::string(), std::string("GIF89a"),
        std::string("\x89PNG\r\n\x1a\n", 8) + "short"}) {
    EXPECT_EQ(withPixelDensity(bytes, 150), bytes);
  }
}

}  // namespace
}  // namespace pavlex::audit
