/*
 * LogFileSource answers the logging library's calls from a log file or a list of fed records.
 * KorvaxOpen reads every QSO once through LogQsoReader. It keeps those that pass the date limits
 * and the keep rule as small Kept entries, their texts packed into large arena blocks, and sorts a
 * pass order by date and time. KRX_read rebuilds a library-shaped record for one place in the
 * file, and PassNumber turns the tally's step into such a place. Find serves both and assumes
 * kept_ rises by place, the order QSOs are read in. isPortable answers for the record KRX_read
 * filled last, so it must come after that read.
 */
#include "tally/log_file_source.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/platform.h"
#include "tally/qso_record.h"

namespace tally {

namespace {

// GetKrdllVersion reports the largest int32_t value.
constexpr int32_t kLibraryLikeVersion = 0x7FFFFFFF;
// Calls longer than this are cut in Read, and Fill copies at most this many bytes.
constexpr size_t kMaxCall = 20;
constexpr size_t kMaxInline = 6;       // time and QTH code: 6 bytes and a NUL
constexpr size_t kMaxShortText = 32;   // frequency, mode
// StoreTexts cuts each code text to this length before storing it.
constexpr size_t kMaxCodeText = 1000;  // each of the two code texts
// Fill starts the out-of-line texts here, and each PutQsoText call returns the next free byte for
// the following one.
constexpr int kFirstFreeByte = 1800;   // past the fields the tally reads
// Each QSO's texts go into one block of this size, never split across two.
constexpr size_t kArenaBlock = 1 << 20;

// Bands in FreqPCheck's order: the lowest and highest kHz, and the ADIF band name.
struct Band {
  // Both edges are inclusive: 7300 kHz is still 40M.
  int64_t low_khz;
  int64_t high_khz;
  const char* adif_name;
  const char* frequency;  // the text a QSO without FREQ gets
};
// The edges are those the logging library's band check uses, so that a QSO falls on the
// same band whether it is tallied from the database or from the log file.
constexpr std::array<Band, 15> kBands = {{
    {1800, 2000, "160M", "1.9"},         {3500, 4000, "80M", "3.5"},
    {7000, 7300, "40M", "7"},            {10000, 10150, "30M", "10"},
    {14000, 14350, "20M", "14"},         {18000, 18168, "17M", "18"},
    {21000, 21450, "15M", "21"},         {24000, 24990, "12M", "24"},
    {28000, 29700, "10M", "28"},         {50000, 54000, "6M", "50"},
    {144000, 148000, "2M", "144"},       {430000, 450000, "70CM", "430"},
    {1200000, 1300000, "23CM", "1200"},  {2300000, 2450000, "13CM", "2400"},
    {5600000, 5925000, "6CM", "5600"},
}};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Only a to z change; every other byte, high bytes included, passes through.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' ||
                           text.front() == '\n')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                           text.back() == '\n')) {
    text.remove_suffix(1);
  }
  return text;
}

std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = Upper(c);
  return upper;
}

bool SameAsciiIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return Upper(x) == Upper(y);
         });
}

