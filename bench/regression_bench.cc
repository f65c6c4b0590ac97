// The cost of the largest regression the program accepts: 9000 rows with
// four independent variables, fitted from a table in memory, and loaded
// from the text of a data file and then fitted.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "regression/data_table.h"
#include "regression/regression.h"
#include "textio/list_input.h"
#include "textio/list_source.h"
#include "textio/stop.h"

namespace pavlex {
namespace {

constexpr std::int32_t kRows = kMaxRows;
constexpr int kVariables = 4;

// Values with two or three decimals, like measured data.
class ValueGenerator {
 public:
  // A value from lo to hi in steps of 10^-decimals.
  std::string next(int lo, int hi, int decimals) {
    int scale = 1;
    for (int d = 0; d < decimals; ++d) scale *= 10;
    const std::uint32_t span = static_cast<std::uint32_t>((hi - lo) * scale);
    const long long units =
        static_cast<long long>(lo) * scale + draw() % (span + 1);
    return decimalText(units, decimals);
  }

 private:
  std::uint32_t draw() {
    state_ = (state_ * 1103515245u + 12345u) & 0x7FFFFFFFu;
    return state_;
  }

  static std::string decimalText(long long units, int decimals) {
    std::string digits = std::to_string(units < 0 ? -units : units);
    while (static_cast<int>(digits.size()) <= decimals) digits.insert(0, "0");
    const std::size_t point =
        digits.size() - static_cast<std::size_t>(decimals);
    return (units < 0 ? "-" : "") + digits.substr(0, point) + "." +
           digits.substr(point);
  }

  std::uint32_t state_ = 2024;
};

// The text of a data file of 9000 rows: x1 y x2 x3 x4 on each line.
const std::string& dataFileText() {
  static const std::string text = [] {
    ValueGenerator values;
    std::string lines;
    for (std::int32_t i = 0; i < kRows; ++i) {
      const std::string x1 = values.next(10, 30, 2);
      const std::string x2 = values.next(0, 5, 3);
      const std::string x3 = values.next(100, 200, 2);
      const std::string x4 = values.next(1, 3, 3);
      const double y = 12.0 - 0.9 * std::strtod(x1.c_str(), nullptr) +
                       1.7 * std::strtod(x2.c_str(), nullptr) +
                       0.05 * std::strtod(x3.c_str(), nullptr) -
                       3.2 * std::strtod(x4.c_str(), nullptr) +
                       std::strtod(values.next(-1, 1, 3).c_str(), nullptr);
      char yText[32];
      std::snprintf(yText, sizeof yText, "%.3f", y);
      lines += x1 + " " + yText + " " + x2 + " " + x3 + " " + x4 + "\r\n";
    }
    return lines;
  }();
  return text;
}

// A list-directed source over the bytes of a file held in memory, handing
// out its plain runs and its lines as unit 13 does.
class TextListSource : public ListSource {
 public:
  explicit TextListSource(std::string_view text) : text_(text) {}

  void beginRead() override {
    if (position_ >= text_.size()) throw endOfFile();
  }
  int peek() override {
    if (atLineEnd()) return kLineEnd;
    return static_cast<unsigned char>(text_[position_]);
  }
  void advance() override { ++position_; }
  // The rest of the line, as unit 13 hands it out.
  std::string_view plainRun() override {
    std::size_t end = position_;
    while (end < text_.size() && text_[end] != '\r' && text_[end] != '\n') {
      ++end;
    }
    return text_.substr(position_, end - position_);
  }
  void skip(std::size_t count) override { position_ += count; }
  // The rest of the text (whose last line ends with a line feed), as
  // unit 13 hands out the lines in its buffer.
  std::string_view plainLines() override { return text_.substr(position_); }
  void skipLines(std::size_t count) override { position_ += count; }
  void endReadAt(std::size_t count) override {
    position_ += count;
    skipLine();
  }
  void nextLine() override {
    skipLine();
    if (position_ >= text_.size()) throw endOfFile();
  }
  void endRead() override { skipLine(); }

 private:
  bool atLineEnd() const {
    return position_ >= text_.size() || text_[position_] == '\r' ||
           text_[position_] == '\n';
  }
  void skipLine() {
    while (!atLineEnd()) ++position_;
    if (position_ < text_.size() && text_[position_] == '\r') ++position_;
    if (position_ < text_.size() && text_[position_] == '\n') ++position_;
  }
  static Stop endOfFile() {
    return Stop::inputOutput(kEndOfFile, Statement::kRead, "bench.dat");
  }

  std::string_view text_;
  std::size_t position_ = 0;
};

DataTable table;
RegressionResults results;

// The table straight from the text, with the C library's conversion.
void fillTableFromText() {
  const char* cursor = dataFileText().c_str();
  for (std::int32_t i = 1; i <= kRows; ++i) {
    for (int c = 0; c <= kVariables; ++c) {
      char* end = nullptr;
      table.at(static_cast<Column>(c), i) = std::strtof(cursor, &end);
      cursor = end;
    }
  }
}

void loadTable(std::string_view text) {
  TextListSource source(text);
  for (std::int32_t i = 1; i <= kRows; ++i) {
    ListVariable row[kColumnCount];
    for (int c = 0; c <= kVariables; ++c) {
      row[c] = ListVariable::real(table.at(static_cast<Column>(c), i));
    }
    readListValues(source, "bench.dat", row, kVariables + 1);
  }
}

void BM_Fit9000RowsFourVariables(benchmark::State& state) {
  fillTableFromText();
  for (auto _ : state) {
    runRegression(kVariables, table, kRows, results);
    benchmark::DoNotOptimize(results);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Fit9000RowsFourVariables)->Unit(benchmark::kMicrosecond);

void BM_LoadAndFit9000RowsFourVariables(benchmark::State& state) {
  const std::string& text = dataFileText();
  for (auto _ : state) {
    loadTable(text);
    runRegression(kVariables, table, kRows, results);
    benchmark::DoNotOptimize(results);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_LoadAndFit9000RowsFourVariables)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pavlex

BENCHMARK_MAIN();
