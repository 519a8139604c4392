// The export's row set with the QSO columns for 30 000 targets, each worked, against a
// 1 000 000-QSO database (one record read per target, from all over the database), and
// the .xlsx file of that row set. Goal: each well under 2 s. Also the .xlsx file of the
// plain row set of 30 000 targets when one line has thousands of empty fields added: the
// sheet grows by that one line only, so the goal is the same.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "export/export_rows.h"
#include "export/workbook_file.h"
#include "korvax50.h"
#include "mst_writer.h"
#include "tally/qso_record.h"
#include "tally/qso_source.h"

namespace {

// Size of the benchmark database; each target line below refers to record numbers drawn from 1 to
// kQsos, so the lookups land all over it.
constexpr int kQsos = 1000000;
constexpr int kTargets = 30000;
// Column titles passed to BuildExportRows; joined with commas they equal the header row that
// RowsWithOneWideLine builds.
const std::array<std::string, 6> kTitles = {"No", "No", "Name", "Code", "Place", "Worked"};

// Writes the QSO database and the target list once, in a temporary folder that the destructor
// removes; all three benchmarks share one instance through Data().
class BenchData {
 public:
  BenchData() {
    // A random suffix keeps two runs at the same time from writing into one folder.
    folder_ = std::filesystem::temp_directory_path() /
              ("sorvano-export-bench-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(folder_);
    database_ = (folder_ / "log.mst").string();
    korvax::MstWriter writer(database_);
    for (int n = 0; n < kQsos; ++n) {
      char call[16];
      // n % 10 and n % 10000 give calls such as "JA5X2345" for n = 12345, at most 8 characters, so
      // the 16-byte buffer always fits.
      std::snprintf(call, sizeof call, "JA%dX%04d", n % 10, n % 10000);
      writer.Append({.call = call, .date = n % 2 ? "21/01/02" : "98/07/06", .time = "12:34:56",
                     .frequency = "7.025", .mode = "CW"});
    }
    // The database is completed here, before any Rows() call opens it.
    writer.Finish();
    // The fixed seed gives the same target lines, and so the same record reads, on every run.
    std::mt19937 random(20210128);
    lines_ = {"No,Name,Code,Place,Worked,Award,,0"};
    for (int i = 0; i < kTargets; ++i) {
      const int first = static_cast<int>(random() % kQsos) + 1;
      const int second = static_cast<int>(random() % kQsos) + 1;
      lines_.push_back("\x81\xa0" + std::to_string(i) + ",Station " + std::to_string(i) + ",0101,Place,JA1AAA<" +
                       std::to_string(first) + ">:JH2BBB(" + std::to_string(second) + ")");
    }
    // Identity map over every line, header included: row n shows line n, for kTargets + 1 rows.
    row_map_.resize(lines_.size());
    for (size_t n = 0; n < row_map_.size(); ++n) row_map_[n] = static_cast<int>(n);
  }
  ~BenchData() {
    // Errors are ignored so that the destructor never throws at process exit.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // Opens and closes the database on each call, so each timed iteration includes that cost. If the
  // open fails it returns an empty set, which the caller reports as "rows missing".
  std::vector<std::string> Rows() const {
    tally::KorvaxLibrary library;
    QsoRecord record;
    if (library.KorvaxOpen(0, record.data(), database_.c_str(), 1) != 0) return {};
    const spreadsheet::ExportRowsInput input{lines_, row_map_, static_cast<int>(lines_.size()), kTitles, "<", "("};
    std::vector<std::string> rows = spreadsheet::BuildExportRows(input, {&library, &record});
    library.KorvaxClose(record.data(), 1);
    return rows;
  }
  std::filesystem::path Workbook() const { return folder_ / "export.xlsx"; }

 private:
  std::filesystem::path folder_;
  std::string database_;
  std::vector<std::string> lines_;
  std::vector<int> row_map_;
};

// A function-local static builds the data on first use only; even BM_WorkbookFileOneWideLine,
// which needs just the path, triggers the full database build when run alone.
const BenchData& Data() {
  static const auto data = std::make_unique<BenchData>();
  return *data;
}

void BM_RowSetWithQsoColumns(benchmark::State& state) {
  const BenchData& data = Data();
  for (auto _ : state) {
    std::vector<std::string> rows = data.Rows();
    // kTargets + 1 is the header plus one row per target.
    if (rows.size() != kTargets + 1) state.SkipWithError("rows missing");
    benchmark::DoNotOptimize(rows);
  }
}
BENCHMARK(BM_RowSetWithQsoColumns)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WorkbookFile(benchmark::State& state) {
  const BenchData& data = Data();
  // The rows are built before the loop, so only the file writing is timed.
  const std::vector<std::string> rows = data.Rows();
  for (auto _ : state) {
    if (!spreadsheet::WriteWorkbookFile(data.Workbook(), rows).ok()) state.SkipWithError("not written");
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(data.Workbook()));
}
BENCHMARK(BM_WorkbookFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The plain row set, with `commas` commas and a last field added to target 15 000.
std::vector<std::string> RowsWithOneWideLine(int commas) {
  std::vector<std::string> rows = {"No,No,Name,Code,Place,Worked"};
  for (int i = 1; i <= kTargets; ++i) {
    // Numbers start at 1 here, e.g. the row for i = 7 ends ",0101,Place,JA1AAA<7>".
    std::string row = std::to_string(i) + ",\x81\xa0" + std::to_string(i) + ",Station " + std::to_string(i) +
                      ",0101,Place,JA1AAA<" + std::to_string(i) + ">";
    // kTargets / 2 is target 15 000. With commas = 1000 its row gains 1000 fields: 999 empty ones
    // and a last one holding "end".
    if (i == kTargets / 2) row += std::string(static_cast<size_t>(commas), ',') + "end";
    rows.push_back(std::move(row));
  }
  return rows;
}

void BM_WorkbookFileOneWideLine(benchmark::State& state) {
  const BenchData& data = Data();
  const std::vector<std::string> rows = RowsWithOneWideLine(static_cast<int>(state.range(0)));
  bool written = true;
  // Once any write fails, `written` stays false for the rest of the loop.
  for (auto _ : state) written = spreadsheet::WriteWorkbookFile(data.Workbook(), rows).ok() && written;
  state.counters["written"] = written ? 1 : 0;
  // The size is read only when every write succeeded.
  if (written) state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(data.Workbook()));
}
BENCHMARK(BM_WorkbookFileOneWideLine)->Arg(1000)->Arg(16000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