// Text without a byte of 0x80 or above reads the same in every encoding handled here, so it needs
// no conversion.
bool HasHighByte(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// ASCII text and text already in Shift-JIS are returned as they are; anything else goes through
// qso_log::ToShiftJis.
std::string Sjis(std::string_view text, qso_log::LogEncoding encoding) {
  if (encoding == qso_log::LogEncoding::kShiftJis || !HasHighByte(text)) return std::string(text);
  return qso_log::ToShiftJis(text, encoding);
}

// Sjis into `out`, which keeps its room from QSO to QSO.
void AssignSjis(std::string& out, std::string_view text, qso_log::LogEncoding encoding) {
  // Same rule as Sjis; assign into the existing string avoids a new allocation for each QSO.
  if (encoding == qso_log::LogEncoding::kShiftJis || !HasHighByte(text)) {
    out.assign(text);
  } else {
    out = qso_log::ToShiftJis(text, encoding);
  }
}

// kHz of a MHz text ("7", "7.025", "430.12"); -1 when it holds no number.
int64_t Khz(std::string_view text) {
  // The integer part is MHz; up to three decimals are added at 100, 10 and 1 kHz, and any further
  // digits add nothing because scale has fallen to 0. Example "7.025": 7000 + 0 + 20 + 5 = 7025.
  // "430.12" gives 430120, ".5" gives 500, and "abc" gives -1.
  text = Trim(text);
  int64_t mhz = 0;
  size_t i = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    mhz = mhz * 10 + (text[i] - '0');
    // Above a million MHz the text is treated as holding no number.
    if (mhz > 1000000) return -1;
  }
  int64_t khz = mhz * 1000;
  bool digits = i > 0;
  if (i < text.size() && text[i] == '.') {
    int64_t scale = 100;
    for (++i; i < text.size() && IsDigit(text[i]); ++i) {
      digits = true;
      khz += (text[i] - '0') * scale;
      scale /= 10;
    }
  }
  return digits ? khz : -1;
}

// Gives the first band whose range holds the frequency, else -1; a -1 from Khz also yields -1.
int32_t BandOfKhz(int64_t khz) {
  for (size_t i = 0; i < kBands.size(); ++i) {
    if (khz >= kBands[i].low_khz && khz <= kBands[i].high_khz) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t BandOfName(std::string_view name) {
  // Case and blanks are ignored: " 40m " gives index 2.
  const std::string upper = UpperAscii(Trim(name));
  for (size_t i = 0; i < kBands.size(); ++i) {
    if (upper == kBands[i].adif_name) return static_cast<int32_t>(i);
  }
  return -1;
}

// The caller has checked that both bytes are digits.
int TwoDigits(std::string_view text, size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); }

bool IsCalendarDate(std::string_view date) {
  if (date.size() != 8 || !std::all_of(date.begin(), date.end(), IsDigit)) return false;
  const int year = TwoDigits(date, 0) * 100 + TwoDigits(date, 2);
  const int month = TwoDigits(date, 4);
  const int day = TwoDigits(date, 6);
  // Day 29 of February passes the table and is then checked against the leap rule: 19000229 fails
  // (1900 is divisible by 100 but not by 400), 20000229 passes. Years before 1930 are refused.
  if (year < 1930 || month < 1 || month > 12 || day < 1) return false;
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (day > kDays[month - 1]) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month != 2 || day <= 28 || leap;
}

// A yy/mm/dd date as one number, 0 for anything else; two-digit years 51..99 are 1951..1999.
int32_t DateKey(std::string_view date) {
  // The date must be exactly "yy/mm/dd" in its first eight bytes. Example "24/05/03" gives
  // 20240503 and "51/01/01" gives 19510101, while "00/00/00" gives 0 like any unusable text.
  if (date.size() < 8) return 0;
  for (size_t i = 0; i < 8; ++i) {
    if (i == 2 || i == 5 ? date[i] != '/' : !IsDigit(date[i])) return 0;
  }
  const int yy = (date[0] - '0') * 10 + (date[1] - '0');
  const int mm = (date[3] - '0') * 10 + (date[4] - '0');
  const int dd = (date[6] - '0') * 10 + (date[7] - '0');
  if (yy == 0 && mm == 0 && dd == 0) return 0;
  return ((yy <= 50 ? 2000 : 1900) + yy) * 10000 + mm * 100 + dd;
}

// The QTH code is the last part of the value after any ':' or ',' ("JA:1001" gives 1001).
std::string_view QthCode(std::string_view value) {
  // "JA:1001" and "JA,1001" both give "1001"; a value without either separator is only trimmed.
  value = Trim(value);
  const size_t cut = value.find_last_of(":,");
  if (cut != std::string_view::npos) value = Trim(value.substr(cut + 1));
  return value;
}

// The codes of a named field, each followed by a comma: a list split at commas, a park's
// "@location" left out.
void AppendCodes(std::string_view name, std::string_view value, std::string& codes) {
  while (!value.empty()) {
    const size_t comma = value.find(',');
    std::string_view code = Trim(value.substr(0, comma));
    // For POTA_REF, only the part before '@' is kept as the code.
    if (name == "POTA_REF") code = Trim(code.substr(0, code.find('@')));
    if (!code.empty()) {
      std::string item(code);
      item += ',';
      // An item is added unless it already begins the list or follows a comma. With codes
      // "1001,100101," the item "1001," is skipped because it matches at 0. "01," is appended,
      // because ",01," does not occur and the match inside "100101," does not start at 0.
      if (codes.find(item) != 0 && codes.find("," + item) == std::string::npos) codes += item;
    }
    if (comma == std::string_view::npos) break;
    value.remove_prefix(comma + 1);
  }
}

}  // namespace

