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

// How far down a tally's passes read, for a source that can drop the QSOs below that
// while it reads: the start date and start record, and for a one-per-city list its
// filters (the eleventh QSO before 2015 that passes them ends a pass).
struct PassLimits {
  std::string start_date;  // yy/mm/dd as the tally compares it
  int32_t start_record = 1;
  bool per_city = false;
  const TallyOptions* filters = nullptr;  // with per_city: the band, mode and portable choices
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

  // With `limits`, what the tally would never reach is dropped too, so that what is held
  // grows with the QSOs that can count, not with the file.
  LogFileSource(std::string path, std::optional<qso_log::LogEncoding> encoding, AwardCodeRules rules,
                KeepRule keep, ReadProgress progress = {}, std::optional<PassLimits> limits = std::nullopt);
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

 private:
  // A kept QSO: its place, its texts in arena_ (call, time, QTH, frequency, mode, codes1,
  // codes2, each followed by a NUL) and the rest.
  struct Kept {
    int32_t place = 0;
    uint32_t text = 0;
    char date[8] = {};  // yy/mm/dd
    bool portable = false;
    char mark = ' ';
  };
  // The last few places of a kind of QSO, newest last.
  class LastPlaces {
   public:
    explicit LastPlaces(size_t count) : places_(count, 0) {}
    void Push(int32_t place);
    // The place `count` QSOs down from the newest, 0 when there were fewer.
    int32_t Oldest() const;

   private:
    std::vector<int32_t> places_;
    size_t next_ = 0;
    size_t pushed_ = 0;
  };

  uint32_t StoreTexts(const LogQsoFacts& facts);
  const Kept* Find(int32_t place) const;
  // Fills `record` as KRX_read does.
  void Fill(char* record, int32_t place, const char* date, char mark, const std::string_view (&texts)[7]);
  // Notes the QSO where the tally's passes would count it towards their end.
  void NoteForLimits(const LogQsoFacts& facts);
  int32_t Cutoff(int32_t newest) const;

  std::string path_;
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
  int32_t cutoff_ = 0;  // places up to this one are never reached
  bool current_portable_ = false;  // of the record last filled
  // The older QSOs (ten end a pass) and the one-per-city QSOs before 2015 (eleven end
  // it), among all QSOs and among those from the start record on.
  LastPlaces older_all_{10}, older_from_start_{10}, old_city_all_{11}, old_city_from_start_{11};
};

}  // namespace tally
