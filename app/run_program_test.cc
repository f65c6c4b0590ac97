#include "app/run_program.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/memory_console.h"
#include "tests/support/memory_platform.h"

namespace pavlex {
namespace {

constexpr const char* kData =
    " 1.32  6.3  62\n 1.60  7.6  87\n 0.98  6.6 103\n 2.10  9.1 140\n"
    " 1.75  8.0  95\n 1.20  6.0  70\n 1.45  7.1  80\n 1.90  8.7 120\n";

// A whole run against in-memory console streams (the typed lines handed
// out three bytes at a time) and files.
struct WholeRun : MemoryStreams {
  explicit WholeRun(std::string typed, std::vector<const char*> arguments = {})
      : MemoryStreams(std::move(typed), 3), arguments_(std::move(arguments)) {
    files.setFile("data.txt", kData);
  }
  int go() {
    auto session = std::make_unique<Session>(
        streams(), files, static_cast<int>(arguments_.size()),
        arguments_.data());
    return runProgram(*session);
  }
  MemoryFileSystem files;

 private:
  std::vector<const char*> arguments_;
};

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() &&
         text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(RunProgramTest, RegressionWithResidualFileToTheExit) {
  WholeRun run("1\ndata.txt\n8\n2\nres.txt\n2\n");
  EXPECT_EQ(run.go(), 0);
  EXPECT_EQ(run.error.bytes(), "");
  EXPECT_TRUE(
      endsWith(run.output.bytes(),
               "PAVLEX collapsed to DOS\r\n \r\n \r\n \r\n \r\n \r\n \r\n"));
  const std::string residuals = run.files.contents("res.txt");
  ASSERT_EQ(residuals.size(), 8u * 30u);
  for (std::size_t row = 0; row < 8; ++row) {
    EXPECT_EQ(residuals.substr(row * 30 + 28, 2), "\r\n");
  }
  EXPECT_EQ(run.files.contents("data.txt"), kData);
}

TEST(RunProgramTest, AStopWritesItsMessageEndsTheLineAndKeepsTheRecords) {
  // The eight residual records (240 bytes, still in the buffer) do not fit
  // on the disk: the close that writes them stops the run, the message
  // names the file, the data file is untouched, status 1.
  WholeRun run("1\ndata.txt\n8\n2\nres.txt\n");
  run.files.setCapacity(std::string(kData).size() + 100);
  EXPECT_EQ(run.go(), 1);
  EXPECT_EQ(run.error.bytes(),
            "\r\nrun-time error F6422: CLOSE(res.txt)\r\n"
            "- no space left on device\r\n");
  EXPECT_TRUE(endsWith(run.output.bytes(), "(y-fit , y-res)\r\n"));
  EXPECT_EQ(run.files.contents("data.txt"), kData);
}

TEST(RunProgramTest, EndOfInputAtTheMenu) {
  WholeRun run("");
  EXPECT_EQ(run.go(), 1);
  EXPECT_EQ(
      run.error.bytes(),
      "\r\nrun-time error F6501: READ(CON)\r\n- end of file encountered\r\n");
  EXPECT_TRUE(endsWith(run.output.bytes(), "(3)\r\n"));
}

TEST(RunProgramTest, ArithmeticStopBeforeTheResidualPrompt) {
  // y = 1 + 2 x1 + 3 x2 exactly: every residual is zero.
  WholeRun run("1\nfit.txt\n6\n2\n");
  run.files.setFile("fit.txt",
                    "1 9 2\n2 8 1\n3 19 4\n4 18 3\n5 29 6\n6 28 5\n");
  EXPECT_EQ(run.go(), 131);
  EXPECT_EQ(run.error.bytes(),
            "\r\nrun-time error M6103: MATH\r\n"
            "- floating-point error: divide by 0\r\n");
  EXPECT_EQ(run.output.bytes().find("residuals"), std::string::npos);
}

TEST(RunProgramTest, BlankNamesTakeTheArguments) {
  // The data file name comes from the first argument; an empty reply at
  // the residual prompt means no file, though it equals the blank name.
  WholeRun run("1\n\n8\n2\n\ne\n", {"data.txt"});
  EXPECT_EQ(run.go(), 0);
  EXPECT_NE(run.output.bytes().find("number of data points    8"),
            std::string::npos);
  EXPECT_EQ(run.error.bytes(), "");
}

}  // namespace
}  // namespace pavlex