// named_ gets one slot for each configured field name, kept parallel to names_.
LogQsoReader::LogQsoReader(const AwardCodeRules& rules)
    : names_(rules.FieldNames()), sig_(Trim(rules.sig)), confirm_(rules.confirm), named_(names_.size()) {}

// The fields the tally reads, picked out in one pass over the record.
void LogQsoReader::Pick(const qso_log::LogQso& qso) {
  // Everything is reset for each QSO, so a field missing from this record cannot keep the previous
  // record's value. The views point into `qso` and are good only while it lives.
  picked_ = {};
  std::fill(named_.begin(), named_.end(), std::string_view());
  for (const qso_log::LogField& field : qso.fields) {
    const std::string_view name = field.name;
    const std::string_view value = field.value;
    for (size_t i = 0; i < names_.size(); ++i) {
      // A field that appears twice leaves its last value.
      if (name == names_[i]) named_[i] = value;
    }
    // Switching on the name's length limits the comparisons to names of that length.
    switch (name.size()) {
      case 3:
        if (name == "SIG") picked_.sig = value;
        break;
      case 4:
        if (name == "CALL") picked_.call = value;
        else if (name == "FREQ") picked_.freq = value;
        else if (name == "BAND") picked_.band = value;
        else if (name == "MODE") picked_.mode = value;
        else if (name == "CNTY") picked_.cnty = value;
        break;
      case 5:
        if (name == "NOTES") picked_.notes = value;
        break;
      case 7:
        if (name == "TIME_ON") picked_.time = value;
        else if (name == "SUBMODE") picked_.submode = value;
        else if (name == "COMMENT") picked_.comment = value;
        break;
      case 8:
        if (name == "QSO_DATE") picked_.date = value;
        else if (name == "QSL_RCVD") picked_.qsl = value;
        break;
      case 13:
        if (name == "LOTW_QSL_RCVD") picked_.lotw = value;
        else if (name == "EQSL_QSL_RCVD") picked_.eqsl = value;
        break;
      default:
        break;
    }
  }
}

