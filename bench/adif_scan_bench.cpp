// Reading a large ADIF log through the streaming reader, in the 1 MiB blocks a file is
// read in: the figure is bytes of log a second. The log mixes the styles that real
// writers use: Shift-JIS comments with character lengths, type indicators, lower case.
#include <benchmark/benchmark.h>

#include <string>

#include "qso_log/adif_scanner.h"

namespace {

std::string MakeLog(int qsos) {
  std::string log = "Generated for the benchmark\r\n<ADIF_VER:5>3.1.4<PROGRAMID:5>BENCH<EOH>\r\n";
  for (int n = 0; n < qsos; ++n) {
    const std::string call = "JA" + std::to_string(1 + n % 9) + "A" + std::string(1, static_cast<char>('A' + n % 26)) +
                             std::string(1, static_cast<char>('A' + n / 26 % 26));
    log += "<CALL:" + std::to_string(call.size()) + ">" + call;
    log += " <QSO_DATE:8:D>2024" + std::string(n % 2 ? "05" : "11") + "1" + std::to_string(n % 10);
    log += " <TIME_ON:6>1234" + std::to_string(10 + n % 50);
    log += " <band:3>40m <mode:3>SSB <FREQ:5>7.100 <RST_SENT:2>59 <RST_RCVD:2>59";
    log += " <QSL_RCVD:1>" + std::string(n % 3 ? "N" : "Y");
    log += " <COMMENT:10>\x96\xf6\x92\xc3 #01-" + std::to_string(100 + n % 900);  // 柳津, character length
    log += " <NOTES:24>worked from the bench log";
    log += " <EOR>\r\n";
  }
  return log;
}

void BM_ReadLog(benchmark::State& state) {
  const std::string log = MakeLog(static_cast<int>(state.range(0)));
  constexpr std::size_t kBlock = 1 << 20;
  long long qsos = 0;
  for (auto _ : state) {
    qso_log::AdifScanner scanner(qso_log::LogEncoding::kShiftJis, [&](const qso_log::LogQso& qso) {
      qsos += static_cast<long long>(qso.fields.size());
    });
    for (std::size_t at = 0; at < log.size(); at += kBlock) scanner.Feed(std::string_view(log).substr(at, kBlock));
    scanner.Finish();
    benchmark::DoNotOptimize(qsos);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(log.size()));
  state.counters["MB"] = static_cast<double>(log.size()) / 1e6;
}
BENCHMARK(BM_ReadLog)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
