/*
 * Runs one award tally. It reads QSO records from a QsoSource newest first and appends worked or
 * confirmed entries to the award list lines. TallyRun holds all state of one run. Run parses the
 * bracket styles, classifies the list, opens the database and runs one pass per keyword; Finish
 * then removes duplicates, writes the lines back, builds the table and counts. Each pass picks a
 * TargetIndex mode and sends every record inside the date range through QsoFilter, then through
 * the ZA, per-city or Remarks matcher. The destructor cleans up after whatever the run opened,
 * however it ends.
 */
#include "tally/tally_engine.h"

#include <algorithm>
#include <optional>

#include "base/cp932.h"
#include "base/sjis_text.h"
#include "base/string_utils.h"
#include "tally/qso_record.h"
#include "tally/split_targets.h"
#include "tally/tally_report.h"
#include "tally/tally_support.h"
#include "tally/target_index.h"

namespace tally {

namespace {

constexpr int32_t kShareMode = 1;
constexpr int32_t kOpenMode = 1;
constexpr int32_t kReadMode = 3;
constexpr int32_t kCloseMode = 1;
constexpr int kMessageEvery = 10;
// Ten records older than the start date end a pass. The count is not reset when a newer record
// comes in between.
constexpr int kOlderRecordsEndPass = 10;
constexpr int kOldCityQsosEndPass = 10;
constexpr int kHighestNumberedCode = 47;
constexpr int kLowestHotSpringCode = -50000;
// Compared with year*100+month, so 201409 admits year 2014, month 9 and later.
constexpr int64_t kZaFirstMonth = 201409;
constexpr int64_t kPerCityFirstYear = 2015;
// With the two commas around it, a key of 6 characters means a QTH code of at least 4 characters.
constexpr size_t kMinKeyChars = 6;
constexpr char kZaKeyword[] = "ZA-";
constexpr char kWardOfFirstCity[] = "1001";

bool IsBlank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

// yy from 51 to 99 falls in the 1900s and the rest in the 2000s: 14 gives 2014, 98 gives 1998.
int64_t YearOf(int32_t yy) { return yy >= 51 ? int64_t{yy} + 1900 : int64_t{yy} + 2000; }

// One tally from start to clean-up. The destructor is the clean-up that runs on every
// way out: close the database while it is open, hide the progress bar, and send the
// close notice when the open notice went out.
class TallyRun {
 public:
  TallyRun(std::vector<std::string>& lines, QsoSource& source, const TallyOptions& options,
           TallyCallbacks& callbacks)
      : lines_(lines), source_(source), options_(options), callbacks_(callbacks),
        cancelled_(callbacks), progress_(callbacks), calls_(source), filter_(options) {}

  ~TallyRun() {
    try {
      // This runs only when Finish did not reach its own WriteBack, so an aborted run still stores
      // the entries it appended.
      if (targets_ && !written_back_) targets_->WriteBack(lines_);
    } catch (...) {
      // Out of memory while storing the lines: they keep what they had before the tally.
    }
    CallQuietly([&] {
      // Before a successful open, kOpen stays 0 from the zero-filled buffer, so no close is sent.
      if (record_.IsOpen()) source_.KorvaxClose(record_.data(), kCloseMode);
    });
    CallQuietly([&] { progress_.Show(false); });
    if (open_notice_sent_ && !close_notice_sent_) CallQuietly([&] { callbacks_.SendCloseNotice(); });
  }

  TallyRun(const TallyRun&) = delete;
  TallyRun& operator=(const TallyRun&) = delete;

  TallyResult Run();

 private:
  // Each clean-up step gets its own try, so one step that throws does not skip the rest, and no
  // exception leaves the destructor.
  template <class Call>
  static void CallQuietly(Call call) {
    try {
      call();
    } catch (...) {
      // The clean-up goes on; the exception that ended the tally is the one that counts.
    }
  }