bool LogQsoReader::Read(const qso_log::LogQso& qso, qso_log::LogEncoding encoding, LogQsoFacts& facts,
                        std::string& why) {
  // Only a missing call or an invalid QSO_DATE makes a QSO unusable; every other field may be
  // absent.
  Pick(qso);
  facts.place = qso.number;
  facts.call.clear();
  // The call is trimmed and its ASCII letters made upper case.
  for (char c : Trim(picked_.call)) facts.call += Upper(c);
  if (facts.call.empty()) {
    why = "no CALL";
    return false;
  }
  if (HasHighByte(facts.call)) facts.call = Sjis(facts.call, encoding);
  if (facts.call.size() > kMaxCall) facts.call.resize(kMaxCall);
  const std::string_view date = Trim(picked_.date);
  if (!IsCalendarDate(date)) {
    why = "no valid QSO_DATE";
    return false;
  }
  // "20240503" becomes "24/05/03", the form DateKey and Fill work with.
  const char slashed[8] = {date[2], date[3], '/', date[4], date[5], '/', date[6], date[7]};
  facts.date.assign(slashed, sizeof slashed);
  const std::string_view time = Trim(picked_.time);
  facts.time.clear();
  // Both HHMM and HHMMSS are accepted and seconds are dropped: "123045" gives "12:30". Any other
  // time leaves facts.time empty, and the QSO is then kept with minute -1.
  if ((time.size() == 4 || time.size() == 6) && std::all_of(time.begin(), time.end(), IsDigit)) {
    const char colon[5] = {time[0], time[1], ':', time[2], time[3]};
    facts.time.assign(colon, sizeof colon);
  }

  const std::string_view frequency = Trim(picked_.freq);
  facts.frequency.clear();
  // FREQ wins over BAND: its text is kept (at most 32 bytes) and the band comes from it. Without
  // FREQ the BAND name gives the band and the table's text, so BAND "40M" gives frequency "7".
  // With neither, band is -1 and the frequency is empty.
  if (!frequency.empty()) {
    facts.frequency.assign(frequency.substr(0, kMaxShortText));
    facts.band = BandOfKhz(Khz(frequency));
  } else {
    facts.band = BandOfName(picked_.band);
    if (facts.band >= 0) facts.frequency = kBands[static_cast<size_t>(facts.band)].frequency;
  }
  const std::string_view mode = Trim(picked_.mode);
  const std::string_view submode = Trim(picked_.submode);
  // MFSK with a submode shows the submode, so MODE "mfsk" with SUBMODE "FT4" gives "FT4"; other
  // modes show MODE itself.
  const std::string_view shown = SameAsciiIgnoringCase(mode, "MFSK") && !submode.empty() ? submode : mode;
  facts.mode.clear();
  for (char c : shown) facts.mode += Upper(c);
  if (HasHighByte(facts.mode)) facts.mode = Sjis(facts.mode, encoding);
  facts.mark = ConfirmationMark(picked_.qsl, picked_.lotw, picked_.eqsl, confirm_);
  // A station that signs with a '/' (JA1ABC/1, JA1ABC/P, JD1/JA1ABC) is away from home.
  facts.portable = facts.call.find('/') != std::string::npos;

  // The QTH code comes from the first configured field, or from CNTY when none is configured.
  AssignSjis(facts.qth, QthCode(names_.empty() ? picked_.cnty : named_.front()), encoding);
  // The record's QTH field holds six bytes: the tally matches what it holds.
  if (facts.qth.size() > kMaxInline) facts.qth.resize(kMaxInline);
  facts.codes1.clear();
  facts.codes2.clear();
  // With no configured fields, COMMENT and NOTES fill the two code texts whole, with no splitting
  // or de-duplication.
  if (names_.empty()) {
    AssignSjis(facts.codes1, Trim(picked_.comment), encoding);
    AssignSjis(facts.codes2, Trim(picked_.notes), encoding);
    return true;
  }
  for (size_t i = 0; i < names_.size(); ++i) {
    // SIG_INFO counts only when the QSO's SIG equals the configured sig, ignoring case; an empty
    // configured sig lets every SIG_INFO through.
    if (names_[i] == "SIG_INFO" && !sig_.empty() && !SameAsciiIgnoringCase(Trim(picked_.sig), sig_)) continue;
    // All configured fields feed codes1 as one comma-terminated list without duplicates; codes2
    // stays empty.
    if (!named_[i].empty()) AppendCodes(names_[i], Sjis(named_[i], encoding), facts.codes1);
  }
  return true;
}

