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

double PeakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void Tally(benchmark::State& state, const std::string& path) {
  const std::vector<std::string> list = bench_support::StationList(kTargets);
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
  const bench_support::BenchFolder log("log-memory");
  bench_support::WriteBigLog(log.File("log.adi"), state.range(0), 20210128, 1.0, bench_support::AnyStationCode(kTargets));
  Tally(state, log.File("log.adi"));
}

void BM_EveryRecordDamaged(benchmark::State& state) {
  const bench_support::BenchFolder log("log-memory");
  {
    std::ofstream out(log.File("log.adi"), std::ios::binary);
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
  Tally(state, log.File("log.adi"));
}

}  // namespace

BENCHMARK(BM_EveryQsoCoded)->Arg(250000)->Arg(500000)->Arg(1000000)->Arg(2000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_EveryRecordDamaged)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
