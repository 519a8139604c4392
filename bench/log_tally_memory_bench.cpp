// Peak memory of the tally from a log file as the log grows: logs of 250 000 to 2 000 000
// QSOs that all carry a code of a 1 200-target list, and a log of 1 000 000 damaged
// records. The goal is a peak under 64 MiB besides the list's own size, whatever the
// log's size. The process's peak only grows, so the logs are tallied smallest first; run
// one benchmark at a time (--benchmark_filter) to see each peak on its own.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "big_log.h"
#include "tally/tally_engine.h"

namespace {

constexpr int kTargets = 1200;

class TempLog {
 public:
  TempLog() {
    folder_ = std::filesystem::temp_directory_path() /
              ("sorvano-log-memory-bench-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(folder_);
  }
  ~TempLog() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  std::string Path() const { return (folder_ / "log.adi").string(); }

 private:
  std::filesystem::path folder_;
};

double PeakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void Tally(benchmark::State& state, const std::string& path) {
  std::vector<std::string> list = {"No,Name,Code,Place,Worked,Award,,0"};
  for (int i = 0; i < kTargets; ++i) list.push_back(bench_support::StationCode(i) + ",Station,0101,Place");
  tally::TallyOptions options;
  options.AwardName = "Bench";
  options.AwardKeyword = list[1].substr(0, 6);
  options.source_kind = tally::QsoSourceKind::kLogFile;
  options.log_path = path;
  tally::TallyCallbacks callbacks;
  std::size_t list_bytes = 0;
  for (auto _ : state) {
    std::vector<std::string> lines = list;
    benchmark::DoNotOptimize(tally::RunLogTally(lines, options, callbacks).worked);
    list_bytes = 0;
    for (const std::string& line : lines) list_bytes += line.capacity();
  }
  state.counters["list_MiB"] = static_cast<double>(list_bytes) / (1024.0 * 1024.0);
  state.counters["peak_MiB"] = PeakMiB();
  state.counters["beyond_list_MiB"] = PeakMiB() - static_cast<double>(list_bytes) / (1024.0 * 1024.0);
}

void BM_EveryQsoCoded(benchmark::State& state) {
  const TempLog log;
  bench_support::WriteBigLog(log.Path(), state.range(0), 20210128, 1.0, bench_support::AnyStationCode(kTargets));
  Tally(state, log.Path());
}

void BM_EveryRecordDamaged(benchmark::State& state) {
  const TempLog log;
  {
    std::ofstream out(log.Path(), std::ios::binary);
    const std::string record = "<CALL:-6>JA1ABC<QSO_DATE:8>20240501<COMMENT:9>\x81\xa0" "01-001,<EOR>\r\n";
    std::string block;
    for (std::int64_t n = 0; n < state.range(0); ++n) {
      block += record;
      if (block.size() > (1 << 20)) {
        out << block;
        block.clear();
      }
    }
    out << block;
  }
  Tally(state, log.Path());
}

}  // namespace

BENCHMARK(BM_EveryQsoCoded)->Arg(250000)->Arg(500000)->Arg(1000000)->Arg(2000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_EveryRecordDamaged)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
