// The tally straight from a log file: a 1 M-QSO ADIF log of about 250 MB, half of its
// QSOs carrying a code of a 1 200-target list, read and tallied end to end (the file from
// the page cache, as after a logger's export). Goals: at least 200 MB/s, and a peak
// memory under 64 MiB besides the list's own, whatever the log's size.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "big_log.h"
#include "tally/tally_engine.h"

namespace {

constexpr int kQsos = 1000000;
constexpr int kTargets = 1200;

class LogData {
 public:
  LogData()
      : folder_("log-tally"),
        bytes_(bench_support::WriteBigLog(folder_.File("log.adi"), kQsos, 20210128, 0.5,
                                          bench_support::AnyStationCode(kTargets))) {}
  std::string path() const { return folder_.File("log.adi"); }
  std::int64_t bytes() const { return bytes_; }

 private:
  bench_support::BenchFolder folder_;
  std::int64_t bytes_ = 0;
};

const LogData& Data() {
  static const auto data = std::make_unique<LogData>();
  return *data;
}

void BM_LogFileTally(benchmark::State& state) {
  const LogData& data = Data();
  const std::vector<std::string> list = bench_support::StationList(kTargets);
  tally::TallyOptions options;
  options.AwardName = "Bench";
  options.AwardKeyword = list[1].substr(0, 6);
  options.source_kind = tally::QsoSourceKind::kLogFile;
  options.log_path = data.path();
  tally::TallyCallbacks callbacks;
  int worked = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::string> lines = list;
    state.ResumeTiming();
    const tally::TallyResult result = tally::RunLogTally(lines, options, callbacks);
    worked = result.worked;
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetBytesProcessed(state.iterations() * data.bytes());
  state.counters["worked"] = worked;
  state.counters["log_MB"] = static_cast<double>(data.bytes()) / 1e6;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace

BENCHMARK(BM_LogFileTally)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
