// A large ADIF log for the benchmarks, written the way a logger exports one: Shift-JIS,
// a header, then one QSO a line of about 250 bytes (CALL, QSO_DATE, TIME_ON, BAND, FREQ,
// MODE, RST_SENT, RST_RCVD, QSL_RCVD, LOTW_QSL_RCVD, COMMENT, NOTES), lengths in bytes.
// The same count and seed give the same file, byte for byte.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace bench_support {

// The award code that goes into a QSO's COMMENT, followed there by a comma
// ("□01-0001" gives "... □01-0001,tnx"). Drawn from `random`, the log's own generator.
using CodeMaker = std::function<std::string(std::mt19937& random)>;

// Writes `qsos` QSOs to `path`. `code_share` (0..1) of them carry a code from `code` in
// their COMMENT; the others a comment without one. Dates grow with the QSOs, as in a
// log's export, except that about one QSO in a hundred was entered late and carries an
// earlier date. Returns the bytes written, or -1 when the file cannot be written.
std::int64_t WriteBigLog(const std::string& path, std::int64_t qsos, std::uint32_t seed, double code_share,
                         const CodeMaker& code);

// Code `index` of a list of roadside stations: "□pp-nnnn" with the prefecture pp =
// index % 47 + 1 and the number nnnn = index / 47 + 1, so that the first n codes of a
// list spread over all prefectures. Shift-JIS.
std::string StationCode(int index);

// Codes drawn evenly from StationCode(0) .. StationCode(targets - 1).
CodeMaker AnyStationCode(int targets);

// A list of `targets` roadside stations (header first) whose codes are StationCode's.
std::vector<std::string> StationList(int targets);

// A fresh folder in the system's temporary folder for one benchmark's files, removed with
// them at the end.
class BenchFolder {
 public:
  explicit BenchFolder(const std::string& kind);
  ~BenchFolder();
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
  std::string File(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

}  // namespace bench_support