// Reads the file at `path`; records_ stays empty, and that is what selects the file branch in
// KorvaxOpen.
LogFileSource::LogFileSource(std::string path, std::optional<qso_log::LogEncoding> encoding,
                             AwardCodeRules rules, KeepRule keep, ReadProgress progress,
                             std::optional<PassLimits> limits)
    : path_(std::move(path)), encoding_(encoding), rules_(std::move(rules)), keep_(std::move(keep)),
      progress_(std::move(progress)), limits_(std::move(limits)) {}

// Reads only `records`; no file is opened and there is no progress callback.
LogFileSource::LogFileSource(std::vector<FeedRecord> records, AwardCodeRules rules, KeepRule keep,
                             std::optional<PassLimits> limits)
    : records_(std::move(records)), rules_(std::move(rules)), keep_(std::move(keep)), limits_(std::move(limits)) {}

LogFileSource::~LogFileSource() = default;

int32_t LogFileSource::GetKrdllVersion() { return kLibraryLikeVersion; }
int32_t LogFileSource::SetDbsShare(int32_t) { return 0; }

// Every open starts from nothing, so a second open reads the source again. With arena_used_ at the
// block size the first StoreTexts takes a fresh block, and hint_ at SIZE_MAX means Find has no
// earlier answer.
int32_t LogFileSource::KorvaxOpen(int32_t, char* record, const char*, int32_t) {
  kept_.clear();
  arena_.clear();
  arena_used_ = kArenaBlock;
  newest_ = 0;
  hint_ = SIZE_MAX;
  pass_order_.clear();
  LogQsoReader reader(rules_);
  LogQsoFacts facts;
  std::string why;
  std::vector<qso_log::SkippedRecord> unusable;
  std::int64_t unusable_beyond = 0;
  auto on_qso = [&](const qso_log::LogQso& qso, qso_log::LogEncoding encoding) {
    // Numbers outside 1..INT32_MAX are ignored outright, not even listed as skipped.
    if (qso.number <= 0 || qso.number > INT32_MAX) return;
    if (!reader.Read(qso, encoding, facts, why)) {
      // Only the first kSkippedListed unusable QSOs are listed; the rest are just counted.
      if (unusable.size() < qso_log::AdifScanner::kSkippedListed) {
        unusable.push_back({qso.number, qso.line, why});
      } else {
        ++unusable_beyond;
      }
      return;
    }
    // newest_ is set before the limits and keep rule, so it follows the last readable QSO even
    // when that QSO is not kept.
    newest_ = static_cast<int32_t>(qso.number);
    if (BeyondLimits(facts) || (keep_ && !keep_(facts))) return;
    Kept& kept = kept_.emplace_back();
    kept.place = newest_;
    kept.text = StoreTexts(facts);
    kept.day = DateKey(facts.date);
    // Minutes since midnight: "12:30" gives 750, and a QSO without a time gives -1.
    kept.minute = facts.time.size() == 5 ? static_cast<int16_t>(((facts.time[0] - '0') * 10 + (facts.time[1] - '0')) * 60 +
                                                                (facts.time[3] - '0') * 10 + (facts.time[4] - '0'))
                                          : int16_t{-1};
    kept.portable = facts.portable;
    kept.mark = facts.mark;
  };
  qso_log::LogReadProgress on_block;
  if (progress_) on_block = [&](std::uintmax_t done, std::uintmax_t total) { return progress_(done, total); };
  if (records_) {
    result_ = qso_log::LogReadResult{};
    // Fed records take the place of a file: the result starts empty and counts every record as a
    // QSO.
    for (const FeedRecord& record : *records_) on_qso(record.qso, record.encoding);
    result_.qsos = static_cast<std::int64_t>(records_->size());
  } else {
    result_ = qso_log::ReadLogFile(platform::PathFromCp932(path_), encoding_, on_qso, on_block);
  }
  // The QSOs without a call sign or date go with the reader's own skipped records.
  result_.skipped.insert(result_.skipped.end(), unusable.begin(), unusable.end());
  result_.skipped_beyond += unusable_beyond;
  // After this sort by number, skipped.back() is the highest skipped record.
  std::sort(result_.skipped.begin(), result_.skipped.end(),
            [](const auto& a, const auto& b) { return a.number < b.number; });
  if (result_.problem == qso_log::LogProblem::kStopped) return kStopped;
  // A source that reads without trouble but yields no usable QSO is reported as kNoQsos.
  if (result_.problem == qso_log::LogProblem::kNone && newest_ == 0) result_.problem = qso_log::LogProblem::kNoQsos;
  if (result_.problem != qso_log::LogProblem::kNone) return kUnusable;
  // The newest record is the file's last, a damaged one too.
  if (!result_.skipped.empty()) {
    // Capped at INT32_MAX, so it still fits the int32_t field.
    newest_ = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(newest_, result_.skipped.back().number), INT32_MAX));
  }
  // By date and time; QSOs of the same minute (and those without a time) by their places,
  // which is the order they were kept in. One number a QSO: the minute since year 0 above,
  // its index below (28 bits, more QSOs than memory would hold).
  constexpr int kIndexBits = 28;
  std::vector<uint64_t> when(kept_.size());
  for (size_t i = 0; i < when.size(); ++i) {
    const Kept& kept = kept_[i];
    // Each day has 1441 slots: slot 0 for no time, then minute+1. Example: 20240503 at 12:30 gives
    // 20240503 * 1441 + 751, about 2^35, and the shift by 28 bits still fits in 64. Equal keys
    // fall back on the index in the low bits, which keeps file order.
    const uint64_t minute = static_cast<uint64_t>(kept.day) * 1441 + static_cast<uint64_t>(kept.minute + 1);
    when[i] = minute << kIndexBits | static_cast<uint64_t>(i);
  }
  std::sort(when.begin(), when.end());
  pass_order_.resize(when.size());
  for (size_t i = 0; i < when.size(); ++i) {
    pass_order_[i] = static_cast<uint32_t>(when[i] & ((uint64_t{1} << kIndexBits) - 1));
  }
  // The kept count is the highest step PassNumber accepts.
  SetQsoNumber(record, qso_field::kNewest, static_cast<int32_t>(pass_order_.size()));
  SetQsoNumber(record, qso_field::kOpen, 1);
  return 0;
}

