/*
 * Generates a deterministic ADIF log from a seed. WriteBigLog takes each QSO's call, time, band,
 * mode, QSL flags and comment from one mt19937 and emits them as fields through LogWriter.
 * LogWriter accumulates text and writes it to the file in blocks once a record end passes kFlushAt
 * bytes. Times are minute counts that DateText and Digits turn into ADIF dates and times.
 * StationCode, AnyStationCode and StationList provide the matching award codes and target list,
 * and BenchFolder gives each benchmark a temporary folder that it deletes on destruction.
 */
#include "big_log.h"

#include <cstdio>
#include <memory>
#include <string_view>

namespace bench_support {
namespace {

// Checked only at record ends, so a block can exceed this by one record; the buffer reserves twice
// the size for that reason.
constexpr std::size_t kFlushAt = 1 << 20;

struct Band {
  const char* name;
  const char* frequencies[3];
};
constexpr Band kBands[] = {
    {"160m", {"1.810", "1.9125", "1.8355"}}, {"80m", {"3.525", "3.535", "3.7915"}},
    {"40m", {"7.025", "7.041", "7.0745"}},   {"30m", {"10.115", "10.136", "10.1234"}},
    {"20m", {"14.025", "14.074", "14.2105"}}, {"15m", {"21.025", "21.074", "21.2905"}},
    {"10m", {"28.025", "28.074", "28.5105"}}, {"6m", {"50.110", "50.313", "50.2505"}},
    {"2m", {"144.050", "144.460", "145.000"}}, {"70cm", {"430.100", "433.020", "434.500"}},
};
struct Mode {
  const char* name;
  const char* report;
};
constexpr Mode kModes[] = {{"CW", "599"}, {"FT8", "-10"}, {"SSB", "59"}, {"FM", "59"}, {"RTTY", "599"}};

// Remarks a logger's operator types, Shift-JIS.
constexpr std::string_view kComments[] = {
    "tnx QSO",
    "\x8a\x65\x8b\xc7 tnx",                          // 各局 tnx
    "QRP 5W \x82\xa0\x82\xe8\x82\xaa\x82\xc6\x82\xa4",  // QRP 5W ありがとう
};
constexpr std::string_view kNotes[] = {
    "\x88\xda\x93\xae\x89\x5e\x97\x70 \x94\xaa\x96\xd8 3el, \x83\x6d\x83\x43\x83\x59\x91\xbd\x82\xb5 QSL via bureau",  // 移動運用 八木 3el, ノイズ多し
    "\x8e\x52\x92\xb8\x82\xa9\x82\xe7 \x83\x5f\x83\x43\x83\x7c\x81\x5b\x83\x8b 10W QSB, QSL direct",  // 山頂から ダイポール 10W QSB
    "\x93\xb9\x82\xcc\x89\x77 \x8c\xf6\x89\x80 QSL via bureau, eQSL and LoTW OK",  // 道の駅 公園
};

class LogWriter {
 public:
  // When fopen fails, file_ is null, ok() is false, and WriteBigLog returns -1 before generating
  // anything.
  explicit LogWriter(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) { buffer_.reserve(kFlushAt * 2); }
  bool ok() const { return file_ != nullptr && ok_; }

  void Text(std::string_view text) { buffer_ += text; }
  // ADIF length prefix counts bytes, so multibyte Shift-JIS text gets its byte length. For
  // example, Field("BAND", "40m") appends "<BAND:3>40m ".
  void Field(std::string_view name, std::string_view value) {
    buffer_ += '<';
    buffer_ += name;
    buffer_ += ':';
    buffer_ += std::to_string(value.size());
    buffer_ += '>';
    buffer_ += value;
    buffer_ += ' ';
  }
  void EndRecord() {
    buffer_ += "<EOR>\r\n";
    if (buffer_.size() >= kFlushAt) Flush();
  }
  bool Close() {
    Flush();
    // release() hands the FILE to fclose so that Closer does not close it a second time; a failed
    // fclose turns the result false.
    if (file_ != nullptr && std::fclose(file_.release()) != 0) ok_ = false;
    return ok_;
  }
  std::int64_t written() const { return written_; }

 private:
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  void Flush() {
    if (file_ == nullptr) return;
    // A short write marks the writer failed, and Close() then makes WriteBigLog return -1.
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_.get()) != buffer_.size()) ok_ = false;
    written_ += static_cast<std::int64_t>(buffer_.size());
    buffer_.clear();
  }

  std::unique_ptr<std::FILE, Closer> file_;
  std::string buffer_;
  std::int64_t written_ = 0;
  bool ok_ = true;
};

// Pads with leading zeros only: Digits(5, 2) is "05", while Digits(123, 2) stays "123".
std::string Digits(long value, int width) {
  std::string text = std::to_string(value);
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
  return text;
}

// Days from 2000-01-01 as YYYYMMDD.
std::string DateText(long day) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int year = 2000;
  // Subtracts whole years, then months. For day 1827: 366 (2000), 365, 365, 365 and 366 (2004)
  // leave 0 in year 2005, month 0, day 0, giving "20050101".
  for (;;) {
    const int in_year = (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) ? 366 : 365;
    if (day < in_year) break;
    day -= in_year;
    ++year;
  }
  const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  int month = 0;
  for (;; ++month) {
    const int in_month = kDays[month] + (month == 1 && leap ? 1 : 0);
    if (day < in_month) break;
    day -= in_month;
  }
  return Digits(year, 4) + Digits(month + 1, 2) + Digits(day + 1, 2);
}

}  // namespace

