/*
 * Turns the tool's arguments into a CommandLine, and then, with the settings file and the prepared
 * list, into the tally's options. ParseCommandLine walks the arguments once. Each option's value
 * is checked by a small helper in the anonymous namespace, which returns nothing for a bad value.
 * Arguments that are not options become the list file and an optional database or log file.
 * MakeOptions takes a parsed CommandLine, loads the settings file's tally settings and award code
 * rules, and lays each given command-line value over them. It also builds the award from the list
 * and its keyword line.
 */
#include "tally_cli_options.h"

#include <charconv>

#include "base/sjis_text.h"
#include "settings/settings_store.h"
#include "tally/tally_rules.h"
#include "tally/tally_settings.h"
#include "targets/comma_text.h"

namespace tally_cli {

// The option names shown here must match the strings that ParseCommandLine compares, such as
// --from-date and --keyword-row.
const char kUsage[] =
    "usage: sorvano-tally [options] LIST.scsv [DATABASE.mst | LOG.adi | LOG.adx]\n"
    "\n"
    "Tallies the QSO database or an ADIF/ADX log file into the list's worked field and\n"
    "prints the report. The list file is changed only with --write.\n"
    "\n"
    "  --settings FILE.ini   tally settings (section Set), the QSO source (LogSource,\n"
    "                        else Main/QSO) and the award's code rules (AwardCode)\n"
    "  --mode TEXT           modes to count, e.g. \"CW SSB\" (default: all)\n"
    "  --bands LIST          1.9,3.5,7,10,14,18,21,24,28,50,144,430,1200,2400,5600 or all\n"
    "  --from-record N       the oldest record number of a database to count\n"
    "  --from-date YY/MM/DD  the oldest date to count\n"
    "  --wkd XY --cfm XY     brackets of worked and confirmed entries\n"
    "  --give-up MARKS       QSL marks that count as not received\n"
    "  --remarks 1|2|12|21   Remarks1 only, Remarks2 only, 1 then 2, 2 then 1\n"
    "  --portable both|portable|fixed\n"
    "  --no-duplicates       count each station for one target only\n"
    "  --excel               print the QSO table with a time column\n"
    "  --keyword-row N       the list line whose first bytes name the award (default 1)\n"
    "  --encoding NAME       the log file's encoding: shift-jis (sjis, cp932), utf-8\n"
    "                        or latin-1 (default: told from its bytes)\n"
    "  --utf8                the same as --encoding utf-8\n"
    "  --code-field NAMES    log fields that hold the award's codes, e.g. POTA_REF or\n"
    "                        \"SIG_INFO,COMMENT\" (default: COMMENT, then NOTES)\n"
    "  --sig NAME            the SIG that SIG_INFO must go with (reads SIG_INFO when\n"
    "                        no --code-field is given)\n"
    "  --confirm paper|lotw|any  which QSLs of a log file confirm (default: any)\n"
    "  --write               write the updated list back to LIST.scsv\n"
    "  --xlsx FILE.xlsx      write the tallied list as the program's export workbook\n"
    "                        (every target, with its first QSO's columns)\n"
    "  --help                this text\n"
    "\n"
    "Exit codes: 0 done, 1 usage, 2 list unreadable, 3 database or log file unreadable\n"
    "(also an empty log, a header only, a binary file or one that is not ADIF),\n"
    "4 list not written, 5 settings file unreadable, 6 workbook not written,\n"
    "7 list read only in part (not written).\n";

namespace {

// Accepts only a string that is wholly a decimal int32_t. Leftover characters, an empty string or
// an out-of-range value give nothing, so "12x" and "" are rejected, while "-5" parses to -5.
std::optional<int32_t> Number(const std::string& text) {
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Sets bit i for each name equal to kBandBoxes[i].name. If "7" were box 2 and "14" box 4, then
// "7,14" would give the mask 0b10100.
std::optional<uint32_t> Bands(const std::string& text) {
  uint32_t mask = 0;
  for (const std::string& name : targets::SplitCommaText(text)) {
    bool known = false;
    // The loop does not stop at the first match, so a name shared by several boxes sets every
    // matching bit.
    for (size_t band = 0; band < tally::kBandBoxes.size(); ++band) {
      if (name == tally::kBandBoxes[band].name) {
        mask |= 1u << band;
        known = true;
      }
    }
    // One unknown name rejects the whole list rather than being skipped.
    if (!known) return std::nullopt;
  }
  // A split that yields no names leaves the mask at zero, and that counts as a bad value.
  return mask == 0 ? std::nullopt : std::optional<uint32_t>(mask);
}

std::optional<tally::RemarksChoice> Remarks(const std::string& text) {
  if (text == "1") return tally::RemarksChoice::kRemarks1Only;
  if (text == "2") return tally::RemarksChoice::kRemarks2Only;
  if (text == "12") return tally::RemarksChoice::kRemarks1First;
  if (text == "21") return tally::RemarksChoice::kRemarks2First;
  return std::nullopt;
}

// The starting kShiftJis only fills the out-parameter. When ParseEncodingName fails the result is
// nothing, so that starting value never escapes.
std::optional<qso_log::LogEncoding> Encoding(const std::string& text) {
  qso_log::LogEncoding encoding = qso_log::LogEncoding::kShiftJis;
  return qso_log::ParseEncodingName(text, encoding) ? std::optional<qso_log::LogEncoding>(encoding) : std::nullopt;
}

// Only these exact lower-case words are accepted; "LoTW" or "Any" is a bad option.
std::optional<tally::ConfirmRule> Confirm(const std::string& text) {
  if (text == "paper") return tally::ConfirmRule::kPaperOnly;
  if (text == "lotw") return tally::ConfirmRule::kPaperAndLotw;
  if (text == "any") return tally::ConfirmRule::kAny;
  return std::nullopt;
}

std::optional<tally::PortableChoice> Portable(const std::string& text) {
  if (text == "both") return tally::PortableChoice::kBoth;
  if (text == "portable") return tally::PortableChoice::kPortableOnly;
  if (text == "fixed") return tally::PortableChoice::kFixedOnly;
  return std::nullopt;
}

// Brackets and dates are held to the rules that the dialog and the settings file follow.
std::optional<std::string> Brackets(const std::string& text) {
  // Stores the pair as BracketText normalised it, not the raw argument, and only if ParseBrackets
  // finds that pair usable.
  const std::string pair = tally::BracketText(text);
  return tally::ParseBrackets(pair).IsUsable() ? std::optional<std::string>(pair) : std::nullopt;
}

// The date text is kept unchanged once IsStartDate accepts it.
std::optional<std::string> StartDate(const std::string& text) {
  return tally::IsStartDate(text) ? std::optional<std::string>(text) : std::nullopt;
}

}  // namespace

// Options may come in any order and between the files. Repeating an option overwrites the earlier
// value.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
  CommandLine command;
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Checked only for options that take a value. value() advances i, so the consumed value is
    // never seen again as a file or an option.
    const bool has_value = i + 1 < args.size();
    auto value = [&]() -> const std::string& { return args[++i]; };
    bool ok = true;
    if (arg == "--help" || arg == "-h") {
      command.help = true;
    } else if (arg == "--write") {
      command.write = true;
    } else if (arg == "--no-duplicates") {
      command.no_duplicates = true;
    } else if (arg == "--excel") {
      command.excel = true;
    } else if (arg == "--utf8") {
      command.encoding = qso_log::LogEncoding::kUtf8;
    } else if (!arg.starts_with("--")) {
      files.push_back(arg);
    } else if (!has_value) {
      ok = false;
    } else if (arg == "--encoding") {
      const std::string name = value();
      // Unlike the other options, a bad encoding gets its own message listing the accepted names.
      if (!(command.encoding = Encoding(name))) {
        error = "unknown encoding for --encoding: " + name + " (shift-jis, utf-8 or latin-1)";
        return std::nullopt;
      }
    } else if (arg == "--code-field") {
      command.code_fields = value();
    } else if (arg == "--sig") {
      command.sig = value();
    } else if (arg == "--confirm") {
      // The helper's result is stored even when empty. A failure returns at once, so an empty
      // optional never reaches the caller.
      ok = (command.confirm = Confirm(value())).has_value();
    } else if (arg == "--xlsx") {
      command.xlsx_file = value();
    } else if (arg == "--settings") {
      command.settings_file = value();
    } else if (arg == "--mode") {
      command.mode = value();
    } else if (arg == "--wkd") {
      ok = (command.wkd = Brackets(value())).has_value();
    } else if (arg == "--cfm") {
      ok = (command.cfm = Brackets(value())).has_value();
    } else if (arg == "--from-date") {
      ok = (command.from_date = StartDate(value())).has_value();
    } else if (arg == "--give-up") {
      command.give_up = value();
    } else if (arg == "--bands") {
      ok = (command.bands = Bands(value())).has_value();
    } else if (arg == "--from-record") {
      ok = (command.from_record = Number(value())).has_value();
    } else if (arg == "--remarks") {
      ok = (command.remarks = Remarks(value())).has_value();
    } else if (arg == "--portable") {
      ok = (command.portable = Portable(value())).has_value();
    } else if (arg == "--keyword-row") {
      const std::optional<int32_t> row = Number(value());
      // A row must be at least 1, so "0" and "-3" are rejected, as is a non-number.
      ok = row && *row >= 1;
      if (ok) command.keyword_row = *row;
    } else {
      // An unknown "--" option that has a following argument lands here.
      ok = false;
    }
    if (!ok) {
      error = "bad option: " + arg;
      return std::nullopt;
    }
  }
  // With --help the file count is not checked, so "--help" alone succeeds with list_file empty.
  if (command.help) return command;
  // Needs the list, optionally followed by the database or log; no files or three files is an
  // error.
  if (files.empty() || files.size() > 2) {
    error = "give the list file and, unless the settings name it, the QSO database or log file";
    return std::nullopt;
  }
  command.list_file = files[0];
  if (files.size() == 2) command.database = files[1];
  return command;
}