bool LogFileSource::BeyondLimits(const LogQsoFacts& facts) const {
  if (!limits_) return false;
  // An unusable start date gives DateKey 0, so then no QSO is dropped for its date.
  if (DateKey(limits_->start_date) > DateKey(facts.date)) return true;
  if (!limits_->per_city) return false;
  // Uses the same pivot as DateKey: yy 51 is 1951 and yy 50 is 2050. With per_city, QSOs before
  // 2015 are dropped.
  const int yy = (facts.date[0] - '0') * 10 + (facts.date[1] - '0');
  return (yy >= 51 ? 1900 + yy : 2000 + yy) < 2015;
}

int32_t LogFileSource::PassNumber(int32_t step) {
  // Steps start at 1; anything outside 1..count gives 0.
  if (step < 1 || static_cast<size_t>(step) > pass_order_.size()) return 0;
  return kept_[pass_order_[static_cast<size_t>(step - 1)]].place;
}

// The six texts go back to back, each ending in a NUL, and KRX_read finds them again by those
// NULs. The returned offset is block index * kArenaBlock + position in that block.
uint32_t LogFileSource::StoreTexts(const LogQsoFacts& facts) {
  const std::string_view texts[] = {facts.call, facts.qth, facts.frequency, facts.mode,
                                    std::string_view(facts.codes1).substr(0, kMaxCodeText),
                                    std::string_view(facts.codes2).substr(0, kMaxCodeText)};
  size_t size = 0;
  for (std::string_view text : texts) size += text.size() + 1;
  // When the texts do not fit in what is left of the block, a new block is started; the rest of
  // the old one stays unused.
  if (arena_used_ + size > kArenaBlock) {
    arena_.push_back(std::make_unique<char[]>(kArenaBlock));
    arena_used_ = 0;
  }
  const auto at = static_cast<uint32_t>((arena_.size() - 1) * kArenaBlock + arena_used_);
  char* out = arena_.back().get() + arena_used_;
  for (std::string_view text : texts) {
    if (!text.empty()) std::memcpy(out, text.data(), text.size());
    out += text.size();
    *out++ = '\0';
  }
  arena_used_ += size;
  return at;
}

