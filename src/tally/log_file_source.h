// A QSO log file (ADIF or ADX, any logger's) as the tally's QsoSource. Opening it reads the
// file through once, a block at a time, and keeps per QSO only what the tally can ask of
// it: a small slot for every QSO (date, band, portable, confirmation mark) and the texts
// of the QSOs that the caller's keep rule wants. Record numbers are places in the file:
// 1 for its first record, damaged records counted, so that a number stays the same
// however the reader fares. A place with no usable QSO (a damaged record, one without a
// call sign or a date) is a gap the tally steps over.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qso_log/log_file.h"
#include "tally/award_code_rules.h"
#include "tally/qso_source.h"
#include "tally/tally_engine.h"

namespace tally {

// One QSO of a log file as the tally reads it, in Shift-JIS.
struct LogQsoFacts {
  std::int64_t place = 0;
  std::string call;       // upper case
  std::string date;       // yy/mm/dd
  std::string time;       // hh:mm, or empty
  std::string qth;        // the QTH code: CNTY's last part ("JA:1001" gives 1001)
  std::string frequency;  // MHz as written, or a band's from BAND
  std::string mode;       // MODE, or SUBMODE under MFSK
  // The texts searched for codes: with the remarks, COMMENT and NOTES; with named fields,
  // their codes, each followed by a comma, in `codes1`.
  std::string codes1;
  std::string codes2;
  char mark = ' ';  // ConfirmationMark
  bool portable = false;  // the call holds a '/'
  int32_t band = -1;      // FreqPCheck's index of the frequency, -1 when none
};

// Reads the QSOs of a log file the way the tally does, for the award's `rules`.
class LogQsoReader {
 public:
  explicit LogQsoReader(const AwardCodeRules& rules);
  // False with `why` (English) when the QSO has no call sign or no valid QSO_DATE.
  bool Read(const qso_log::LogQso& qso, qso_log::LogEncoding encoding, LogQsoFacts& facts, std::string& why);

 private:
  struct Picked {
    std::string_view call, date, time, freq, band, mode, submode, qsl, lotw, eqsl, comment, notes, cnty, sig;
  };
  void Pick(const qso_log::LogQso& qso);

  std::vector<std::string> names_;  // the award's fields, upper-cased
  std::string sig_;
  ConfirmRule confirm_;
  Picked picked_;
  std::vector<std::string_view> named_;  // the values of names_ in this QSO
};

// What a tally never counts, dropped while the file is read: QSOs older than the start
// date and, for a one-per-city list, QSOs before 2015. (A database is read newest first
// and its passes end at the tenth older QSO or the eleventh before 2015; a log file is read
// whole anyway, in whatever order its writer chose, so each QSO is judged on its own.)
struct PassLimits {
  std::string start_date;  // yy/mm/dd as the tally compares it
  bool per_city = false;
};

// A QSO held in memory in place of a file's record (a live feed's), its `qso.number` its
// place among them.
struct FeedRecord {
  qso_log::LogQso qso;
  qso_log::LogEncoding encoding = qso_log::LogEncoding::kUtf8;
};

class LogFileSource : public QsoSource {
 public:
  // Whether a QSO is kept, so that the tally can read it by its place; the others are
  // gaps. It may cut the code texts from their front first (where nothing it searches
  // for stands). Without a rule every QSO is kept.
  using KeepRule = std::function<bool(LogQsoFacts&)>;
  // Called after each block of the file: the bytes read and the file's size; false stops
  // the reading (open then fails with kStopped).
  using ReadProgress = std::function<bool(std::uintmax_t done, std::uintmax_t total)>;

  // With `limits`, what the tally would never count is dropped too, so that what is held
  // grows with the QSOs that can count, not with the file.
  LogFileSource(std::string path, std::optional<qso_log::LogEncoding> encoding, AwardCodeRules rules,
                KeepRule keep, ReadProgress progress = {}, std::optional<PassLimits> limits = std::nullopt);
  // The same over `records` in memory, read at each open as a file's records would be.
  LogFileSource(std::vector<FeedRecord> records, AwardCodeRules rules, KeepRule keep,
                std::optional<PassLimits> limits = std::nullopt);
  ~LogFileSource() override;
  LogFileSource(const LogFileSource&) = delete;
  LogFileSource& operator=(const LogFileSource&) = delete;

  // KorvaxOpen's results besides 0.
  static constexpr int32_t kUnusable = 1;  // see Result().problem
  static constexpr int32_t kStopped = 2;   // the progress callback said stop

  // What the last open found: the reader's result, with the QSOs that had no call sign or
  // date added to its skipped records.
  const qso_log::LogReadResult& Result() const { return result_; }
  // The confirmation mark of the kept QSO at `place`; blank for any other place.
  char MarkAt(int32_t place) const;

  int32_t GetKrdllVersion() override;
  int32_t SetDbsShare(int32_t mode) override;
  int32_t KorvaxOpen(int32_t reserved, char* record, const char* path, int32_t mode) override;
  int32_t KRX_read(char* record, int32_t number, int32_t mode) override;
  int32_t KorvaxClose(char* record, int32_t mode) override;
  int32_t DateComp(const char* a, const char* b) override;
  int32_t FreqPCheck(const char* frequency) override;
  int32_t isPortable(const char* record) override;
  int32_t ChosonCheck(const char* qth_code) override;
  int32_t StrToLong(const char* text) override;
  bool IsGap(int32_t number) override;
  // The pass reads the kept QSOs by their date and time, the newest first (the order of
  // their places for a file written in date order), whatever the file's order.
  int32_t PassNumber(int32_t step) override;

 private:
  // A kept QSO in 16 bytes: its place, its texts in arena_ (call, QTH, frequency, mode,
  // codes1, codes2, each followed by a NUL) and the rest.
  struct Kept {
    int32_t place = 0;
    uint32_t text = 0;
    int32_t day = 0;      // yyyymmdd
    int16_t minute = -1;  // of the day, from TIME_ON; -1 without one
    bool portable = false;
    char mark = ' ';
  };
  uint32_t StoreTexts(const LogQsoFacts& facts);
  const Kept* Find(int32_t place) const;
  // Fills `record` as KRX_read does.
  void Fill(char* record, const Kept& kept, const std::string_view (&texts)[6]);
  bool BeyondLimits(const LogQsoFacts& facts) const;

  std::string path_;
  std::optional<std::vector<FeedRecord>> records_;  // in place of the file at path_
  std::optional<qso_log::LogEncoding> encoding_;
  AwardCodeRules rules_;
  KeepRule keep_;
  ReadProgress progress_;
  std::optional<PassLimits> limits_;
  qso_log::LogReadResult result_;
  std::deque<Kept> kept_;  // by place; a deque, so that growing never copies it all
  // The kept QSOs' texts in blocks that are never moved.
  std::vector<std::unique_ptr<char[]>> arena_;
  size_t arena_used_ = 0;
  int32_t newest_ = 0;
  mutable size_t hint_ = SIZE_MAX;  // where Find found the last place
  bool current_portable_ = false;  // of the record last filled
  std::vector<uint32_t> pass_order_;  // indexes of kept_, the oldest QSO first
};

}  // namespace tally
