/*
 * Runs a tally from the command line. It parses the arguments, reads a settings file without
 * rewriting it, loads the target list, and picks the QSO source: a database read through the
 * logging library, or a log file. The tally engine then runs and its report is printed, and on
 * request an .xlsx export and the updated list are written. Each failure is told on `err` in a
 * "sorvano-tally:" line and returns its own exit code, and all of them come before the list is
 * written. Text stays in code page 932 until the platform converts it for the console.
 */
#include "tally_cli.h"

#include <filesystem>
#include <fstream>
#include <optional>

#include "base/file_error.h"
#include "base/leftover_files.h"
#include "base/platform.h"
#include "base/text_file.h"
#include "export/export_rows.h"
#include "export/log_qso_lookup.h"
#include "export/workbook_file.h"
#include "krx_results.h"
#include "settings/settings_store.h"
#include "logging_library/korvax_binding.h"
#include "tally/qso_record.h"
#include "tally/qso_source.h"
#include "tally/qso_source_choice.h"
#include "tally/tally_engine.h"
#include "tally/tally_rules.h"
#include "tally_cli_options.h"
#include "targets/list_file_io.h"
#include "targets/target_list.h"

namespace tally_cli {

namespace {

// Only the text's ASCII capitals are folded, so `suffix` must be lower case. A text shorter than
// the suffix never matches.
bool EndsWithIgnoreCase(const std::string& text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  for (size_t i = 0; i < suffix.size(); ++i) {
    char c = text[text.size() - suffix.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

// The first bytes of the logging program's QSO database (korvax50/README.md).
constexpr std::string_view kDatabaseMagic("KXQSODB\x1a", 8);

// Whether `file` (Shift-JIS) is a log file rather than a QSO database: told from its first
// bytes, whatever its name. A file that cannot be read, or holds too few bytes to tell,
// goes by its extension: ".mst" is a database, anything else a log file.
bool IsLogFile(const std::string& file) {
  std::ifstream stream(platform::PathFromCp932(file), std::ios::binary);
  char bytes[kDatabaseMagic.size()] = {};
  if (stream && stream.read(bytes, sizeof bytes) && std::string_view(bytes, sizeof bytes) == kDatabaseMagic) {
    return false;
  }
  // Only a matching magic decides by content. A readable file without it still goes by its name,
  // so "x.mst" holding other bytes is taken as a database.
  return !EndsWithIgnoreCase(file, ".mst");
}

// The report's "\r" and the table's CR LF as plain line ends.
std::string ConsoleLines(std::string_view text) {
  // A CR alone and a CR LF each become one LF, and a bare LF passes through, so "a\rb\r\nc\nd"
  // gives "a\nb\nc\nd".
  std::string lines;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      lines += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      lines += text[i];
    }
  }
  return lines;
}

// Overrides nothing and takes every default of TallyCallbacks.
class QuietCallbacks : public tally::TallyCallbacks {};

// The sheet of the program's second export command (every target, in file order, with
// its first QSO's columns when the database or the log file opens) as an .xlsx file. A
// log file's sheet has the column "QSL" after "Mode".
Status WriteExportWorkbook(const std::string& file, const std::vector<std::string>& lines,
                           const targets::PreparedList& list, const tally::TallyOptions& options,
                           tally::QsoSource& library) {
  // Each list line maps to itself, since the command line exports every line in file order.
  std::vector<int> row_map(lines.size());
  for (size_t n = 0; n < row_map.size(); ++n) row_map[n] = static_cast<int>(n);
  // Only the opening bracket of each pair is handed to the export.
  const std::string worked_open = tally::ParseBrackets(options.WkdChars).open;
  const std::string confirmed_open = tally::ParseBrackets(options.CfmChars).open;
  const spreadsheet::ExportRowsInput input{
      lines, row_map, static_cast<int>(lines.size()),
      std::span<const std::string>(list.ColumnTitles.data(), spreadsheet::kTitleCount), worked_open,
      confirmed_open};
  std::vector<std::string> rows;
  // Only a log file that opens switches to the layout with "QSL". A database export, or a log that
  // fails to open, keeps the database layout.
  spreadsheet::ExportColumns columns = spreadsheet::ExportColumns::kDatabase;
  if (options.source_kind == tally::QsoSourceKind::kLogFile) {
    spreadsheet::LogQsoLookup log(input, options.log_path, options.log_encoding, options.code_rules);
    if (log.Open()) {
      rows = spreadsheet::BuildExportRows(input, log.Lookup());
      columns = spreadsheet::ExportColumns::kWithQsl;
    } else {
      rows = spreadsheet::BuildExportRows(input);
    }
  } else {
    QsoRecord record;
    spreadsheet::QsoLookup lookup;
    // The library returns 0 when the database opens; otherwise the lookup stays empty and the rows
    // are built without one.
    if (library.KorvaxOpen(0, record.data(), options.database_path.c_str(), 1) == 0) lookup = {&library, &record};
    rows = spreadsheet::BuildExportRows(input, lookup);
    // Closed only when the record shows it opened, so a failed open is not closed.
    if (record.IsOpen()) library.KorvaxClose(record.data(), 1);
  }
  return spreadsheet::WriteWorkbookFile(platform::PathFromCp932(file), rows, columns);
}

// Why the library would not open the database, in the operator's words.
std::string DatabaseProblem(int32_t code) {
  switch (code) {
    case korvax::kKrxCannotOpen:
      return "cannot be opened (missing, not a file, or no access)";
    case korvax::kKrxNotMst:
      return "is not a QSO database (empty, or another kind of file)";
    case korvax::kKrxBadVersion:
      return "is a QSO database of a version this library does not read";
    case korvax::kKrxBadSize:
      return "is cut short: it holds fewer records than its header says";
    default:
      // Other codes keep their number so the operator can still report it.
      return "not a QSO database that can be opened (library code " + std::to_string(code) + ")";
  }
}

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        const Platform& platform) {
  // Converts code page 932 text for the console and ends the line; kUsage is written as it stands.
  const auto say = [&](std::ostream& stream, std::string_view cp932) {
    stream << platform.ToConsole(cp932) << '\n';
  };
  std::string error;
  const std::optional<CommandLine> command = ParseCommandLine(args, error);
  if (!command) {
    say(err, "sorvano-tally: " + error);
    err << kUsage;
    return kExitUsage;
  }
  if (command->help) {
    out << kUsage;
    return kExitDone;
  }

  // The user's settings file is read, never rewritten.
  if (!command->settings_file.empty() && !FileExists(command->settings_file)) {
    std::error_code ignored;
    // Tells a folder apart from a missing file for the message. Any error of the check counts as
    // "not a folder", so the message then says the file is missing.
    const bool folder = std::filesystem::is_directory(platform::PathFromCp932(command->settings_file), ignored);
    say(err, "sorvano-tally: " + command->settings_file +
                 (folder ? ": is a folder, not a settings file" : ": no such settings file"));
    return kExitSettings;
  }
  const TKrxIni settings(command->settings_file, TKrxIni::ReadOnly{});
  if (!settings.LoadStatus().ok()) {
    say(err, "sorvano-tally: " + settings.LoadStatus().message());
    return kExitSettings;
  }

  // The list is read and prepared by the code that opens it in the program.
  std::optional<targets::LoadedList> loaded;
  try {
    // LoadUsableList throws FileError when the file cannot be read, and returns nothing when the
    // file holds no usable list.
    loaded = targets::LoadUsableList(command->list_file);
  } catch (const FileError& failure) {
    say(err, std::string("sorvano-tally: ") + failure.what());
    return kExitList;
  }
  if (!loaded) {
    // One line of the minimum is the header, hence the minus one.
    say(err, "sorvano-tally: " + command->list_file + ": not a usable list (it needs a header and " +
                 std::to_string(targets::kMinListLines - 1) + " targets)");
    return kExitList;
  }
  std::vector<std::string>& lines = loaded->lines;
  const targets::PreparedList& list = loaded->prepared;
  // A non-zero nul_line is where a NUL ended the text. The run goes on with what came before.
  if (loaded->nul_line != 0) {
    say(err, "sorvano-tally: " + command->list_file + ": a NUL byte ends the text at line " +
                 std::to_string(loaded->nul_line) + "; what follows is not read");
  }
  // Refused before the tally runs, because writing a partly read list back would drop the unread
  // rest.
  if (command->write && loaded->Partial()) {
    say(err, "sorvano-tally: " + command->list_file +
                 ": only part of the file was read; --write would cut it short, nothing done");
    return kExitPartialList;
  }
  if (list.lines_cut) {
    say(err, "sorvano-tally: " + command->list_file + ": only the first " +
                 std::to_string(targets::kMaxListLines - 1) + " targets are used");
  }
  // keyword_row indexes `lines` directly, so it must be below the line count.
  if (static_cast<size_t>(command->keyword_row) >= lines.size()) {
    say(err, "sorvano-tally: " + command->list_file + ": no target line " +
                 std::to_string(command->keyword_row));
    return kExitList;
  }
  tally::TallyOptions options = MakeOptions(*command, settings, list, lines, IsLogFile);

  // What older builds left in the temporary folder when a run was killed (a converted
  // copy of the log) goes; a tally itself writes nothing there.
  std::error_code temp_error;
  // Cleanup runs only when the temporary folder is known and exists. Any error simply skips it and
  // does not fail the run.
  const std::filesystem::path temp_folder = std::filesystem::temp_directory_path(temp_error);
  if (!temp_error && std::filesystem::is_directory(temp_folder, temp_error)) {
    leftovers::RemoveLeftoverTempFilesOnce(temp_folder);
  }

  const bool from_log = options.source_kind == tally::QsoSourceKind::kLogFile;
  const std::string source_name = from_log ? options.log_path : options.database_path;
  if (from_log && options.log_path.empty()) {
    say(err, "sorvano-tally: the settings choose a log file as the QSO source (LogSource/Kind=1) "
             "but name none (LogSource/File); give the log file after the list");
    return kExitDatabase;
  }
  // Only a warning; the tally still runs.
  if (from_log && command->remarks) {
    say(err, "sorvano-tally: --remarks is for the database; a log file's codes are looked for in COMMENT, "
             "then NOTES, or in the fields of --code-field");
  }
  // Only a database needs the library to be loadable; with a log file these checks are skipped.
  if (!from_log) {
    // A QSO database is read by the logging program's own library; a log file needs none.
    const logging_library::KorvaxBinding& binding = logging_library::BindKorvax();
    if (binding.state == logging_library::KorvaxState::kAbsent) {
      say(err, "sorvano-tally: " + source_name + ": the logging program's library Korvax50.dll was not "
                   "found; a QSO database is read through it (a log file does not need it)");
      return kExitDatabase;
    }
    if (binding.state == logging_library::KorvaxState::kUnusable) {
      say(err, "sorvano-tally: " + source_name + ": the logging program's library cannot be used: " +
                   platform.ToConsole(binding.reason));
      return kExitDatabase;
    }
  }
  // Built even for a log file, because WriteExportWorkbook takes it as an argument.
  tally::KorvaxLibrary library;
  QuietCallbacks callbacks;
  tally::TallyResult result;
  if (from_log) {
    result = tally::RunLogTally(lines, options, callbacks);
  } else {
    const std::string database = options.database_path;
    // The path is rewritten into the form the library takes, and `options` keeps the rewritten
    // path, so the later export opens the same one.
    options.database_path = platform.LibraryPath(database);
    result = tally::RunTally(lines, library, options, callbacks);
  }
  if (result.log) {
    // Each damaged record costs that record only; the operator learns which.
    for (const tally::LogSummary::Skipped& skipped : result.log->skipped) {
      say(err, "sorvano-tally: " + source_name + ": line " + std::to_string(skipped.line) +
                   ": record skipped: " + skipped.reason);
    }
    if (result.log->skipped_beyond > 0) {
      say(err, "sorvano-tally: " + source_name + ": " + std::to_string(result.log->skipped_beyond) +
                   " more records skipped");
    }
  }
  switch (result.end) {
    case tally::TallyEnd::kUnusableBrackets:
      say(err, "sorvano-tally: the worked and confirmed brackets must be single-byte, not digits, "
               "\":\" or A-Z, and must not begin with a blank");
      return kExitUsage;
    case tally::TallyEnd::kNoDatabase:
      say(err, "sorvano-tally: " + source_name + ": " + DatabaseProblem(result.open_error));
      return kExitDatabase;
    case tally::TallyEnd::kLogUnusable:
      say(err, "sorvano-tally: " + source_name + ": " +
                   qso_log::DescribeLogProblem(result.log ? result.log->problem : qso_log::LogProblem::kReadFailed));
      return kExitDatabase;
    case tally::TallyEnd::kDone:
    // An aborted tally still prints its report and may still export and write, like a finished
    // one.
    case tally::TallyEnd::kAborted:
      break;
  }
  out << platform.ToConsole(ConsoleLines(result.report)) << '\n';
  // The clipboard text follows the report after a blank line.
  if (result.clipboard) out << '\n' << platform.ToConsole(ConsoleLines(*result.clipboard));

  // Written before the list, so a failed export leaves the list file untouched.
  if (!command->xlsx_file.empty()) {
    const Status written = WriteExportWorkbook(command->xlsx_file, lines, list, options, library);
    if (!written.ok()) {
      say(err, "sorvano-tally: " + written.message());
      return kExitWorkbook;
    }
  }
  if (command->write) {
    // Nothing to save is not an error, so the run still ends with kExitDone.
    if (!result.enable_save) {
      say(err, "sorvano-tally: nothing worked; " + command->list_file + " was left as it was");
      return kExitDone;
    }
    try {
      // `lines` is written as the tally left it.
      targets::WriteListFile(command->list_file, lines);
    } catch (const FileError& failure) {
      say(err, std::string("sorvano-tally: ") + failure.what());
      return kExitWrite;
    }
  }
  return kExitDone;
}

}  // namespace tally_cli