const LogFileSource::Kept* LogFileSource::Find(int32_t place) const {
  if (kept_.empty()) return nullptr;
  // The tally asks for every place down the file: a step or two down from the last
  // answer finds the next, where a search would cost a dozen looks.
  constexpr int kSteps = 4;
  // Both the exact hit and the gap test cost one or two looks. Example: with places 3, 5, 8 and
  // the last answer at 5, asking for 4 finds 5 > 4 and 3 < 4, so 4 is a gap.
  if (hint_ < kept_.size()) {
    const Kept& last = kept_[hint_];
    if (last.place == place) return &last;
    // A gap just below the last answer.
    if (last.place > place && (hint_ == 0 || kept_[hint_ - 1].place < place)) return nullptr;
  }
  size_t at = std::min(hint_, kept_.size() - 1);
  int steps = 0;
  // Walk back at most four entries while the one before is still at or above the wanted place.
  while (steps < kSteps && at > 0 && kept_[at - 1].place >= place) {
    --at;
    ++steps;
  }
  // When the place lies above the start point, or four steps were not enough, a binary search over
  // kept_ takes over. Example with places 3, 5, 8 and the hint at 8, asking for 5: one step back
  // lands on 5 and returns it.
  if (kept_[at].place < place || steps == kSteps) {
    at = static_cast<size_t>(std::lower_bound(kept_.begin(), kept_.end(), place,
                                              [](const Kept& kept, int32_t wanted) { return kept.place < wanted; }) -
                             kept_.begin());
    if (at == kept_.size()) return nullptr;
  }
  hint_ = at;
  return kept_[at].place == place ? &kept_[at] : nullptr;
}

char LogFileSource::MarkAt(int32_t place) const {
  const Kept* kept = Find(place);
  // A place that was not kept shows a blank mark.
  return kept ? kept->mark : ' ';
}

// Places skipped as unusable, dropped by the limits or refused by the keep rule all count as gaps.
bool LogFileSource::IsGap(int32_t number) { return Find(number) == nullptr; }

void LogFileSource::Fill(char* record, const Kept& kept, const std::string_view (&texts)[6]) {
  // Clears the record through the mark byte, so fields this QSO lacks read as empty.
  std::memset(record, 0, qso_field::kQslMark + 1);
  // The day key goes back into text: 20240503 gives "24/05/03". A minute of 750 later gives
  // "12:30", and -1 leaves the time empty.
  const int32_t yy = kept.day / 10000 % 100, mm = kept.day / 100 % 100, dd = kept.day % 100;
  const char date[8] = {static_cast<char>('0' + yy / 10), static_cast<char>('0' + yy % 10), '/',
                        static_cast<char>('0' + mm / 10), static_cast<char>('0' + mm % 10), '/',
                        static_cast<char>('0' + dd / 10), static_cast<char>('0' + dd % 10)};
  std::memcpy(record + qso_field::kDate, date, sizeof date);
  if (kept.minute >= 0) {
    const int hh = kept.minute / 60, mi = kept.minute % 60;
    const char time[5] = {static_cast<char>('0' + hh / 10), static_cast<char>('0' + hh % 10), ':',
                          static_cast<char>('0' + mi / 10), static_cast<char>('0' + mi % 10)};
    std::memcpy(record + qso_field::kTime, time, sizeof time);
  }
  record[qso_field::kQslMark] = kept.mark;
  const auto put_inline = [record](int field, std::string_view text, size_t limit) {
    if (!text.empty()) std::memcpy(record + field, text.data(), std::min(text.size(), limit));
  };
  put_inline(qso_field::kCall, texts[0], kMaxCall);
  put_inline(qso_field::kQthCode, texts[1], kMaxInline);
  int free_byte = kFirstFreeByte;
  free_byte = PutQsoText(record, qso_field::kFrequency, free_byte, texts[2], kMaxShortText);
  free_byte = PutQsoText(record, qso_field::kMode, free_byte, texts[3], kMaxShortText);
  free_byte = PutQsoText(record, qso_field::kRemarks1, free_byte, texts[4], kMaxCodeText);
  PutQsoText(record, qso_field::kRemarks2, free_byte, texts[5], kMaxCodeText);
  // kLastRead records the file place of this QSO, not its pass step.
  SetQsoNumber(record, qso_field::kLastRead, kept.place);
}

