#include "audit/pavlex_data.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "audit/test_support.h"

namespace pavlex::audit {
namespace {

class PavlexDataTest : public DataFileTest {
 protected:
  bool exists(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0;
  }
};

// n rows "i 2i+1 3i" for k = 2.
std::string rowsOf(int n) {
  std::ostringstream text;
  for (int i = 1; i <= n; ++i)
    text << i << ' ' << 2 * i + 1 << ' ' << 3 * i << "\n";
  return text.str();
}

std::string readStop(const std::string& code, const std::string& unit,
                     const std::string& text) {
  return "\r\nrun-time error " + code + ": READ(" + unit + ")\r\n- " + text +
         "\r\n";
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
  const LoadResult result =
      loadWithPavlex(file("d.dat", rowsOf(7) + "8 17\n"), 2, 0);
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

  const LoadResult limited =
      loadWithPavlex(file("e.dat", rowsOf(9000) + "x\n"), 2, 0);
  ASSERT_TRUE(limited.loaded);
  EXPECT_EQ(limited.data.n, 9000);
}

TEST_F(PavlexDataTest, TooFewRowsStopAtTheEndOfTheFile) {
  const std::string path = file("d.dat", rowsOf(7));
  const LoadResult given = loadWithPavlex(path, 2, 8);
  EXPECT_FALSE(given.loaded);
  EXPECT_EQ(given.stopMessage,
            readStop("F6501", path, "end of file encountered"));
  EXPECT_EQ(given.exitStatus, 1);
  // Counting, fewer than six rows stop as a run of six would.
  const std::string short_ = file("s.dat", rowsOf(5) + "6 13\n");
  const LoadResult counted = loadWithPavlex(short_, 2, 0);
  EXPECT_FALSE(counted.loaded);
  EXPECT_EQ(counted.stopMessage,
            readStop("F6501", short_, "end of file encountered"));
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
    const std::string path =
        file("bad.dat", rowsOf(3) + "4 " + c.value + " 5\n" + rowsOf(3));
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
  EXPECT_EQ(result.stopMessage,
            readStop("F6501", path, "end of file encountered"));
  EXPECT_FALSE(exists(path));
}

TEST_F(PavlexDataTest, AMissingFolderStopsAtTheOpen) {
  const std::string path = folder_ + "/none/d.dat";
  const LoadResult result = loadWithPavlex(path, 2, 0);
  EXPECT_FALSE(result.loaded);
  EXPECT_EQ(result.stopMessage, "\r\nrun-time error F6416: OPEN(" + path +
                                    ")\r\n- file not found\r\n");
  EXPECT_EQ(result.exitStatus, 1);
}

TEST_F(PavlexDataTest, TheNameIsTrimmedAsPavlexTrimsIt) {
  const std::string path = file("d.dat", rowsOf(6));
  const LoadResult result = loadWithPavlex("  " + path + "  ", 2, 0);
  ASSERT_TRUE(result.loaded);
  EXPECT_EQ(result.data.n, 6);
}

// The trace: the lines the reads passed (blanks collapsed, blank lines
// left out), where each read began and ended, the line a value stopped
// the read on, and the lines after the last row.
TEST_F(PavlexDataTest, TracesWhatTheReadsPass) {
  const std::string path = file("d.dat",
                                "1  2\t3 4\r\n"
                                "\n"
                                "  5\n"
                                "6 7 8\n" +
                                    rowsOf(4) + "\n9 9 9\n   \n10 10 10\n");
  const LoadResult result = loadWithPavlex(path, 2, 6);
  ASSERT_TRUE(result.loaded) << result.stopMessage;
  const ReadTrace& trace = result.trace;
  ASSERT_EQ(trace.reads.size(), 6u);
  // Row 1 is "1 2 3" of line 1, whose 4 is passed unread.
  EXPECT_EQ(trace.reads[0].firstLine, 1);
  EXPECT_EQ(trace.reads[0].endLine, 1);
  EXPECT_EQ(trace.reads[0].endColumn, 5u);
  ASSERT_NE(trace.line(1), nullptr);
  EXPECT_EQ(trace.line(1)->text, "1 2 3 4");
  EXPECT_EQ(trace.line(2), nullptr);
  // Row 2 begins on line 2, blank, and takes 5 from line 3 and 6 7 from
  // line 4.
  EXPECT_EQ(trace.reads[1].firstLine, 2);
  EXPECT_EQ(trace.reads[1].endLine, 4);
  EXPECT_EQ(trace.reads[1].endColumn, 3u);
  EXPECT_EQ(trace.line(3)->text, "5");
  EXPECT_TRUE(trace.reads[5].complete);
  EXPECT_EQ(trace.stopLine, 0);
  EXPECT_EQ(trace.unread.count, 2);
  EXPECT_EQ(trace.unread.numbers, (std::vector<long>{10, 12}));
  EXPECT_TRUE(trace.unread.searchedToTheEnd);
}

TEST_F(PavlexDataTest, TracesTheLineAStopIsOn) {
  const std::string path = file("d.dat", rowsOf(3) + "4 x 6 7\n" + rowsOf(3));
  const LoadResult result = loadWithPavlex(path, 2, 6);
  EXPECT_FALSE(result.loaded);
  EXPECT_EQ(result.stopCode, "F6103");
  EXPECT_EQ(result.stopText, "invalid REAL");
  EXPECT_EQ(result.trace.stopLine, 4);
  // The whole line, also what the read did not reach.
  EXPECT_EQ(result.trace.line(4)->text, "4 x 6 7");
  ASSERT_EQ(result.trace.reads.size(), 4u);
  EXPECT_FALSE(result.trace.reads[3].complete);
  // The end of the file is no line to stop on.
  const LoadResult ended = loadWithPavlex(file("e.dat", rowsOf(7)), 2, 8);
  EXPECT_EQ(ended.stopCode, "F6501");
  EXPECT_EQ(ended.trace.stopLine, 0);
}

}  // namespace
}  // namespace pavlex::audit
