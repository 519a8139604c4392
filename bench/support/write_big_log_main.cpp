// write_big_log PATH [QSOS [TARGETS [SHARE [SEED]]]]: the benchmarks' large log as a file,
// for timing the command-line tools on it (defaults: 1 000 000 QSOs, codes of 1 200
// targets in half of them).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "big_log.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 6) {
    std::fprintf(stderr, "usage: write_big_log PATH [QSOS [TARGETS [SHARE [SEED]]]]\n");
    return 1;
  }
  const long long qsos = argc > 2 ? std::atoll(argv[2]) : 1000000;
  const int targets = argc > 3 ? std::atoi(argv[3]) : 1200;
  const double share = argc > 4 ? std::atof(argv[4]) : 0.5;
  const unsigned long seed = argc > 5 ? std::strtoul(argv[5], nullptr, 10) : 20210128;
  if (qsos < 0 || targets < 1) {
    std::fprintf(stderr, "write_big_log: QSOS must be 0 or more and TARGETS 1 or more\n");
    return 1;
  }
  const long long bytes = bench_support::WriteBigLog(argv[1], qsos, static_cast<std::uint32_t>(seed), share,
                                                     bench_support::AnyStationCode(targets));
  if (bytes < 0) {
    std::fprintf(stderr, "write_big_log: cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("%lld QSOs, %lld bytes written to %s\n", qsos, bytes, argv[1]);
  return 0;
}