int32_t LogFileSource::KRX_read(char* record, int32_t number, int32_t) {
  const Kept* kept = Find(number);
  // 1 means the place has no kept QSO and the record is left untouched; 0 means it was filled.
  if (!kept) return 1;
  std::string_view texts[6];
  // Splits the stored offset back into the block and the position within it.
  const char* at = arena_[kept->text / kArenaBlock].get() + kept->text % kArenaBlock;
  for (std::string_view& text : texts) {
    text = at;
    at += text.size() + 1;
  }
  Fill(record, *kept, texts);
  current_portable_ = kept->portable;
  return 0;
}

int32_t LogFileSource::KorvaxClose(char* record, int32_t) {
  // Only kOpen is cleared; the kept QSOs stay until the next KorvaxOpen replaces them.
  SetQsoNumber(record, qso_field::kOpen, 0);
  return 0;
}

int32_t LogFileSource::DateComp(const char* a, const char* b) {
  // A null date reads as empty and gets key 0, so two unusable dates compare as equal.
  const int32_t key_a = DateKey(a ? std::string_view(a) : std::string_view());
  const int32_t key_b = DateKey(b ? std::string_view(b) : std::string_view());
  return key_a > key_b ? 1 : key_a < key_b ? -1 : 0;
}

int32_t LogFileSource::FreqPCheck(const char* frequency) {
  // Returns the index in kBands order, or -1 for null text or a frequency outside every band.
  return frequency ? BandOfKhz(Khz(frequency)) : -1;
}

// The argument is not read: 0 when the QSO read last signs with '/', else -1.
int32_t LogFileSource::isPortable(const char*) { return current_portable_ ? 0 : -1; }

int32_t LogFileSource::ChosonCheck(const char* qth_code) {
  if (!qth_code) return 0;
  std::string_view code = Trim(qth_code);
  // Text with a non-digit gives 0, and all-digit text gives its length: "100101" gives 6, "1001"
  // gives 4, and blank text gives 0.
  if (!std::all_of(code.begin(), code.end(), IsDigit)) return 0;
  // A ward's code is its city's four digits and two more.
  return code.size() == 6 ? 6 : static_cast<int32_t>(code.size());
}

int32_t LogFileSource::StrToLong(const char* text) {
  if (!text) return 0;
  while (*text == ' ' || *text == '\t') ++text;
  const bool negative = *text == '-';
  if (negative) ++text;
  int64_t value = 0;
  for (; IsDigit(*text); ++text) {
    value = value * 10 + (*text - '0');
    // Adding digits stops just past INT32_MAX + 1 and the value is clamped. "-2147483648" gives
    // INT32_MIN, "99999999999" gives INT32_MAX, and empty text gives 0.
    if (value > int64_t{INT32_MAX} + 1) break;
  }
  if (negative) value = -value;
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace tally
