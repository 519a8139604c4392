// The recovery copy of a changed 30000-target list: the once-a-second check of an
// unchanged list (a hash of its lines), and the copy written after an edit.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "app/station.h"
#include "headless/headless_app.h"
#include "ui/application.h"

namespace {

// Writes a header and 30000 CRLF-ended targets to the folder. Target n = 1234 gets the number part
// "1-234", and its code is "01" followed by n % 100 with no padding, so codes vary in length.
// Every third target carries a worked column.
std::string WriteBigList(const std::filesystem::path& folder) {
  const std::string path = (folder / "big.scsv").string();
  std::ofstream out(path, std::ios::binary);
  out << "No,Name,Code,Place,Worked,Award\r\n";
  for (int n = 1; n <= 30000; ++n) {
    out << "\x81\xa0" << n / 1000 << "-" << n % 1000 << ",\x93\xb9\x82\xcc\x89w" << n << ",01"
        << n % 100 << ",\x96\x6b\x8a\x43\x93\xb9" << n % 7;
    if (n % 3 == 0) out << ",JA1AAA<" << n << ">:JA2BBB(" << n + 1 << ")";
    out << "\r\n";
  }
  return path;
}

void RecoveryCopy(benchmark::State& state, bool edit_each_time) {
  const auto folder = std::filesystem::temp_directory_path() / "sorvano_list_recovery_bench";
  std::filesystem::create_directories(folder);
  // The form runs without a display, and Arguments hands it the list just written.
  headless::ScopedHeadlessApp app;
  ui::Application().ExeName = (folder / "Sorvano.exe").string();
  ui::Application().Arguments = {WriteBigList(folder)};
  auto& station = ui::Application().CreateForm<TStation>();
  station.Show();
  station.Save1->SetEnabled(true);
  // One untimed tick before the loop, so the timed ticks never include this first one.
  station.RecoverTimerTimer();
  int n = 0;
  for (auto _ : state) {
    if (edit_each_time) station.TargetLines[1 + n++ % 30000] += "x";
    station.RecoverTimerTimer();
  }
  station.Save1->SetEnabled(false);
  ui::Application().DestroyForms();
  std::filesystem::remove_all(folder);
}

void BM_RecoveryCheckUnchanged(benchmark::State& state) { RecoveryCopy(state, false); }
BENCHMARK(BM_RecoveryCheckUnchanged)->Unit(benchmark::kMillisecond);

void BM_RecoveryCopyAfterAnEdit(benchmark::State& state) { RecoveryCopy(state, true); }
BENCHMARK(BM_RecoveryCopyAfterAnEdit)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
