// The causes the verdict names, each on a small hand-made set that shows
// it, and the ones it must not name there.
#include "audit/verdict/verdict.h"

#include <gtest/gtest.h>

#include "audit/pavlex_run.h"
#include "audit/shift_remedy.h"
#include "audit/test_support.h"

namespace pavlex::audit {
namespace {

// units × 10^-places as a decimal: fixed(-125, 2) is "-1.25".
std::string fixed(long units, int places) {
  std::string digits = std::to_string(units < 0 ? -units : units);
  if (places > 0) {
    if (static_cast<int>(digits.size()) <= places) {
      digits.insert(0, static_cast<std::size_t>(places) + 1 - digits.size(),
                    '0');
    }
    digits.insert(digits.size() - static_cast<std::size_t>(places), ".");
  }
  return (units < 0 ? "-" : "") + digits;
}

// A spread of whole numbers from -half to half, in an order of its own.
long spread(long i, long step, long half) {
  return (i * step) % (2 * half + 1) - half;
}

Verdict verdictOfDecimals(int k,
                          const std::vector<std::vector<std::string>>& rows) {
  const DecimalData data = decimalData(k, rows);
  return verdictOf(compareRuns("d.dat", data.stored, data.written,
                               runWithPavlex(data.stored)));
}

// The audit with its remedy worked out, as the program makes it.
Audit auditWithRemedy(int k,
                      const std::vector<std::vector<std::string>>& rows) {
  const DecimalData data = decimalData(k, rows);
  Audit audit = compareRuns("d.dat", data.stored, data.written,
                            runWithPavlex(data.stored));
  audit.remedy = shiftRemedy(audit, "d-shifted.dat",
                             shiftCommand("d-shifted.dat", "d.dat", k, 0));
  return audit;
}

std::vector<std::string> idsOf(const Verdict& verdict) {
  std::vector<std::string> ids;
  for (const Cause& cause : verdict.causes) ids.push_back(cause.id);
  return ids;
}

const Cause& causeOf(const Verdict& verdict, const std::string& id) {
  for (const Cause& cause : verdict.causes) {
    if (cause.id == id) return cause;
  }
  throw std::logic_error("no cause " + id);
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Centred x's (condition numbers near 1), y = 1 + 2 x1 + 3 x2 up to
// 1e-4: 1 − R² near 5e-11, below what single precision resolves. Not an
// offset: centring cannot help.
TEST(Verdict, ACentredNearExactFit) {
  std::vector<std::vector<std::string>> rows;
  for (long i = 1; i <= 20; ++i) {
    const long x1 = spread(i, 7, 30), x2 = spread(i, 13, 30),
               e = spread(i, 5, 9);
    rows.push_back({fixed(x1, 1),
                    fixed(100000 + 20000 * x1 + 30000 * x2 + e, 5),
                    fixed(x2, 1)});
  }
  const Verdict verdict = verdictOfDecimals(2, rows);
  EXPECT_TRUE(contains(verdict.summary, "PAVLEX's run stops with M6103"))
      << verdict.summary;
  ASSERT_FALSE(verdict.causes.empty());
  EXPECT_EQ(verdict.causes[0].id, "near-exact-fit");
  EXPECT_TRUE(contains(verdict.causes[0].text, "keeps no digit"));
  EXPECT_TRUE(contains(verdict.causes[0].text, "squared R right to"));
  const std::vector<std::string> ids = idsOf(verdict);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), "offset-or-scale"), 0);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), "collinearity"), 0);
}

// Centred x1 and x2, x3 = x1 + x2 up to 1e-4: the correlation matrix is
// ill-conditioned itself, and the smallest eigenvector names all three.
TEST(Verdict, ACentredCollinearTriple) {
  std::vector<std::vector<std::string>> rows;
  for (long i = 1; i <= 30; ++i) {
    const long x1 = spread(i, 7, 50), x2 = spread(i, 11, 50);
    const long x3 = 10000 * (x1 + x2) + spread(i, 3, 9);  // in units of 1e-5
    const long y =
        10000 * (10 + x1 + 2 * x2) + 3 * x3 + 1000 * spread(i, 5, 50);
    rows.push_back({fixed(x1, 1), fixed(y, 5), fixed(x2, 1), fixed(x3, 5)});
  }
  const Verdict verdict = verdictOfDecimals(3, rows);
  ASSERT_FALSE(verdict.causes.empty()) << verdict.summary;
  EXPECT_EQ(verdict.causes[0].id, "collinearity");
  EXPECT_TRUE(contains(verdict.causes[0].text, "drop one of x1, x2 and x3"))
      << verdict.causes[0].text;
  EXPECT_TRUE(contains(verdict.causes[0].text, "Centring does not help"));
  const std::vector<std::string> ids = idsOf(verdict);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), "offset-or-scale"), 0);
}

