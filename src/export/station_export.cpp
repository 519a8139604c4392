// The main window's export commands (E2 and N13, told apart by their Tag): the rows the
// grid shows, with each target's QSO for N13, into the spreadsheet program, or into an
// .xlsx file beside the list when no spreadsheet program is installed. The QSOs come from
// where the tally takes them: the logging program's database, or a log file, whose
// export has one column more, "QSL", saying which source confirmed each target.
#include <chrono>
#include <ctime>
#include <optional>
#include <span>
#include <stdexcept>

#include "app/file_names.h"
#include "app/open_document.h"
#include "app/station.h"
#include "app/texts.h"
#include "base/platform.h"
#include "export/export_rows.h"
#include "export/log_qso_lookup.h"
#include "export/workbook_file.h"
#include "export/write_rows_to_sheet.h"
#include "tally/dialog/sorva_b.h"
#include "logging_library/korvax_binding.h"
#include "tally/qso_record.h"
#include "tally/award_code_rules.h"
#include "tally/award_state.h"
#include "tally/qso_source.h"
#include "tally/qso_source_choice.h"
#include "tally/tally_rules.h"
#include "tally/tally_settings.h"
#include "ui/application.h"
#include "ui/message_box.h"

namespace {

constexpr uint32_t kOpenNotice = 0x0040001B;
constexpr uint32_t kCloseNotice = 0x0040001C;
constexpr int kProgressHeight = 16;
constexpr int kProgressAboveBottom = 50;

// エクセルがないのでブックに保存しました:
constexpr const char* kTextSavedWorkbook =
    "\x83\x47\x83\x4e\x83\x5a\x83\x8b\x82\xaa\x82\xc8\x82\xa2\x82\xcc\x82\xc5\x83\x75\x83\x62"
    "\x83\x4e\x82\xc9\x95\xdb\x91\xb6\x82\xb5\x82\xdc\x82\xb5\x82\xbd: ";

// "エクセルがないので、ブックをファイルに保存しました。" then "ファイル名: " and "フォルダ: "
constexpr const char* kTextSavedInstead =
    "\x83G\x83N\x83Z\x83\x8b\x82\xaa\x82\xc8\x82\xa2\x82\xcc\x82\xc5\x81" "A\x83u\x83" "b\x83N\x82\xf0"
    "\x83t\x83@\x83" "C\x83\x8b\x82\xc9\x95\xdb\x91\xb6\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81" "B";
// エクセルを起動できないので、ブックをファイルに保存しました。
constexpr const char* kTextNotStartedSavedInstead =
    "\x83G\x83N\x83Z\x83\x8b\x82\xf0\x8bN\x93\xae\x82\xc5\x82\xab\x82\xc8\x82\xa2\x82\xcc\x82\xc5\x81"
    "A\x83u\x83" "b\x83N\x82\xf0\x83t\x83@\x83" "C\x83\x8b\x82\xc9\x95\xdb\x91\xb6\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81" "B";
constexpr const char* kTextFileName = "\x83t\x83@\x83" "C\x83\x8b\x96\xbc: ";
constexpr const char* kTextFolder = "\x83t\x83H\x83\x8b\x83_: ";
// QSO の列なしで書き出します。: follows the reason why the QSO database cannot be read.
constexpr const char* kTextWithoutQsoColumns =
    "QSO \x82\xcc\x97\xf1\x82\xc8\x82\xb5\x82\xc5\x8f\x91\x82\xab\x8fo\x82\xb5\x82\xdc\x82\xb7\x81" "B";
// " の ": the list, then its line number and why the export cannot write that line.
constexpr const char* kTextOfList = " \x82\xcc ";

// What the command holds open, given back on every way out: the QSO database, the open
// notice's close notice, the progress bar and the cursor.
class ExportCleanUp {
 public:
  ExportCleanUp(TStation& station, tally::QsoSource& library, QsoRecord& record)
      : station_(station), library_(library), record_(record) {}
  ~ExportCleanUp() {
    if (record_.IsOpen()) library_.KorvaxClose(record_.data(), 1);
    if (notice_sent_) SendNotice(kCloseNotice);
    station_.Prog1.SetVisible(false);
    ui::Application().SetCursor(ui::Cursor::kDefault);
  }
  ExportCleanUp(const ExportCleanUp&) = delete;
  ExportCleanUp& operator=(const ExportCleanUp&) = delete;

  void SendOpenNotice() { notice_sent_ = SendNotice(kOpenNotice); }

 private:
  bool SendNotice(uint32_t data) {
    if (station_.KorvaxWnd == 0 || !station_.SorvaB || !station_.SorvaB->SendLoggerNotice) return false;
    station_.SorvaB->SendLoggerNotice(data);
    return true;
  }

  TStation& station_;
  tally::QsoSource& library_;
  QsoRecord& record_;
  bool notice_sent_ = false;
};

std::string TodayText() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d", &local);
  return text;
}

