// The tally with a log file as its QSO source: the engine's rules as they are, the file
// read once through a LogFileSource that keeps only the texts the tally can match, and
// the report told what the file held and which QSL sources confirmed the targets.
#include <algorithm>
#include <string>

#include "base/cp932.h"
#include "base/sjis_text.h"
#include <memory>
#include "tally/feed_marks.h"
#include "tally/log_file_source.h"
#include "tally/log_skip_reasons.h"
#include "tally/log_tally_texts.h"
#include "tally/tally_engine.h"
#include "tally/tally_rules.h"
#include "tally/split_targets.h"
#include "tally/target_index.h"
#include "targets/comma_text.h"
#include "targets/worked_field.h"

namespace tally {

namespace {

constexpr int kProgressSteps = 1000;
constexpr size_t kSkippedNamed = 5;  // skipped records named in the report; the rest counted

// Passes the dialog's callbacks on; a log file that cannot be read is no reason to offer
// the database file dialog.
class LogCallbacks : public TallyCallbacks {
 public:
  explicit LogCallbacks(TallyCallbacks& outer) : outer_(outer) {}
  void ProcessMessages() override { outer_.ProcessMessages(); }
  bool CancelRequested() override { return outer_.CancelRequested(); }
  void SetProgressMax(int maximum) override { outer_.SetProgressMax(maximum); }
  void SetProgressPosition(int position) override { outer_.SetProgressPosition(position); }
  void ShowProgress(bool visible) override { outer_.ShowProgress(visible); }
  // The start record (Spin1) is the database's: a log file is read from its first record,
  // and Spin1 keeps what it holds.
  // The open and close notices tell the logging program about its database: not sent.

