// Pictures written to files and read back: the PNG decoded by cairo and
// looked at where the marks of known points must be, the vector formats,
// the sets without a report or without a fit, and the failures.
#include "audit/plot/file.h"

#include <cairo.h>
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

#include "audit/exact/exact_data.h"
#include "audit/pavlex_run.h"
#include "audit/plot/layout.h"
#include "audit/plot/style.h"
#include "audit/test_support.h"

namespace pavlex::audit {
namespace {

// The picture's model with the verdict the program gives it.
PlotModel modelOf(const Audit& audit) {
  return plotModel(audit, verdictOf(audit));
}

PlotModel modelOf(const std::string& file, const StoredData& data) {
  return modelOf(
      compareRuns(file, data, exactDataOf(data), runWithPavlex(data)));
}

// x2 = 2 x1 + 1: X has rank 2.
StoredData dependentData() {
  return dataOf(
      2, {{1, 3, 3}, {2, 1, 5}, {3, 4, 7}, {4, 1, 9}, {5, 5, 11}, {6, 9, 13}});
}

class TemporaryFolder {
 public:
  TemporaryFolder() {
    char name[] = "/tmp/plot-file-XXXXXX";
    path_ = mkdtemp(name);
  }
  ~TemporaryFolder() { std::system(("rm -rf '" + path_ + "'").c_str()); }

  std::string operator/(const std::string& name) const {
    return path_ + "/" + name;
  }