tally::TallyOptions MakeOptions(const CommandLine& command, const TKrxIni& settings,
                                const targets::PreparedList& list,
                                const std::vector<std::string>& lines,
                                const std::function<bool(const std::string&)>& is_log_file) {
  // Settings from the file come first, and each command-line value present replaces its
  // counterpart, so the command line always wins.
  tally::TallySettings tally_settings = tally::LoadTallySettings(settings);
  if (command.mode) tally_settings.ModeFilter = tally::ModeFilterOf(*command.mode);
  if (command.bands) tally_settings.SetBandBoxes(*command.bands);
  if (command.from_record) tally_settings.start_record = *command.from_record;
  if (command.wkd) tally_settings.WkdChars = *command.wkd;
  if (command.cfm) tally_settings.CfmChars = *command.cfm;
  if (command.give_up) tally_settings.GiveUpMarks = std::string(sjis::TrimBlanks(*command.give_up));
  if (command.remarks) tally_settings.SetRemarks(*command.remarks);
  if (command.portable) tally_settings.SetPortable(*command.portable);
  if (command.no_duplicates) tally_settings.no_duplicates = true;
  if (command.excel) tally_settings.excel_table = true;
  // A second file replaces the settings' source. is_log_file chooses the kind, and the path is
  // stored either way.
  if (!command.database.empty()) {
    tally_settings.source.kind =
        is_log_file(command.database) ? tally::QsoSourceKind::kLogFile : tally::QsoSourceKind::kDatabase;
    tally_settings.source.log_file = command.database;
    // The encoding kept in the settings is that of the settings' own log file.
    tally_settings.source.encoding.clear();
  }

  tally::AwardCodeRules& rules = tally_settings.code_rules;
  // Replaces whatever code_rules held with the rules loaded for this list's award name. The
  // command-line overrides below therefore apply to those rules.
  rules = tally::LoadAwardCodeRules(settings, list.AwardName);
  if (command.code_fields) rules.fields = *command.code_fields;
  if (command.sig) {
    rules.sig = *command.sig;
    // A SIG alone names where the codes are: SIG_INFO.
    if (!command.code_fields && rules.FieldNames().empty()) rules.fields = "SIG_INFO";
  }
  if (command.confirm) rules.confirm = *command.confirm;

  tally::AwardState award;
  award.AwardName = list.AwardName;
  award.AwardOptions = list.AwardOptions;
  award.ListStartDate = list.start_date;
  // keyword_row is at least 1 after parsing and indexes lines directly. The default 1 picks
  // lines[1], and a row past the end leaves AwardKeyword untouched.
  const auto row = static_cast<size_t>(command.keyword_row);
  if (row < lines.size()) award.AwardKeyword = targets::KeywordOfLine(lines[row]);

  // Built after the award is complete, so the list's start date and keyword feed into the options.
  tally::TallyOptions options = tally::MakeTallyOptions(tally_settings, award);
  // A date given here wins also over the list's own, as one typed into the dialog does.
  if (command.from_date) options.start_date = *command.from_date;
  // The named file becomes the path even when it is a log file; otherwise the path comes from the
  // settings.
  options.database_path = command.database.empty() ? tally::QsoDatabasePath(settings) : command.database;
  // Without --encoding or --utf8, whatever MakeTallyOptions chose is kept. That encoding was
  // cleared above when a file was named.
  if (command.encoding) options.log_encoding = command.encoding;
  return options;
}

}  // namespace tally_cli