  bool OpenDatabase();
  bool TallyPass(std::string keyword);
  // False when the pass ends with this record.
  bool ExamineRecord(TargetIndex& index, int& old_city_qsos);
  void MatchRemarks(TargetIndex& index);
  void MatchEveryCode(TargetIndex& index);
  void TallyZa(TargetIndex& index);
  bool TallyPerCity(TargetIndex& index);
  void AppendToLines(TargetIndex& index, const std::vector<size_t>& lines, bool stop_on_cancel);
  std::string_view QthKey();
  void Finish();

  std::vector<std::string>& lines_;
  QsoSource& source_;
  const TallyOptions& options_;
  TallyCallbacks& callbacks_;
  StickyCancel cancelled_;
  Progress progress_;
  TextCalls calls_;
  QsoRecord record_;
  TallyResult result_;
  std::optional<SplitTargets> targets_;
  bool written_back_ = false;
  bool open_notice_sent_ = false;
  bool close_notice_sent_ = false;

  // Settings of this tally.
  EntryStyle style_;
  std::string start_date_;
  int32_t start_record_ = 1;
  QsoFilter filter_;
  bool excel_table_ = false;

  // The pass running.
  std::string keyword_;
  int kind_ = kKindNumbered;
  std::string key_;  // ",QTH," of the record being examined
  std::vector<size_t> code_lines_;
};

TallyResult TallyRun::Run() {
  result_.AwardKeyword = options_.AwardKeyword;
  style_.worked = ParseBrackets(options_.WkdChars);
  style_.confirmed = ParseBrackets(options_.CfmChars);
  // An unusable bracket style returns before any library call or open notice, so the destructor
  // sends no close notice.
  if (!style_.worked.IsUsable() || !style_.confirmed.IsUsable()) {
    std::string keyword = options_.AwardKeyword;
    result_.TargetKind = ClassifyKeyword(keyword, options_.AwdKeywords);
    result_.end = TallyEnd::kUnusableBrackets;
    return result_;
  }

  KeywordSlots slots = options_.AwdKeywords;
  // The last slot is always replaced with kFixedLastSlot, whatever the options hold.
  slots[kKeywordSlots - 1] = kFixedLastSlot;
  result_.list = ClassifyList(lines_, slots);
  excel_table_ = options_.ExcelTable && result_.list.ExcelTableAllowed();
  start_date_ = sjis::FirstChars(options_.start_date, kStartDateBytes);
  start_record_ = options_.start_record;
  if (start_record_ < 1) {
    start_record_ = 1;
    callbacks_.StartRecordReset();
  }
  source_.SetDbsShare(kShareMode);
  style_.GiveUpMarks = MakeGiveUpMarks(options_.GiveUpMarks);
  // The flag is set before the send, so the destructor still sends the close notice if
  // SendOpenNotice throws.
  open_notice_sent_ = true;
  callbacks_.SendOpenNotice();
  keyword_ = options_.AwardKeyword.substr(0, kKeywordBytes);
  result_.AwardKeyword = keyword_;
  {
    // ClassifyKeyword gets a copy, so whatever it does to its argument leaves keyword_ as it was
    // cut.
    std::string keyword = keyword_;
    result_.TargetKind = ClassifyKeyword(keyword, slots);
  }
  if (!OpenDatabase()) {
    result_.end = TallyEnd::kNoDatabase;
    return result_;
  }
  // The targets exist only after a successful open; the destructor's WriteBack depends on this.
  targets_.emplace(lines_);

  std::vector<std::string> pass_keywords;
  if (!result_.list.MixedList) {
    pass_keywords.push_back(keyword_);
  } else {
    // A mixed list runs the station pass, then the hot-spring pass, then one pass for each
    // non-blank slot, in that order.
    pass_keywords.push_back(kStationPrefix);
    pass_keywords.push_back(kHotSpringPrefix);
    for (const std::string& slot : slots) {
      if (!IsBlank(slot)) pass_keywords.push_back(slot);
    }
  }
  for (const std::string& keyword : pass_keywords) {
    // The first aborted pass skips the remaining passes and Finish; the destructor still writes
    // back what was found.
    if (!TallyPass(keyword)) {
      result_.end = TallyEnd::kAborted;
      return result_;
    }
  }
  Finish();
  return result_;
}

bool TallyRun::OpenDatabase() {
  std::string path = options_.database_path;
  // Each path that ChooseDatabase returns is tried in turn. open_error keeps the last failure
  // code, and nullopt gives up.
  while ((result_.open_error = source_.KorvaxOpen(0, record_.data(), path.c_str(), kOpenMode)) != 0) {
    std::optional<std::string> chosen = callbacks_.ChooseDatabase(path);
    if (!chosen) return false;
    path = std::move(*chosen);
  }
  return true;
}

// False when the tally was aborted.
bool TallyRun::TallyPass(std::string keyword) {
  // Classified against the slots in options_, not the copy with the fixed last slot.
  kind_ = ClassifyKeyword(keyword, options_.AwdKeywords);
  keyword_ = keyword;
  result_.AwardKeyword = keyword_;
  result_.TargetKind = kind_;

  const int32_t newest = record_.Number(qso_field::kNewest);
  // A start at or above the newest record is reset for this pass and for every later pass.
  if (start_record_ >= newest) {
    start_record_ = 1;
    callbacks_.StartRecordReset();
  }
  // The maximum is one tenth of the record span and at least 1: newest 1000 with start 1 gives
  // 999/10 = 99.
  const int maximum =
      static_cast<int>(std::max<int64_t>(1, (int64_t{newest} - start_record_) / 10));
  progress_.SetMax(maximum);
  progress_.Reset();
  progress_.Show(true);

  const ListKind& list = result_.list;
  TargetIndex::Mode mode = TargetIndex::Mode::kCodeText;
  if (list.ZaList || (!list.PerCityList && list.MixedList && keyword_ == kZaKeyword)) {
    mode = TargetIndex::Mode::kZa;
  } else if (list.PerCityList) {
    mode = TargetIndex::Mode::kPerCity;
  }
  TargetIndex index(*targets_, mode, keyword_);

  int older = 0;
  int met = 0;
  int old_city_qsos = 0;
  // Records newest first, down to the start record. The start record itself counts:
  // with the default start of 1 the oldest QSO would otherwise never be tallied.
  for (int32_t step = newest; step >= start_record_; --step) {
    const int32_t number = source_.PassNumber(step);
    // A gap number is stepped over without a read and without counting toward progress.
    if (source_.IsGap(number)) continue;
    // A failed read ends this pass only; the tally goes on with the next keyword.
    if (source_.KRX_read(record_.data(), number, kReadMode) != 0) break;
    if (cancelled_()) return false;
    // A positive result means the start date is later, so the record is older than the range;
    // progress jumps near its end.
    if (calls_.DateComp(start_date_, record_.Text(qso_field::kDate)) > 0) {
      progress_.SetPosition(maximum - 1);
      if (++older >= kOlderRecordsEndPass) break;
      continue;
    }
    ++met;
    // Position met/10 matches the maximum set in tenths above.
    progress_.SetPosition(met / 10);
    if (met % kMessageEvery == 0) callbacks_.ProcessMessages();
    if (!ExamineRecord(index, old_city_qsos)) break;
  }
  return true;
}

// Filters and dispatch for one record inside the date range.
bool TallyRun::ExamineRecord(TargetIndex& index, int& old_city_qsos) {
  // A record the filter rejects still returns true, so the pass goes on.
  if (!filter_.Passes(record_, source_, calls_)) return true;
  const ListKind& list = result_.list;
  if (list.ZaList) {
    TallyZa(index);
  } else if (list.PerCityList) {
    // The eleventh QSO before 2015 ends the pass.
    if (!TallyPerCity(index) && ++old_city_qsos > kOldCityQsosEndPass) return false;
  } else if (list.MixedList && keyword_ == kZaKeyword) {
    TallyZa(index);
  } else {
    MatchRemarks(index);
  }
  return true;
}

void TallyRun::MatchRemarks(TargetIndex& index) {
  if (options_.every_code) {
    MatchEveryCode(index);
    return;
  }
  std::string_view text;
  size_t hit = std::string_view::npos;
  // Because of the short-circuit below, the second field is searched only when the first misses.
  // text and hit then belong to the matching field, or hold npos from the last field tried.
  const auto search = [&](int field) {
    text = record_.Text(field);
    hit = cp932::Find(text, keyword_);
    return hit != std::string_view::npos;
  };
  switch (options_.remarks) {
    case RemarksChoice::kRemarks1Only:
      search(qso_field::kRemarks1);
      break;
    case RemarksChoice::kRemarks2Only:
      search(qso_field::kRemarks2);
      break;
    case RemarksChoice::kRemarks1First:
      search(qso_field::kRemarks1) || search(qso_field::kRemarks2);
      break;
    case RemarksChoice::kRemarks2First:
      search(qso_field::kRemarks2) || search(qso_field::kRemarks1);
      break;
  }
  if (hit == std::string_view::npos) return;
  // StrToLong reads from two bytes past the hit, taking a leading "-" and digits; std::min keeps
  // substr from throwing when the hit is near the end.
  const int32_t n = calls_.StrToLong(text.substr(std::min(hit + 2, text.size())));
  if (kind_ == kKindNumbered) {
    // A numbered code must be 1 to 47 and have a "-" at or after the hit.
    if (n < 1 || n > kHighestNumberedCode || cp932::Find(text, "-", hit) == std::string_view::npos) return;
  } else if (kind_ == kKindHotSpring) {
    // A hot-spring value must be between -50000 and -1.
    if (n < kLowestHotSpringCode || n > -1) return;
  }
  // The code text runs from the hit through the first comma after it.
  const size_t comma = cp932::Find(text, ",", hit);
  if (comma == std::string_view::npos) return;
  AppendToLines(index, index.CodeLines(text.substr(hit, comma - hit + 1)), false);
}

// Each code of the list that holds the keyword, from the keyword through its comma; a
// target that several codes name gets one entry.
void TallyRun::MatchEveryCode(TargetIndex& index) {
  const std::string_view text = record_.Text(qso_field::kRemarks1);
  // A member vector is reused from record to record, so its storage is kept.
  code_lines_.clear();
  for (size_t from = 0; from < text.size();) {
    const size_t hit = cp932::Find(text, keyword_, from);
    if (hit == std::string_view::npos) break;
    const size_t comma = cp932::Find(text, ",", hit);
    if (comma == std::string_view::npos) break;
    const std::vector<size_t>& lines = index.CodeLines(text.substr(hit, comma - hit + 1));
    code_lines_.insert(code_lines_.end(), lines.begin(), lines.end());
    // The search resumes after the comma, so each code in the text is looked up once.
    from = comma + 1;
  }
  // Sorting and then unique merges lines that several codes name, as the comment above requires.
  std::sort(code_lines_.begin(), code_lines_.end());
  code_lines_.erase(std::unique(code_lines_.begin(), code_lines_.end()), code_lines_.end());
  AppendToLines(index, code_lines_, false);
}

// ",QTH," of the record, or an empty view when it is shorter than 6 characters.
std::string_view TallyRun::QthKey() {
  key_ = ",";
  // Trailing blanks are removed before counting. CharCount counts characters, so a double-byte
  // character counts once.
  key_ += TrimRightBlanks(record_.Text(qso_field::kQthCode));
  key_ += ",";
  if (sjis::CharCount(key_) < kMinKeyChars) return {};
  // The view points into key_ and stays valid until the next QthKey call.
  return key_;
}

void TallyRun::TallyZa(TargetIndex& index) {
  const std::string_view date = record_.Text(qso_field::kDate);
  // For "14/09/01", StrToLong gives 14, so the year is 2014; the substring from byte 3, "09/01",
  // gives month 9, and 201409 passes.
  const int64_t year = YearOf(calls_.StrToLong(date));
  const int32_t month = calls_.StrToLong(date.substr(std::min<size_t>(3, date.size())));
  if (year * 100 + month < kZaFirstMonth) return;
  const std::string_view key = QthKey();
  if (key.empty()) return;
  // With NoDuplicates set, club and special calls are left out of ZA tallies.
  if (options_.NoDuplicates && IsClubOrSpecialCall(record_.Text(qso_field::kCall))) return;
  AppendToLines(index, index.ZaLines(key), true);
}

// False for a QSO before 2015.
bool TallyRun::TallyPerCity(TargetIndex& index) {
  if (YearOf(calls_.StrToLong(record_.Text(qso_field::kDate))) < kPerCityFirstYear) return false;
  const std::string_view key = QthKey();
  // A short QTH code gives no entry but still returns true, so it does not count toward ending the
  // pass.
  if (key.empty()) return true;
  const std::string_view code = record_.Text(qso_field::kQthCode);
  // The ward rule needs bit 0 of AwardOptions, a code that ChosonCheck classes as 6, and a code
  // that does not start with "1001".
  const bool ward_rule = (options_.AwardOptions & 1) != 0 && calls_.ChosonCheck(code) == 6 &&
                         !code.starts_with(kWardOfFirstCity);
  AppendToLines(index, index.CityLines(key, ward_rule), true);
  return true;
}

void TallyRun::AppendToLines(TargetIndex& index, const std::vector<size_t>& lines,
                             bool stop_on_cancel) {
  if (lines.empty()) return;
  const std::string_view call = record_.Text(qso_field::kCall);
  const std::string_view mark = record_.Text(qso_field::kQslMark);
  // The first character of the QSL mark, or NUL when the field is empty.
  const char qsl_mark = mark.empty() ? '\0' : mark.front();
  // kLastRead serves as the record number written into each entry.
  const int32_t number = record_.Number(qso_field::kLastRead);
  for (size_t i : lines) {
    if (stop_on_cancel && cancelled_()) return;
    index.AppendEntry(i, call, qsl_mark, number, style_);
  }
}

void TallyRun::Finish() {
  // Duplicates are removed from the targets before WriteBack, so the lines only receive what is
  // left.
  if (options_.NoDuplicates) RemoveDuplicates(*targets_, cancelled_, progress_, callbacks_);
  targets_->WriteBack(lines_);
  // This stops the destructor from writing back a second time.
  written_back_ = true;

  bool table_made = false;
  if (result_.list.ZaList || excel_table_) {
    // A table is made only for a ZA list or an allowed Excel table; nullopt means none, and the
    // report is told so.
    result_.clipboard = CopyQsoTable(lines_, source_, record_, style_, excel_table_, progress_);
    table_made = result_.clipboard.has_value();
  }
  const WorkedCounts counts = CountWorked(lines_, style_.confirmed.open);
  result_.counted = true;
  result_.worked = counts.worked;
  result_.confirmed = counts.confirmed;
  result_.report = ReportText(counts.worked, counts.confirmed, options_.AwardName, table_made);
  const bool cancelled = cancelled_();
  // Counts are reported even when the user cancels during Finish, but saving is offered only with
  // at least one worked entry and no cancel.
  result_.enable_save = counts.worked >= 1 && !cancelled;
  result_.show_report = !cancelled;
  result_.end = cancelled ? TallyEnd::kAborted : TallyEnd::kDone;

  source_.KorvaxClose(record_.data(), kCloseMode);
  // The flag is set before the send, so the destructor does not send the notice again if the
  // callback throws.
  close_notice_sent_ = true;
  callbacks_.SendCloseNotice();
}

}  // namespace

TallyResult RunTally(std::vector<std::string>& lines, QsoSource& source, const TallyOptions& options,
                     TallyCallbacks& callbacks) {
  TallyRun run(lines, source, options, callbacks);
  return run.Run();
}

}  // namespace tally