  // The names in the folder, sorted, "." and ".." left out.
  std::vector<std::string> names() const {
    std::vector<std::string> names;
    DIR* folder = opendir(path_.c_str());
    while (const dirent* entry = readdir(folder)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(folder);
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::string path_;
};

std::string contentOf(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

using Image =
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

Image decoded(const std::string& path) {
  return Image(cairo_image_surface_create_from_png(path.c_str()),
               cairo_surface_destroy);
}

// The colour of the pixel that holds the page's point (x, y).
Colour pixelAt(cairo_surface_t* image, double x, double y) {
  cairo_surface_flush(image);
  const int column = static_cast<int>(std::floor(x * kPngPixelsPerPoint));
  const int row = static_cast<int>(std::floor(y * kPngPixelsPerPoint));
  const unsigned char* data = cairo_image_surface_get_data(image);
  const auto pixel = *reinterpret_cast<const std::uint32_t*>(
      data + row * cairo_image_surface_get_stride(image) + column * 4);
  return {((pixel >> 16) & 0xFF) / 255.0, ((pixel >> 8) & 0xFF) / 255.0,
          (pixel & 0xFF) / 255.0};
}

double distance(const Colour& a, const Colour& b) {
  return std::fabs(a.red - b.red) + std::fabs(a.green - b.green) +
         std::fabs(a.blue - b.blue);
}

// The pixel nearest to `colour` within half a point of (x, y).
double nearest(cairo_surface_t* image, double x, double y,
               const Colour& colour) {
  double best = 3;
  for (double dx = -0.5; dx <= 0.5; dx += 0.25) {
    for (double dy = -0.5; dy <= 0.5; dy += 0.25) {
      best = std::min(best, distance(pixelAt(image, x + dx, y + dy), colour));
    }
  }
  return best;
}

bool inked(cairo_surface_t* image, const Box& box) {
  for (double x = box.left; x < box.right(); x += 0.5) {
    for (double y = box.top; y < box.bottom(); y += 0.5) {
      if (distance(pixelAt(image, x, y), kPaper) > 1.5) return true;
    }
  }
  return false;
}

TEST(PlotFile, ThePngHasItsSizeAndTheMarksOfKnownPointsWhereTheyMustBe) {
  TemporaryFolder folder;
  const PlotModel model = modelOf("known.dat", knownResidualsData());
  const std::string path = folder / "known.png";
  ASSERT_EQ(writePicture(path, model), "");

  const std::string bytes = contentOf(path);
  EXPECT_GT(bytes.size(), 10000u);
  EXPECT_LT(bytes.size(), 300000u);
  EXPECT_NE(bytes.find("pHYs"), std::string::npos);
  const Image image = decoded(path);
  ASSERT_EQ(cairo_surface_status(image.get()), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(image.get()), 1500);
  EXPECT_EQ(cairo_image_surface_get_height(image.get()), 900);

  // The fitted values 1, 3 and 4, each with the residuals 1 and -0.5; on
  // the page, a disc of the exact fit in a ring of PAVLEX's at each.
  const PageLayout layout = pageLayout();
  const ResidualAxes axes = residualAxes(model);
  const Box& panel = layout.residualPanel;
  const auto place = [&](double fitted, double residual) {
    const double width = axes.fitted.high - axes.fitted.low;
    const double height = axes.residual.high - axes.residual.low;
    return PagePoint{
        panel.left + (fitted - axes.fitted.low) / width * panel.width,
        panel.bottom() -
            (residual - axes.residual.low) / height * panel.height};
  };
  for (const double fitted : {1.0, 3.0, 4.0}) {
    for (const double residual : {1.0, -0.5}) {
      const PagePoint at = place(fitted, residual);
      EXPECT_LT(distance(pixelAt(image.get(), at.x, at.y), kExactColour), 0.05)
          << fitted << " " << residual;
      EXPECT_LT(
          nearest(image.get(), at.x + kPavlexRingRadius, at.y, kPavlexColour),
          0.15)
          << fitted << " " << residual;
      EXPECT_LT(
          nearest(image.get(), at.x, at.y - kPavlexRingRadius, kPavlexColour),
          0.15)
          << fitted << " " << residual;
    }
    // No mark where a residual of the wrong sign would stand (-1 would be
    // off the axis).
    const PagePoint mirrored = place(fitted, 0.5);
    EXPECT_GT(
        distance(pixelAt(image.get(), mirrored.x, mirrored.y), kExactColour), 1)
        << fitted;
    EXPECT_GT(nearest(image.get(), mirrored.x + kPavlexRingRadius, mirrored.y,
                      kPavlexColour),
              1)
        << fitted;
  }
}

TEST(PlotFile, VectorFormatsAreWrittenToo) {
  TemporaryFolder folder;
  const PlotModel model = modelOf("known.dat", knownResidualsData());
  ASSERT_EQ(writePicture(folder / "known.svg", model), "");
  ASSERT_EQ(writePicture(folder / "known.PDF", model), "");
  EXPECT_EQ(contentOf(folder / "known.svg").rfind("<?xml", 0), 0u);
  EXPECT_EQ(contentOf(folder / "known.PDF").rfind("%PDF-", 0), 0u);
  EXPECT_EQ(folder.names(),
            (std::vector<std::string>{"known.PDF", "known.svg"}));
}

// A stop leaves the exact fit alone, a dependent column no fit at all or
// PAVLEX's alone, and a name that is not UTF-8 would stop cairo's drawing
// for good.
TEST(PlotFile, SetsWithoutAReportOrAFitAreDrawnWhole) {
  TemporaryFolder folder;
  const PlotModel models[] = {
      modelOf("fit.dat", exactFitData()),
      modelOf("dependent.dat", dependentData()),
      modelOf("rounded.dat", roundedAwayDependenceData()),
      modelOf(std::string("caf\xE9 \x01.dat"), knownResidualsData()),
  };
  for (const PlotModel& model : models) {
    for (const char* name : {"picture.png", "picture.svg", "picture.pdf"}) {
      ASSERT_EQ(writePicture(folder / name, model), "")
          << model.file << " " << name;
    }
    const Image image = decoded(folder / "picture.png");
    ASSERT_EQ(cairo_surface_status(image.get()), CAIRO_STATUS_SUCCESS);
    // The notes below the panels are drawn last.
    EXPECT_TRUE(inked(image.get(), pageLayout().notes)) << model.file;
  }
}

TEST(PlotFile, AFolderThatIsNotThereIsNamed) {
  TemporaryFolder folder;
  const std::string path = folder / "missing/fit.png";
  EXPECT_EQ(writePicture(path, modelOf("known.dat", knownResidualsData())),
            "'" + path + "' cannot be written: No such file or directory");
  EXPECT_TRUE(folder.names().empty());
}

TEST(PlotFile, AFailedPictureLeavesNothingAndTheOldFileUnchanged) {
  TemporaryFolder folder;
  const PlotModel model = modelOf("known.dat", knownResidualsData());
  ASSERT_EQ(mkdir((folder / "folder.svg").c_str(), 0755), 0);
  EXPECT_EQ(
      writePicture(folder / "folder.svg", model),
      "'" + (folder / "folder.svg") + "' cannot be written: Is a directory");
  EXPECT_EQ(folder.names(), std::vector<std::string>{"folder.svg"});

  // Writing past the limit of a file's size fails half-way through.
  std::ofstream(folder / "old.png") << "old";
  struct rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  const std::string failure = writePicture(folder / "old.png", model);
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(failure,
            "'" + (folder / "old.png") + "' cannot be written: File too large");
  EXPECT_EQ(contentOf(folder / "old.png"), "old");
  EXPECT_EQ(folder.names(),
            (std::vector<std::string>{"folder.svg", "old.png"}));
}

// The picture replaces a file as the residual file does: the earlier
// file's mode is kept, and a symbolic link keeps pointing at its target,
// which is replaced.
TEST(PlotFile, AReplacedFileKeepsItsModeAndItsLink) {
  TemporaryFolder folder;
  const std::string path = folder / "fit.png";
  std::ofstream(path) << "old";
  chmod(path.c_str(), 0600);
  ASSERT_EQ(symlink("fit.png", (folder / "link.png").c_str()), 0);
  const mode_t mask = umask(022);
  const std::string failure = writePicture(
      folder / "link.png", modelOf("known.dat", knownResidualsData()));
  umask(mask);
  ASSERT_EQ(failure, "");
  struct stat status;
  ASSERT_EQ(lstat((folder / "link.png").c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  EXPECT_EQ(contentOf(path).rfind("\x89PNG", 0), 0u);
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"fit.png", "link.png"}));
}

}  // namespace
}  // namespace pavlex::audit