// The workbook as a file beside the list, opened with the program the system has for it.
void SaveWorkbookBeside(TStation& station, const std::vector<std::string>& rows,
                        spreadsheet::ExportColumns columns, const std::string& not_started) {
  ui::Application().SetCursor(ui::Cursor::kHourGlass);
  const std::string file_name = spreadsheet::WorkbookFileName(
      station.ListFileName, TodayText(),
      [](const std::string& name) { return platform::FileExists(platform::PathFromCp932(name)); });
  const Status written = spreadsheet::WriteWorkbookFile(platform::PathFromCp932(file_name), rows, columns);
  if (!written.ok()) throw std::runtime_error(written.message());
  station.StatBar1.SetPanelText(1, kTextSavedWorkbook + file_name);
  // Said before the workbook is opened: whatever becomes of the opening, the operator
  // knows where the file is.
  ui::Application().SetCursor(ui::Cursor::kDefault);
  const std::string why = not_started.empty() ? std::string(kTextSavedInstead)
                                              : kTextNotStartedSavedInstead + ("\r\n(" + not_started + ")");
  ui::Application().ShowMessage(why + "\r\n\r\n" + kTextFileName +
                                    app::ExtractFileName(file_name) + "\r\n" + kTextFolder +
                                    app::ExtractFilePath(file_name),
                                app::kAppTitle, ui::kMbOk | ui::kMbIconInformation);
  app::OpenDocument(file_name);
}

}  // namespace

void TStation::E2Click(ui::Widget* sender) {
  bool with_qso = sender != nullptr && sender->Tag > 0;
  const tally::QsoSourceChoice& source = TallySettings.source;
  const bool from_log = source.kind == tally::QsoSourceKind::kLogFile;
  if (with_qso && !from_log) {
    // Without the logging program's library the rows go out without their QSOs, and the
    // operator is told why before anything is written. A log file needs no library.
    const logging_library::KorvaxStatus database = logging_library::KorvaxAvailability();
    if (!database.available) {
      ui::Application().ShowMessage(database.reason + "\r\n" + kTextWithoutQsoColumns, app::kAppTitle,
                                    ui::kMbOk | ui::kMbIconWarning);
      with_qso = false;
    }
  }
  ui::Application().SetCursor(ui::Cursor::kHourGlass);
  tally::KorvaxLibrary library;
  QsoRecord record;
  ExportCleanUp clean_up(*this, library, record);

  const ui::Rect client = ClientRect();
  Prog1.SetBounds({0, client.height - kProgressAboveBottom, client.width, kProgressHeight});
  Prog1.SetVisible(true);

  const std::string worked_open = tally::ParseBrackets(TallySettings.WkdChars).open;
  const spreadsheet::ExportRowsInput input{
      TargetLines, RowMap, dGrid1.RowCount(),
      std::span<const std::string>(ColumnTitles.data(), spreadsheet::kTitleCount), worked_open,
      ConfirmedOpen()};
  spreadsheet::QsoLookup lookup;
  spreadsheet::ExportColumns columns = spreadsheet::ExportColumns::kDatabase;
  std::optional<spreadsheet::LogQsoLookup> log;
  if (with_qso) {
    if (from_log) {
      // A log file that cannot be read now gives the plain export, as a database that
      // does not open does.
      log.emplace(input, source.log_file, source.Encoding(), tally::LoadAwardCodeRules(*Settings, Award.AwardName));
      if (log->Open()) {
        lookup = log->Lookup();
        columns = spreadsheet::ExportColumns::kWithQsl;
      }
    } else {
      clean_up.SendOpenNotice();
      const std::string path = tally::QsoDatabasePath(*Settings);
      if (library.KorvaxOpen(0, record.data(), path.c_str(), 1) == 0) lookup = {&library, &record};
    }
  }
  const std::vector<std::string> rows = spreadsheet::BuildExportRows(input, lookup);
  log.reset();
  // A line that no sheet can hold is named before anything is written.
  const spreadsheet::UnwritableRow unwritable = spreadsheet::FindUnwritableRow(rows);
  if (unwritable.row >= 0) {
    const int line = unwritable.row == 0 ? 1 : RowMap[static_cast<size_t>(unwritable.row)] + 1;
    ui::Application().ShowMessage(ListFileName + kTextOfList + std::to_string(line) +
                                      spreadsheet::UnwritableReason(unwritable),
                                  app::kAppTitle, ui::kMbOk | ui::kMbIconError);
    return;
  }
  std::string not_started;
  if (spreadsheet::WriteRowsToSheet(Outside.automation, rows, &Prog1, not_started, columns)) return;
  SaveWorkbookBeside(*this, rows, columns, not_started);
}

void TStation::SaveWorkbookBesideList(const std::vector<std::string>& rows, const std::string& not_started) {
  SaveWorkbookBeside(*this, rows, spreadsheet::ExportColumns::kDatabase, not_started);
}
