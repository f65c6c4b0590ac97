#include "dialog/residual_file.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/memory_console.h"
#include "tests/support/memory_platform.h"
#include "tests/support/regression_helpers.h"

namespace pavlex {
namespace {

using testing_support::stopOf;

// A row whose fitted value does not store, beyond the first batch of rows
// fitted together, stops the run with the overflow of that row's store
// once the records of every row before it are written: a file written in
// place (one with other names) keeps them, in order; a file replaced whole
// keeps what it had.
TEST(ResidualFileDialog, ARowThatDoesNotStoreStopsAfterTheRowsBeforeIt) {
  constexpr std::int32_t kRows = 100;
  constexpr std::int32_t kRefusedRow = 70;
  for (const bool inPlace : {true, false}) {
    MemoryStreams streams("res.txt\n");
    MemoryFileSystem files;
    files.setFile("res.txt", "old\r\n");
    if (inPlace) files.setHardLinked("res.txt");
    auto session =
        std::make_unique<Session>(streams.streams(), files, 0, nullptr);
    session->rowCount = kRows;
    for (std::int32_t i = 1; i <= kRows; ++i) {
      session->table.at(kColumnX1, i) = static_cast<float>(i);
      session->table.at(kColumnX2, i) = 1;
      session->table.at(kColumnY, i) = 0;
    }
    session->table.at(kColumnX1, kRefusedRow) = 3e38f;
    session->table.at(kColumnX2, kRefusedRow) = 3e38f;
    session->results.k = 2;
    session->results.b[1] = 1;
    session->results.b[2] = 1;

    const auto stop = stopOf([&] { residualFileDialog(*session); });
    ASSERT_TRUE(stop.has_value());
    EXPECT_EQ(stop->kind(), StopKind::kArithmetic);
    EXPECT_EQ(stop->code(), kOverflow);
    // The end of the run after a stop.
    session->unit13.closeQuietly();

    const std::string records = files.contents("res.txt");
    if (!inPlace) {
      EXPECT_EQ(records, "old\r\n");
      continue;
    }
    ASSERT_EQ(records.size(), (kRefusedRow - 1) * 30u);
    // Row i: yFit i + 1, yRes -(i + 1).
    EXPECT_EQ(records.substr(0, 30), "     .2000E+01    -.2000E+01\r\n");
    EXPECT_EQ(records.substr(records.size() - 30),
              "     .7000E+02    -.7000E+02\r\n");
  }
}

}  // namespace
}  // namespace pavlex