// x1 near 1000 and x2 near 5000: an offset, which centring removes.
TEST(Verdict, AnOffset) {
  std::vector<std::vector<std::string>> rows;
  for (long i = 1; i <= 40; ++i) {
    const long x1 = 10000 + spread(i, 7, 20), x2 = 50000 + spread(i, 11, 20);
    rows.push_back({fixed(x1, 1), fixed(5 * x1 + 3 * x2 + spread(i, 5, 3), 1),
                    fixed(x2, 1)});
  }
  const Verdict verdict = verdictOfDecimals(2, rows);
  ASSERT_FALSE(verdict.causes.empty()) << verdict.summary;
  EXPECT_EQ(verdict.causes[0].id, "offset-or-scale");
  EXPECT_TRUE(contains(verdict.causes[0].text, "Centre the variables"));
  const std::vector<std::string> ids = idsOf(verdict);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), "collinearity"), 0);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), "near-exact-fit"), 0);
}

// A constant y is no exact fit, whatever its residuals.
TEST(Verdict, AConstantY) {
  std::vector<std::vector<std::string>> rows;
  for (long i = 1; i <= 8; ++i)
    rows.push_back({fixed(i, 0), "7.25", fixed(spread(i, 3, 4), 0)});
  const Verdict verdict = verdictOfDecimals(2, rows);
  EXPECT_EQ(idsOf(verdict), std::vector<std::string>{"constant-y"});
  EXPECT_TRUE(contains(verdict.causes[0].text, "every row 7.25"));
}

// Constant or dependent only once stored: 1000.000001 ... and x1 + 1e-8.
TEST(Verdict, ColumnsMadeConstantOrDependentByStorage) {
  std::vector<std::vector<std::string>> constant, dependent;
  for (long i = 1; i <= 8; ++i) {
    const std::string y = fixed((7 * i * i) % 23, 1);
    constant.push_back(
        {fixed(i, 0), y, "1000." + fixed((i * i) % 5 + 1000000, 0).substr(1)});
    dependent.push_back({fixed(i, 0), y, fixed(i * 100000000 + i % 2, 8)});
  }
  const Verdict constantVerdict = verdictOfDecimals(2, constant);
  EXPECT_EQ(idsOf(constantVerdict),
            std::vector<std::string>{"storage-constant-column"});
  EXPECT_TRUE(contains(constantVerdict.causes[0].text,
                       "x2 is constant only once stored: its "
                       "values, 1000 to 1000.000004,"))
      << constantVerdict.causes[0].text;
  const Verdict dependentVerdict = verdictOfDecimals(2, dependent);
  EXPECT_EQ(idsOf(dependentVerdict),
            std::vector<std::string>{"storage-dependent-columns"});
  EXPECT_TRUE(contains(dependentVerdict.causes[0].text, "(x2 = x1)"));
}

TEST(Verdict, AnExactDependence) {
  std::vector<std::vector<std::string>> rows;
  for (long i = 1; i <= 8; ++i) {
    rows.push_back({fixed(i, 0), fixed(spread(i, 3, 40), 1),
                    fixed(2 * i + 1, 0), fixed(spread(i, 5, 9), 0)});
  }
  const Verdict verdict = verdictOfDecimals(3, rows);
  EXPECT_EQ(idsOf(verdict), std::vector<std::string>{"dependent-columns"});
  EXPECT_TRUE(contains(verdict.causes[0].text,
                       "X has rank 3 of k + 1 = 4: exactly x2 = 1 + "
                       "2 x1"))
      << verdict.causes[0].text;
}

// y = 0.5 + 1.1 x1 + 2.3 x2 exactly in decimals, not once stored: the
// stored values' t values are made by storage.
TEST(Verdict, AnExactFitThatStorageBreaks) {
  std::vector<std::vector<std::string>> rows;
  for (long i = 1; i <= 9; ++i) {
    const long x2 = 7 * (i % 3) + 3;  // tenths
    rows.push_back(
        {fixed(i, 1), fixed(50 + 11 * i + 23 * x2, 2), fixed(x2, 1)});
  }
  const Verdict verdict = verdictOfDecimals(2, rows);
  EXPECT_EQ(idsOf(verdict), (std::vector<std::string>{
                                "exact-fit", "storage-breaks-exact-fit"}));
  EXPECT_TRUE(
      contains(causeOf(verdict, "storage-breaks-exact-fit").text, "(t1 "));
}

