// A burst on the live feed: datagrams of the digital-mode programs' protocol, each a
// logged QSO naming a random target of a list of roadside stations (1 200 or 30 000),
// decoded and marked the way the window's timer does it (2 000 datagrams a tick). The
// figure is datagrams a second, decoding and marking together; a fifth of the QSOs name
// no target. With one datagram the figure is the cost of one QSO logged alone.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "big_log.h"
#include "headless/fake_datagrams.h"
#include "live_feed/feed_receiver.h"
#include "support/feed_messages.h"
#include "tally/feed_marks.h"

namespace {

constexpr std::size_t kPerTick = 2000;

std::vector<std::string> Burst(int datagrams, int targets) {
  std::mt19937 random(7);
  std::vector<std::string> burst;
  for (int n = 0; n < datagrams; ++n) {
    feed_messages::LoggedQso qso;
    qso.call = "JA" + std::to_string(1 + n % 9) + "Q" + std::to_string(n);
    const std::string code = bench_support::StationCode(static_cast<int>(random() % static_cast<unsigned>(targets * 5 / 4)));
    qso.comments = "tnx \xe2\x96\xa1" + code.substr(2) + ",";  // the code's □ in UTF-8
    qso.minute = n % 60;
    burst.push_back(feed_messages::WsjtxQsoLogged(qso));
  }
  return burst;
}

void BM_DecodeAndMark(benchmark::State& state) {
  const int targets = static_cast<int>(state.range(1));
  const std::vector<std::string> burst = Burst(static_cast<int>(state.range(0)), targets);
  const std::vector<std::string> list = bench_support::StationList(targets);
  tally::TallyOptions options;
  options.AwardName = "Bench";
  options.AwardKeyword = list[1].substr(0, 6);
  options.source_kind = tally::QsoSourceKind::kLogFile;
  std::size_t added = 0;
  for (auto _ : state) {
    state.PauseTiming();
    headless::FakeDatagramNetwork network;
    live_feed::FeedReceiver receiver([&] { return network.MakeListener(); });
    live_feed::FeedSettings settings;
    settings.ports = {0, 2237, 0};
    receiver.Open(settings);
    for (const std::string& datagram : burst) network.Send(2237, datagram);
    std::vector<std::string> lines = list;
    state.ResumeTiming();
    for (;;) {
      std::vector<live_feed::FeedQso> arrived = receiver.Take(kPerTick);
      if (arrived.empty()) break;
      std::vector<tally::FeedRecord> records;
      for (live_feed::FeedQso& qso : arrived) records.push_back({std::move(qso.qso), qso.encoding});
      added += tally::MarkFeedQsos(lines, std::move(records), options).size();
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(burst.size()));
  state.counters["marked"] = static_cast<double>(added) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DecodeAndMark)
    ->Args({100000, 1200})
    ->Args({100000, 30000})
    ->Args({1, 1200})
    ->Args({1, 30000})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