 private:
  TallyCallbacks& outer_;
};

const char* ProblemText(qso_log::LogProblem problem) {
  switch (problem) {
    case qso_log::LogProblem::kCannotOpen:
      return log_texts::kCannotOpen;
    case qso_log::LogProblem::kEmpty:
      return log_texts::kEmpty;
    case qso_log::LogProblem::kBinary:
      return log_texts::kBinary;
    case qso_log::LogProblem::kNotAdif:
      return log_texts::kNotAdif;
    case qso_log::LogProblem::kNoQsos:
      return log_texts::kNoQsos;
    case qso_log::LogProblem::kNone:
    case qso_log::LogProblem::kReadFailed:
    case qso_log::LogProblem::kStopped:
      break;
  }
  return log_texts::kReadFailed;
}

// Cuts both code texts to begin at the first of `keywords`; false when neither holds one.
bool CutToKeywords(LogQsoFacts& facts, const std::vector<std::string>& keywords) {
  bool any = false;
  for (std::string* text : {&facts.codes1, &facts.codes2}) {
    size_t first = std::string::npos;
    for (const std::string& keyword : keywords) {
      // The plain byte search first: most texts hold no keyword at all.
      if (text->find(keyword) != std::string::npos) first = std::min(first, cp932::Find(*text, keyword));
    }
    if (first == std::string::npos) {
      text->clear();
    } else {
      text->erase(0, first);
      any = true;
    }
  }
  return any;
}

// What the first-hit rule reads of texts cut to their keyword: the first text that holds
// it, through the code's comma (a '-' that stands only after the comma kept as one '-',
// since a numbered code needs one somewhere after its keyword).
void KeepFirstCode(LogQsoFacts& facts) {
  std::string& text = facts.codes1.empty() ? facts.codes2 : facts.codes1;
  if (&text == &facts.codes1) facts.codes2.clear();
  const size_t comma = cp932::Find(text, ",");
  if (comma == std::string::npos) return;
  const bool dash_in_code = cp932::Find(std::string_view(text).substr(0, comma), "-") != std::string_view::npos;
  const bool dash_after = !dash_in_code && cp932::Find(text, "-", comma) != std::string::npos;
  text.resize(comma + 1);
  if (dash_after) text += '-';
}

// Whether a code text holds a code that some target holds: the code from each hit of the
// keyword through its comma, the first only unless every code counts.
bool AnyCodeHeld(std::string_view text, std::string_view keyword, bool every_code, TargetIndex& index) {
  for (size_t from = 0; from < text.size();) {
    const size_t hit = cp932::Find(text, keyword, from);
    if (hit == std::string_view::npos) return false;
    const size_t comma = cp932::Find(text, ",", hit);
    if (comma == std::string_view::npos) return false;
    if (!index.CodeLines(text.substr(hit, comma - hit + 1)).empty()) return true;
    if (!every_code) return false;
    from = comma + 1;
  }
  return false;
}

// Which QSOs the tally can match, and the part of their texts it can match in. A list of
// one kind matches through an index of its targets as the tally starts: a QSO whose code
// (or QTH code, for ZA and one-per-city lists) no target holds is not kept. (Only an entry
// that the tally itself appends could make such a QSO match later, and entries hold call
// signs and numbers.) A mixed list runs a pass for each of its keywords: there a QSO is
// kept when its texts hold one of them, or a QTH code for the ZA pass.
LogFileSource::KeepRule KeepRuleFor(const std::vector<std::string>& lines, const TallyOptions& options,
                                    bool every_code) {
  KeywordSlots slots = options.AwdKeywords;
  slots[kKeywordSlots - 1] = kFixedLastSlot;
  const ListKind list = ClassifyList(lines, slots);
  std::vector<std::string> keywords;
  if (list.MixedList) {
    keywords = {kStationPrefix, kHotSpringPrefix};
    for (const std::string& slot : slots) {
      if (slot.find_first_not_of(' ') != std::string::npos) keywords.push_back(slot);
    }
  } else {
    keywords.push_back(options.AwardKeyword.substr(0, kKeywordBytes));
  }
  for (std::string& keyword : keywords) ClassifyKeyword(keyword, options.AwdKeywords);
  if (list.MixedList) {
    return [keywords](LogQsoFacts& facts) { return CutToKeywords(facts, keywords) || !facts.qth.empty(); };
  }

  struct Held {
    explicit Held(const std::vector<std::string>& lines, TargetIndex::Mode mode, const std::string& keyword)
        : targets(lines), index(targets, mode, keyword) {}
    SplitTargets targets;
    TargetIndex index;
  };
  const TargetIndex::Mode mode = list.ZaList ? TargetIndex::Mode::kZa
                                 : list.PerCityList ? TargetIndex::Mode::kPerCity
                                                    : TargetIndex::Mode::kCodeText;
  auto held = std::make_shared<Held>(lines, mode, keywords.front());
  if (mode == TargetIndex::Mode::kCodeText) {
    return [held, keywords, every_code](LogQsoFacts& facts) {
      if (!CutToKeywords(facts, keywords)) return false;
      facts.qth.clear();  // a list of codes never reads it
      if (!every_code) KeepFirstCode(facts);
      const std::string& keyword = keywords.front();
      return AnyCodeHeld(facts.codes1, keyword, every_code, held->index) ||
             AnyCodeHeld(facts.codes2, keyword, every_code, held->index);
    };
  }
  const bool ward_rule_on = (options.AwardOptions & 1) != 0;
  return [held, mode, ward_rule_on](LogQsoFacts& facts) {
    facts.codes1.clear();
    facts.codes2.clear();
    std::string key = "," + std::string(facts.qth.substr(0, facts.qth.find_last_not_of(' ') + 1)) + ",";
    if (key.size() < 6) return false;
    if (mode == TargetIndex::Mode::kZa) return !held->index.ZaLines(key).empty();
    const bool ward_rule = ward_rule_on && facts.qth.size() == 6 &&
                           facts.qth.find_first_not_of("0123456789") == std::string::npos &&
                           !facts.qth.starts_with("1001");
    return !held->index.CityLines(key, ward_rule).empty();
  };
}

ConfirmedBy CountConfirmedBy(const std::vector<std::string>& lines, std::string_view confirmed_open,
                             const LogFileSource& source) {
  ConfirmedBy by;
  if (confirmed_open.empty()) return by;
  std::vector<std::string> fields;
  for (size_t i = 1; i < lines.size(); ++i) {
    targets::SplitCommaText(lines[i], fields, targets::kWorkedField + 1);
    if (fields.size() <= targets::kWorkedField) continue;
    const std::string_view field = fields[targets::kWorkedField];
    bool paper = false, lotw = false, eqsl = false;
    // A paper QSL is the best there is: the search ends at the first.
    for (size_t at = cp932::Find(field, confirmed_open); at != std::string_view::npos && !paper;
         at = cp932::Find(field, confirmed_open, at + 1)) {
      int64_t place = 0;
      for (size_t d = at + confirmed_open.size(); d < field.size() && field[d] >= '0' && field[d] <= '9'; ++d) {
        place = std::min<int64_t>(place * 10 + (field[d] - '0'), INT32_MAX);
      }
      const char mark = source.MarkAt(static_cast<int32_t>(place));
      paper = paper || mark == 'Y' || mark == 'V';
      lotw = lotw || mark == kLotwMark;
      eqsl = eqsl || mark == kEqslMark;
    }
    if (paper) {
      ++by.paper;
    } else if (lotw) {
      ++by.lotw;
    } else if (eqsl) {
      ++by.eqsl;
    }
  }
  return by;
}

LogSummary SummaryOf(const qso_log::LogReadResult& read) {
  LogSummary summary;
  summary.problem = read.problem;
  summary.qsos = read.qsos;
  summary.encoding_name = qso_log::EncodingName(read.encoding);
  summary.adx = read.format == qso_log::LogFormat::kAdx;
  for (const qso_log::SkippedRecord& skipped : read.skipped) summary.skipped.push_back({skipped.line, skipped.reason});
  summary.skipped_beyond = read.skipped_beyond;
  return summary;
}

std::string SkippedText(const LogSummary& summary) {
  std::string text = "\r\r";
  const std::int64_t total = static_cast<std::int64_t>(summary.skipped.size()) + summary.skipped_beyond;
  text += log_texts::kSkipped + std::to_string(total) + log_texts::kCount;
  for (size_t i = 0; i < summary.skipped.size() && i < kSkippedNamed; ++i) {
    text += "\r  " + std::to_string(summary.skipped[i].line) + log_texts::kLine +
            JapaneseSkipReason(summary.skipped[i].reason);
  }
  if (total > static_cast<std::int64_t>(kSkippedNamed)) {
    text += "\r  ";
    text += log_texts::kMore + std::to_string(total - static_cast<std::int64_t>(kSkippedNamed)) + log_texts::kCount;
  }
  return text;
}

// The options of a tally over ADIF records: COMMENT stands where Remarks1 stands, NOTES
// where Remarks2; named fields' codes in the first. Records are read from the first.
TallyOptions AdifRecordOptions(const TallyOptions& options) {
  TallyOptions log_options = options;
  log_options.every_code = !options.code_rules.FieldNames().empty();
  log_options.remarks = log_options.every_code ? RemarksChoice::kRemarks1Only : RemarksChoice::kRemarks1First;
  log_options.start_record = 1;
  return log_options;
}

PassLimits LimitsFor(const std::vector<std::string>& lines, const TallyOptions& options) {
  PassLimits limits;
  limits.start_date = sjis::FirstChars(options.start_date, kStartDateBytes);
  KeywordSlots slots = options.AwdKeywords;
  slots[kKeywordSlots - 1] = kFixedLastSlot;
  limits.per_city = ClassifyList(lines, slots).PerCityList;
  return limits;
}

}  // namespace

TallyResult RunFeedTally(std::vector<std::string>& lines, std::vector<FeedRecord> records, const TallyOptions& options) {
  const TallyOptions log_options = AdifRecordOptions(options);
  LogFileSource source(std::move(records), options.code_rules, KeepRuleFor(lines, options, log_options.every_code),
                       LimitsFor(lines, options));
  TallyCallbacks quiet;
  return RunTally(lines, source, log_options, quiet);
}

TallyResult RunLogTally(std::vector<std::string>& lines, const TallyOptions& options, TallyCallbacks& callbacks) {
  const TallyOptions log_options = AdifRecordOptions(options);

  bool stopped = false;
  int position = -1;
  auto progress = [&](std::uintmax_t done, std::uintmax_t total) {
    if (position < 0) {
      callbacks.SetProgressMax(kProgressSteps);
      callbacks.ShowProgress(true);
    }
    const int now = total == 0 ? kProgressSteps : static_cast<int>(std::min<std::uintmax_t>(done, total) * kProgressSteps / total);
    if (now != position) callbacks.SetProgressPosition(position = now);
    callbacks.ProcessMessages();
    stopped = stopped || callbacks.CancelRequested();
    return !stopped;
  };
  LogFileSource source(options.log_path, options.log_encoding, options.code_rules,
                       KeepRuleFor(lines, options, log_options.every_code), progress, LimitsFor(lines, options));
  LogCallbacks log_callbacks(callbacks);
  TallyResult result = RunTally(lines, source, log_options, log_callbacks);
  if (position >= 0 && result.end == TallyEnd::kNoDatabase) callbacks.ShowProgress(false);
  result.log = SummaryOf(source.Result());
  if (result.end == TallyEnd::kNoDatabase) {
    result.open_error = 0;
    if (stopped) {
      result.end = TallyEnd::kAborted;
      return result;
    }
    result.end = TallyEnd::kLogUnusable;
    result.report = log_texts::kCannotTallyBefore + options.log_path + log_texts::kCannotTallyAfter + "\r\r" +
                    ProblemText(source.Result().problem);
    // A file of records that could not be used says which and why.
    if (!result.log->skipped.empty()) result.report += SkippedText(*result.log);
    return result;
  }
  if (!result.counted) return result;
  const BracketPair confirmed = ParseBrackets(options.CfmChars);
  result.confirmed_by = CountConfirmedBy(lines, confirmed.open, source);
  const ConfirmedBy& by = result.confirmed_by;
  if (result.confirmed > 0) {
    result.report += "\r\r";
    result.report += log_texts::kConfirmedBy + std::to_string(by.paper) + " / LoTW " + std::to_string(by.lotw) +
                     " / eQSL " + std::to_string(by.eqsl);
  }
  if (!result.log->skipped.empty()) result.report += SkippedText(*result.log);
  return result;
}

}  // namespace tally