TEST(Verdict, NothingToNameWhenEveryDigitIsRight) {
  const Verdict verdict = verdictOfDecimals(2, {{"1", "3.1", "2"},
                                                {"2", "2.9", "1"},
                                                {"3", "7.2", "4"},
                                                {"4", "6.8", "3"},
                                                {"5", "11.1", "6"},
                                                {"6", "10.7", "5"},
                                                {"7", "12.9", "5"}});
  EXPECT_EQ(verdict.summary.rfind("Every printed digit is right", 0), 0u)
      << verdict.summary;
  EXPECT_TRUE(verdict.causes.empty());
}

// A well-conditioned set whose exact F, 1662.93..., lies near the
// boundary of its field's last digit, which PAVLEX's value passes.
TEST(Verdict, AFigureAtARoundingBoundary) {
  std::vector<std::vector<std::string>> rows;
  for (long i = 1; i <= 12; ++i) {
    rows.push_back(
        {fixed(i, 0),
         fixed(30 + 20 * i + 15 * spread(i, 5, 6) + spread(i, 7, 9), 1),
         fixed(spread(i, 5, 6), 0)});
  }
  const Verdict verdict = verdictOfDecimals(2, rows);
  EXPECT_EQ(verdict.summary.rfind(
                "1 of 10 printed figures are wrong (marked *): F.", 0),
            0u)
      << verdict.summary;
  EXPECT_EQ(idsOf(verdict), std::vector<std::string>{"single-precision"});
  EXPECT_TRUE(contains(verdict.causes[0].text,
                       "near a rounding boundary of the field"));
}

// y near 10000 with a spread of 0.2 and centred x's: only y has an
// offset, which the raw sums of y and y squared lose to.
std::vector<std::vector<std::string>> offsetInY() {
  std::vector<std::vector<std::string>> rows;
  for (long i = 1; i <= 20; ++i) {
    const long x1 = spread(i, 7, 5), x2 = spread(i, 5, 4);
    rows.push_back({fixed(x1, 0),
                    fixed(10000000 + 20 * x1 + 10 * x2 + spread(i, 3, 3), 3),
                    fixed(x2, 0)});
  }
  return rows;
}

TEST(Verdict, AnOffsetInYAlone) {
  const Audit audit = auditWithRemedy(2, offsetInY());
  const Verdict verdict = verdictOf(audit);
  const std::vector<std::string> ids = idsOf(verdict);
  ASSERT_NE(std::count(ids.begin(), ids.end(), "offset-or-scale"), 0)
      << verdict.summary;
  const Cause& offset = causeOf(verdict, "offset-or-scale");
  EXPECT_TRUE(
      contains(offset.text, "An offset in y: its raw sum of squares is"))
      << offset.text;
  EXPECT_TRUE(contains(offset.text, "it writes y - 10000 into d-shifted.dat"))
      << offset.text;
  EXPECT_TRUE(contains(offset.text, "b0 = b0' + 10000,")) << offset.text;
  EXPECT_FALSE(offset.figures.empty());
  EXPECT_EQ(std::count(ids.begin(), ids.end(), "single-precision"), 0);
  EXPECT_TRUE(verdict.remedyNamed);
}

// The figures a cause explains are wrong ones, the shape's first, and no
// wrong figure goes unexplained.
void expectEveryWrongFigureExplained(const Audit& audit,
                                     const Verdict& verdict) {
  for (const FigureAudit& figure : audit.figures) {
    bool explained = false;
    for (const Cause& cause : verdict.causes) {
      const bool listed = std::count(cause.figures.begin(), cause.figures.end(),
                                     figure.figure.name) > 0;
      EXPECT_FALSE(listed && !figure.wrong)
          << cause.id << " " << figure.figure.name;
      explained = explained || listed;
    }
    EXPECT_EQ(explained, figure.wrong) << figure.figure.name;
  }
}