std::int64_t WriteBigLog(const std::string& path, std::int64_t qsos, std::uint32_t seed, double code_share,
                         const CodeMaker& code) {
  LogWriter log(path);
  if (!log.ok()) return -1;
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> share(0.0, 1.0);
  log.Text("Exported for the benchmarks\r\n");
  log.Field("ADIF_VER", "3.1.4");
  log.Field("PROGRAMID", "BENCHLOG");
  log.Field("PROGRAMVERSION", "1.0");
  log.Text("<EOH>\r\n");

  // A QSO every 3 minutes on average from 2005 on: a million QSOs span about six years.
  long long minute = 1827 * 1440LL;  // 2005-01-01
  std::string call;
  for (std::int64_t n = 0; n < qsos; ++n) {
    // Steps of 1 to 5 minutes, 3 on average. Each record uses a varying number of draws (late
    // entry, portable suffix, code share), so any change in the order of draws alters every later
    // record.
    minute += 1 + static_cast<long long>(random() % 5);
    long long at = minute;
    // Only this record's time moves back, by under 60 days; `minute` keeps growing, so the records
    // after it are unaffected.
    if (random() % 100 == 0) at -= static_cast<long long>(random() % (60 * 1440));  // entered late
    const char area = static_cast<char>('0' + random() % 10);
    call = "J";
    // Calls take the form J + one of A, H, R, E + area digit + three letters. One in eight gets
    // "/area", e.g. "JH3XYZ/3".
    call += "AHRE"[random() % 4];
    call += area;
    for (int i = 0; i < 3; ++i) call += static_cast<char>('A' + random() % 26);
    if (random() % 8 == 0) {
      call += '/';
      call += area;
    }
    const Band& band = kBands[random() % std::size(kBands)];
    const Mode& mode = kModes[random() % std::size(kModes)];
    const bool paper = random() % 3 == 0;
    const bool lotw = random() % 4 == 0;

    log.Field("CALL", call);
    // at / 1440 is the day index; at % 1440 / 60 and at % 60 give hour and minute, and the seconds
    // are random.
    log.Field("QSO_DATE", DateText(static_cast<long>(at / 1440)));
    log.Field("TIME_ON", Digits(static_cast<long>(at % 1440 / 60), 2) + Digits(static_cast<long>(at % 60), 2) +
                             Digits(static_cast<long>(random() % 60), 2));
    log.Field("BAND", band.name);
    log.Field("FREQ", band.frequencies[random() % 3]);
    log.Field("MODE", mode.name);
    log.Field("RST_SENT", mode.report);
    log.Field("RST_RCVD", mode.report);
    log.Field("QSL_RCVD", paper ? "Y" : "N");
    log.Field("LOTW_QSL_RCVD", lotw ? "Y" : "N");
    const std::string_view comment = kComments[random() % std::size(kComments)];
    // share() lies in [0, 1), so code_share 1.0 puts a code in every QSO and 0.0 in none. The code
    // is drawn from the log's own generator.
    if (code && share(random) < code_share) {
      log.Field("COMMENT", "QSL " + code(random) + "," + std::string(comment));
    } else {
      log.Field("COMMENT", comment);
    }
    log.Field("NOTES", kNotes[random() % std::size(kNotes)]);
    log.EndRecord();
  }
  if (!log.Close()) return -1;
  // The total includes the header's bytes.
  return log.written();
}

std::string StationCode(int index) {
  // Index 0 gives "01-0001" after the prefix, and index 47 gives "01-0002". Index 1199 gives
  // "25-0026", since 1199 % 47 = 24 and 1199 / 47 = 25.
  return "\x81\xa0" + Digits(index % 47 + 1, 2) + "-" + Digits(index / 47 + 1, 4);
}

CodeMaker AnyStationCode(int targets) {
  return [targets](std::mt19937& random) {
    // The modulo keeps indices in 0..targets - 1, so every code drawn is one that
    // StationList(targets) holds.
    return StationCode(static_cast<int>(random() % static_cast<std::uint32_t>(targets)));
  };
}

std::vector<std::string> StationList(int targets) {
  // The header comes first, so the target with StationCode(i) is line i + 1.
  std::vector<std::string> list = {"No,Name,Code,Place,Worked,Award,,0"};
  for (int i = 0; i < targets; ++i) list.push_back(StationCode(i) + ",Station,0101,Place");
  return list;
}

BenchFolder::BenchFolder(const std::string& kind)
    : path_(std::filesystem::temp_directory_path() /
            ("sorvano-" + kind + "-bench-" + std::to_string(std::random_device()()))) {
  std::filesystem::create_directories(path_);
}

BenchFolder::~BenchFolder() {
  std::error_code ignored;
  // Removal errors are ignored so that the destructor never throws.
  std::filesystem::remove_all(path_, ignored);
}

std::string BenchFolder::File(const std::string& name) const { return (path_ / name).string(); }

}  // namespace bench_support
