// The comparison of the runs where the outputs take it from: the digit at
// which a wrong field differs, and the residual file record by record.
#include "audit/verdict/audit.h"

#include <gtest/gtest.h>

#include "audit/exact/exact_field.h"
#include "audit/pavlex_run.h"
#include "audit/test_support.h"

namespace pavlex::audit {
namespace {

// The expected digit is counted from the exact field's first significant digit. So "  .15" against
// "  .05" gives 1, and "  .00" against "  .01" gives 1 too: the hundredths hold the first
// significant digit of .01.
TEST(DifferingDigit, CountedInTheExactField) {
  const struct {
    std::string printed;
    std::string exact;
    std::optional<int> digit;
  } cases[] = {
      {" .141E+01", " .142E+01", 3},
      {"  19.66", "  19.67", 4},
      {"  .15", "  .05", 1},
      {"  .00", "  .01", 1},
      {"-.100E+01", " .100E+01", 0},  // the sign
      {" .100E+02", " .100E+01", 0},  // the exponent
      {"  1.00", "   .99", 0},        // where a digit meets a blank
      {"******", "123.45", std::nullopt},
      {"  3953.13", "  3953.13", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(differingDigit(c.printed, c.exact), c.digit)
        << c.printed << " " << c.exact;
  }
}

Audit auditOf(const StoredData& data) {
  // The stored values stand in as the data as written, so storage costs nothing here and a record
  // that prints otherwise does so through PAVLEX's arithmetic.
  Audit audit =
      compareRuns("d.dat", data, exactDataOf(data), runWithPavlex(data));
  // residualFileOf reads the finished audit, so it runs after compareRuns and its result is put in
  // by hand.
  audit.residualFile = residualFileOf(audit);
  return audit;
}

TEST(ResidualFile, RecordsOfAnExactSetAreAllRight) {
  const Audit audit = auditOf(knownResidualsData());
  ASSERT_TRUE(audit.residualFile);
  const ResidualFileAudit& file = *audit.residualFile;
  EXPECT_EQ(file.stopCode, "");
  EXPECT_EQ(file.records, 9);
  EXPECT_EQ(file.right, 9);
  EXPECT_EQ(file.fittedRight, 9);
  EXPECT_EQ(file.residualRight, 9);
  EXPECT_TRUE(file.worst.empty());
}

// x near 1000: PAVLEX's residuals are noise; the worst records first.
TEST(ResidualFile, TheWorstRecordsFirst) {
  std::vector<std::vector<float>> rows;
  for (int i = 0; i < 12; ++i) {
    // Every value is a multiple of 1/8 and small enough for a float to hold exactly. For i = 3, x1
    // = 1005, x2 = 3001.5 and y = 2010 - 3001.5 + 0.375 = -991.125.
    const float x1 = 1000 + 0.5f * static_cast<float>((i * 7) % 11);
    const float x2 = 3000 + 0.25f * static_cast<float>((i * 5) % 9);
    rows.push_back({x1, 2 * x1 - x2 + 0.125f * static_cast<float>(i % 4), x2});
  }
  const Audit audit = auditOf(dataOf(2, rows));
  ASSERT_TRUE(audit.residualFile);
  const ResidualFileAudit& file = *audit.residualFile;
  EXPECT_EQ(file.records, 12);
  // The checks below need at least one wrong record; without it they would pass over an empty
  // list.
  ASSERT_LT(file.right, 12);
  EXPECT_EQ(file.worst.size(),
            std::min<std::size_t>(kWorstRecords, 12 - file.right));
  for (std::size_t r = 0; r < file.worst.size(); ++r) {
    const ResidualRecord& row = file.worst[r];
    EXPECT_TRUE(row.fitted != row.exactFitted ||
                row.residual != row.exactResidual);
    // Rows are numbered from 1, the run's residuals from 0.
    const LegacyResidual& record = audit.legacy.residuals[row.row - 1];
    EXPECT_EQ(row.residual, trimmed(record.residualField));
    if (r > 0) {
      const ResidualRecord& before = file.worst[r - 1];
      // A record ranks by the lesser of its two digit counts; equal ranks may stand in either
      // order.
      EXPECT_LE(std::min(before.fittedDigits, before.residualDigits),
                std::min(row.fittedDigits, row.residualDigits));
    }
  }
}

TEST(ResidualFile, NoneWhenPavlexStops) {
  // The optional itself is empty here; a stop code inside it is for a run that prints its report
  // but cannot write the residual file.
  EXPECT_FALSE(auditOf(exactFitData()).residualFile);
}

}  // namespace
}  // namespace pavlex::audit