// y an exact polynomial of degree 4 in x = 1 ... 21 (x, x², x³, x⁴ as
// x1 ... x4): the exact fit explains t, F and the residual SD, the
// collinearity of the powers the wrong b's.
TEST(Verdict, AnExactFitDoesNotHideCollinearity) {
  std::vector<std::vector<std::string>> rows;
  for (long x = 1; x <= 21; ++x) {
    const long y = 300 + 200 * x - 100 * x * x + 50 * x * x * x +
                   x * x * x * x;  // hundredths
    rows.push_back({fixed(x, 0), fixed(y, 2), fixed(x * x, 0),
                    fixed(x * x * x, 0), fixed(x * x * x * x, 0)});
  }
  const Audit audit = auditWithRemedy(4, rows);
  const Verdict verdict = verdictOf(audit);
  const std::vector<std::string> ids = idsOf(verdict);
  ASSERT_GE(ids.size(), 2u) << verdict.summary;
  EXPECT_EQ(ids[0], "exact-fit");
  EXPECT_NE(std::count(ids.begin(), ids.end(), "collinearity"), 0);
  EXPECT_EQ(
      causeOf(verdict, "exact-fit").figures,
      (std::vector<std::string>{"t1", "t2", "t3", "t4", "residualSd", "F"}));
  const Cause& collinear = causeOf(verdict, "collinearity");
  EXPECT_EQ(collinear.figures.front(), "b0");
  EXPECT_TRUE(contains(collinear.text, "The wrong figures it explains: b0,"))
      << collinear.text;
  expectEveryWrongFigureExplained(audit, verdict);
}

// An exact plane with x1 near 1000 and x2 near 5000: the offset explains
// the b's and R, though its shift cannot cure an exact fit, which PAVLEX
// cannot report.
TEST(Verdict, AnExactFitDoesNotHideAnOffset) {
  std::vector<std::vector<std::string>> rows;
  for (long i = 1; i <= 12; ++i) {
    const long x1 = 10000 + (i * 7) % 11, x2 = 50000 + (i * 5) % 9;  // tenths
    rows.push_back(
        {fixed(x1, 1), fixed(20 + 3 * x1 + 4 * x2, 1), fixed(x2, 1)});
  }
  const Audit audit = auditWithRemedy(2, rows);
  const Verdict verdict = verdictOf(audit);
  const std::vector<std::string> ids = idsOf(verdict);
  ASSERT_FALSE(ids.empty()) << verdict.summary;
  EXPECT_EQ(ids[0], "exact-fit");
  ASSERT_NE(std::count(ids.begin(), ids.end(), "offset-or-scale"), 0)
      << verdict.summary;
  const Cause& offset = causeOf(verdict, "offset-or-scale");
  EXPECT_TRUE(contains(offset.text,
                       "does not cure it: on the shifted file PAVLEX's run "
                       "stops with M6103"))
      << offset.text;
  EXPECT_NE(std::count(offset.figures.begin(), offset.figures.end(), "b1"), 0);
  EXPECT_FALSE(verdict.remedyNamed);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), "single-precision"), 0);
  expectEveryWrongFigureExplained(audit, verdict);
}

// x1 near 1000 and x2 near 5000 and y near 2050 with a small spread: the
// shift cures every figure, and the formula with PAVLEX's values of the
// shifted run gives b0 as the exact fit prints it.
TEST(Verdict, TheShiftOfAnOffsetCuresEveryFigure) {
  std::vector<std::vector<std::string>> rows;
  for (long i = 1; i <= 40; ++i) {
    const long x1 = 10000 + spread(i, 7, 20), x2 = 50000 + spread(i, 11, 20);
    rows.push_back({fixed(x1, 1), fixed(5 * x1 + 3 * x2 + spread(i, 13, 30), 1),
                    fixed(x2, 1)});
  }
  const Audit audit = auditWithRemedy(2, rows);
  ASSERT_TRUE(audit.remedy);
  EXPECT_EQ(audit.remedy->command,
            "pavlex-audit --shifted d-shifted.dat d.dat 2");
  EXPECT_TRUE(audit.remedy->wrong.empty());
  EXPECT_EQ(audit.remedy->b0FromValuesPrinted, audit.remedy->b0Printed);
  EXPECT_EQ(audit.remedy->b0Printed, *audit.figures[0].writtenPrinted);
  const Verdict verdict = verdictOf(audit);
  const Cause& offset = causeOf(verdict, "offset-or-scale");
  EXPECT_TRUE(contains(
      offset.text,
      "On the shifted file every figure PAVLEX prints is right, each to"))
      << offset.text;
  EXPECT_TRUE(verdict.remedyNamed);
  expectEveryWrongFigureExplained(audit, verdict);
}

}  // namespace
}  // namespace pavlex::audit
