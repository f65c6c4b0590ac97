#include "audit/pavlex_data.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace pavlex::audit {
namespace {

// A fresh folder for the data files of one test, removed afterwards.
class PavlexDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/pavlex-audit-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    ASSERT_EQ(system(("rm -rf '" + folder_ + "'").c_str()), 0);
  }

  std::string file(const std::string& name, const std::string& text) {
    const std::string path = folder_ + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  bool exists(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0;
  }

  std::string folder_;
};

// n rows "i 2i+1 3i" for k = 2.
std::string rowsOf(int n) {
  std::ostringstream text;
  for (int i = 1; i <= n; ++i) text << i << ' ' << 2 * i + 1 << ' ' << 3 * i << "\n";
  return text.str();
}

std::string readStop(const std::string& code, const std::string& unit,
                     const std::string& text) {
  return "\r\nrun-time error " + code + ": READ(" + unit + ")\r\n- " + text + "\r\n";
}

TEST_F(PavlexDataTest, ReadsTheColumnsInTheOrderOfTheFile) {
  const std::string path = file("d.dat",
                                "1 2 3 4 5 99\n"
                                "6,7,8,9,10\n"
                                "1.5D-2 1.5+3 2*4 -.5\n"
                                "1 2\n3 4 5\n"
                                "1,,3,,5\n"
                                "1 2 3 4 5\n");
  const LoadResult result = loadWithPavlex(path, 4, 0);
  ASSERT_TRUE(result.loaded) << result.stopMessage;
  const StoredData& data = result.data;
  EXPECT_EQ(data.n, 6);
  EXPECT_EQ(data.x[0][0], 1.0f);
  EXPECT_EQ(data.y[0], 2.0f);
  EXPECT_EQ(data.x[1][0], 3.0f);
  EXPECT_EQ(data.x[3][0], 5.0f);
  EXPECT_EQ(data.x[3][1], 10.0f);
  EXPECT_EQ(data.x[0][2], 0.015f);
  EXPECT_EQ(data.y[2], 1500.0f);
  EXPECT_EQ(data.x[1][2], 4.0f);
  EXPECT_EQ(data.x[2][2], 4.0f);
  EXPECT_EQ(data.x[3][2], -0.5f);
  // A row that goes on into the next line, and null values left at 0.
  EXPECT_EQ(data.x[2][3], 4.0f);
  EXPECT_EQ(data.x[3][3], 5.0f);
  EXPECT_EQ(data.y[4], 0.0f);
  EXPECT_EQ(data.x[2][4], 0.0f);
}

TEST_F(PavlexDataTest, CountsTheWholeRowsOfTheFile) {
  const LoadResult result = loadWithPavlex(file("d.dat", rowsOf(7) + "8 17\n"), 2, 0);
  ASSERT_TRUE(result.loaded);
  EXPECT_EQ(result.data.n, 7);
  EXPECT_EQ(result.data.x[1][6], 21.0f);
}

// Rows after the ones read are never looked at, as by PAVLEX.
TEST_F(PavlexDataTest, ReadsNoFurtherThanTheRowsItTakes) {
  const std::string path = file("d.dat", rowsOf(8) + "x y z\n");
  const LoadResult given = loadWithPavlex(path, 2, 8);
  ASSERT_TRUE(given.loaded);
  EXPECT_EQ(given.data.n, 8);
  const LoadResult counted = loadWithPavlex(path, 2, 0);
  EXPECT_FALSE(counted.loaded);
  EXPECT_EQ(counted.stopMessage, readStop("F6103", path, "invalid REAL"));
  EXPECT_EQ(counted.exitStatus, 1);

  const LoadResult limited = loadWithPavlex(file("e.dat", rowsOf(9000) + "x\n"), 2, 0);
  ASSERT_TRUE(limited.loaded);
  EXPECT_EQ(limited.data.n, 9000);
}

TEST_F(PavlexDataTest, TooFewRowsStopAtTheEndOfTheFile) {
  const std::string path = file("d.dat", rowsOf(7));
  const LoadResult given = loadWithPavlex(path, 2, 8);
  EXPECT_FALSE(given.loaded);
  EXPECT_EQ(given.stopMessage, readStop("F6501", path, "end of file encountered"));
  EXPECT_EQ(given.exitStatus, 1);
  // Counting, fewer than six rows stop as a run of six would.
  const std::string short_ = file("s.dat", rowsOf(5) + "6 13\n");
  const LoadResult counted = loadWithPavlex(short_, 2, 0);
  EXPECT_FALSE(counted.loaded);
  EXPECT_EQ(counted.stopMessage, readStop("F6501", short_, "end of file encountered"));
}

TEST_F(PavlexDataTest, BadValuesStopWithPavlexsCodes) {
  struct BadValue {
    const char* value;
    const char* code;
    const char* text;
  };
  const BadValue cases[] = {
      {"x", "F6103", "invalid REAL"},
      {"1.5.2", "F6103", "invalid REAL"},
      {"3.5E39", "F6104", "REAL math overflow"},
      {"..5", "F6102", "REAL indefinite ( uninitialized or previous error )"},
      {"0*5", "F6502", "positive integer expected in repeat field"},
      {"2*3*4", "F6503", "multiple repeat field"},
      {"'a'", "F6504", "invalid number in list-directed input"},
  };
  for (const BadValue& c : cases) {
    const std::string path = file("bad.dat", rowsOf(3) + "4 " + c.value + " 5\n" + rowsOf(3));
    const LoadResult result = loadWithPavlex(path, 2, 6);
    EXPECT_FALSE(result.loaded) << c.value;
    EXPECT_EQ(result.stopMessage, readStop(c.code, path, c.text)) << c.value;
    EXPECT_EQ(result.exitStatus, 1);
  }
}

// PAVLEX would create the file and stop at its first read; the audit stops
// the same way and leaves nothing behind.
TEST_F(PavlexDataTest, AMissingFileStopsWithoutBeingCreated) {
  const std::string path = folder_ + "/missing.dat";
  const LoadResult result = loadWithPavlex(path, 3, 0);
  EXPECT_FALSE(result.loaded);
  EXPECT_EQ(result.stopMessage, readStop("F6501", path, "end of file encountered"));
  EXPECT_FALSE(exists(path));
}

TEST_F(PavlexDataTest, AMissingFolderStopsAtTheOpen) {
  const std::string path = folder_ + "/none/d.dat";
  const LoadResult result = loadWithPavlex(path, 2, 0);
  EXPECT_FALSE(result.loaded);
  EXPECT_EQ(result.stopMessage,
            "\r\nrun-time error F6416: OPEN(" + path + ")\r\n- file not found\r\n");
  EXPECT_EQ(result.exitStatus, 1);
}

TEST_F(PavlexDataTest, TheNameIsTrimmedAsPavlexTrimsIt) {
  const std::string path = file("d.dat", rowsOf(6));
  const LoadResult result = loadWithPavlex("  " + path + "  ", 2, 0);
  ASSERT_TRUE(result.loaded);
  EXPECT_EQ(result.data.n, 6);
}

}  // namespace
}  // namespace pavlex::audit
