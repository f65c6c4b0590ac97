/*
 * Pins which names give a picture format, and when a picture's path counts as the data file, using
 * real files in a temporary folder.
 */
#include "audit/plot/target.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>

namespace pavlex::audit {
namespace {

TEST(PlotTarget, TheExtensionChoosesTheFormat) {
  // A dot that opens the last component starts no extension, so ".png" gives none, and only the
  // end of the whole path counts: "out.png/fit" gives none.
  const std::pair<const char*, std::optional<PictureFormat>> cases[] = {
      {"fit.png", PictureFormat::kPng},
      {"out/fit.svg", PictureFormat::kSvg},
      {"FIT.PDF", PictureFormat::kPdf},
      {"a.b/fit.Png", PictureFormat::kPng},
      {"fit.jpg", std::nullopt},
      {"fit", std::nullopt},
      {".png", std::nullopt},
      {"out/.svg", std::nullopt},
      {"png", std::nullopt},
      {"fit.png/", std::nullopt},
      {"out.png/fit", std::nullopt},
      {"fit.png.gz", std::nullopt},
  };
  for (const auto& [path, format] : cases)
    EXPECT_EQ(pictureFormatOf(path), format) << path;
}

TEST(PlotTarget, TheDataFileIsRecognisedByAnyName) {
  char folder[] = "/tmp/plot-target-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string data = std::string(folder) + "/data.svg";
  std::ofstream(data) << "1 2 3\n";
  const std::string link = std::string(folder) + "/link.svg";
  // The link's target is relative, so it resolves inside the temporary folder whatever the working
  // directory is.
  ASSERT_EQ(symlink("data.svg", link.c_str()), 0);
  EXPECT_TRUE(namesSameFile(data, data));
  EXPECT_TRUE(namesSameFile(std::string(folder) + "/./data.svg", data));
  EXPECT_TRUE(namesSameFile(link, data));
  EXPECT_FALSE(namesSameFile(std::string(folder) + "/new.svg", data));
  EXPECT_FALSE(namesSameFile(data, std::string(folder) + "/missing.dat"));
  // Both entries go first, since rmdir removes only an empty folder.
  unlink(link.c_str());
  unlink(data.c_str());
  rmdir(folder);
}

}  // namespace
}  // namespace pavlex::audit
