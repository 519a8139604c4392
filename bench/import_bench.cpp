// korvax_import on a 1 000 000-QSO ADIF log of about 250 MB (bench/support/big_log.h),
// as the command runs it: read, sort by time, write the database and flush it to disk.
// Goal: under 3 s, with a peak memory that does not grow with the log beyond the 16
// bytes a QSO that the sort keeps. The log is made once per run in a temporary folder.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "big_log.h"
#include "import_tool.h"

namespace {

constexpr int kQsos = 1000000;
constexpr int kTargets = 1200;

class BenchLog {
 public:
  BenchLog()
      : folder_("import"),
        bytes_(bench_support::WriteBigLog(folder_.File("log.adi"), kQsos, 20210128, 0.5,
                                          bench_support::AnyStationCode(kTargets))) {}
  std::string log() const { return folder_.File("log.adi"); }
  std::string database() const { return folder_.File("log.mst"); }
  int64_t bytes() const { return bytes_; }

 private:
  bench_support::BenchFolder folder_;
  int64_t bytes_ = 0;
};

const BenchLog& Log() {
  static const auto log = std::make_unique<BenchLog>();
  return *log;
}

double PeakMemoryMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void RunImport(benchmark::State& state, std::vector<std::string> options) {
  if (Log().bytes() <= 0) {
    state.SkipWithError("the log could not be written");
    return;
  }
  options.push_back(Log().log());
  options.push_back(Log().database());
  for (auto _ : state) {
    std::ostringstream out;
    std::ostringstream err;
    if (korvax::RunImportTool(options, out, err) != 0) {
      state.SkipWithError(err.str().c_str());
      return;
    }
  }
  state.SetBytesProcessed(state.iterations() * Log().bytes());
  state.SetItemsProcessed(state.iterations() * kQsos);
  state.counters["log_MB"] = static_cast<double>(Log().bytes()) / 1e6;
  state.counters["peak_MiB"] = PeakMemoryMiB();
}

// The log as a logger exports it: in time order but for one QSO in a hundred entered late.
void BM_Import(benchmark::State& state) { RunImport(state, {}); }
// The same without the sort, in the file's order.
void BM_ImportKeepOrder(benchmark::State& state) { RunImport(state, {"--keep-order"}); }

BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportKeepOrder)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
