// The main window's list file commands: loading at start-up and from the menu, the checks
// after each load, and saving.
#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

#include "app/file_names.h"
#include "app/list_cut_texts.h"
#include "app/list_safety_texts.h"
#include "app/station.h"
#include "app/texts.h"
#include "base/file_error.h"
#include "base/leftover_files.h"
#include "base/platform.h"
#include "base/text_file.h"
#include "targets/list_file_io.h"
#include "targets/target_list.h"
#include "ui/application.h"
#include "ui/message_box.h"

// The open dialog `Open1`, starting in the folder of `file_name`; false when the operator
// cancelled it.
bool TStation::ShowOpenDialog(std::string& file_name) {
  ui::OpenDialogOptions options;
  options.title = app::kOpen1Title;
  options.filter = app::kOpen1Filter;
  options.default_ext = "SCSV";
  options.initial_dir = app::ExtractFilePath(file_name);
  if (!ui::Application().backend().ShowOpenDialog(options) || options.file_name.empty()) {
    return false;
  }
  file_name = options.file_name;
  return true;
}

namespace {

// Asked when a list looks as if it was written in UTF-8.
std::function<bool()> Utf8Question(const std::string& file_name) {
  return [file_name] {
    return ui::Application().ShowMessage(file_name + app::kTextUtf8Question, app::kAppTitle,
                                         ui::kMbYesNo | ui::kMbIconQuestion) == ui::kIdYes;
  };
}

}  // namespace

bool TStation::LoadListAtStartup() {
  const auto& arguments = ui::Application().Arguments;
  // One full form of the name everywhere: the caption, the "Hist" key, the recent files.
  std::string candidate = app::ExpandFileName(
      !arguments.empty() ? arguments.front()
                         : Settings->ReadString("Main", "File", app::kDefaultListFile));
  bool need_dialog = !FileExists(candidate);
  for (;;) {
    if (need_dialog) {
      if (!ShowOpenDialog(candidate)) return false;
      Settings->WriteString("Main", "File", candidate);
    }
    need_dialog = true;
    std::optional<targets::LoadedList> list;
    targets::ListRefusal refusal;
    try {
      list = targets::LoadUsableList(candidate, &refusal, Utf8Question(candidate));
    } catch (const FileError& error) {
      // Not in a command: tell the operator here and offer the dialog again.
      ui::Application().ShowException(error);
      continue;
    }
    if (list) {
      AdoptList(std::move(*list));
      return true;
    }
    TellListRefused(candidate, refusal);
  }
}

void TStation::O1Click(ui::Widget* sender) {
  if (sender != nullptr) Settings->WriteInteger("Hist", ListFileName, RememberedRow());
  SwitchList(ListFileName, true);
}

void TStation::OpenListFile(const std::string& file_name) { SwitchList(file_name, false); }

// A cancelled dialog, an unreadable file (its error ends the command) or unsaved changes
// that the operator neither saved nor gave up leave the open list, its name, the grid and
// Save1 exactly as they were, so that a later save can only ever write the file the list
// came from.
void TStation::SwitchList(std::string candidate, bool show_dialog_first) {
  bool show_dialog = show_dialog_first;
  for (;;) {
    if (show_dialog && !ShowOpenDialog(candidate)) return;
    show_dialog = true;
    targets::ListRefusal refusal;
    std::optional<targets::LoadedList> list =
        targets::LoadUsableList(candidate, &refusal, Utf8Question(candidate));
    if (!list) {
      TellListRefused(candidate, refusal);
      continue;
    }
    bool saved = false;
    if (!SettleTypedText() || !SettleUnsavedChanges(app::kTextChangedSaveQuestion, &saved)) return;
    // The chosen file may be the one just saved: read what is on disk now.
    if (saved) {
      const bool as_utf8 = list->from_utf8;
      list = targets::LoadUsableList(candidate, nullptr, [as_utf8] { return as_utf8; });
    }
    if (!list) return;
    AdoptList(std::move(*list));
    ShowAdoptedList();
    return;
  }
}

bool TStation::SettleUnsavedChanges(std::string_view question, bool* saved) {
  if (saved != nullptr) *saved = false;
  if (!Save1->Enabled()) return true;
  // Yes/No/Cancel, so that Esc or a closed box leaves everything as it was.
  const int answer = ui::Application().ShowMessage(AwardTitle() + std::string(question),
                                                   app::kAppTitle,
                                                   ui::kMbYesNoCancel | ui::kMbIconQuestion);
  if (answer == ui::kIdYes) {
    if (WriteOpenList()) {
      Save1->SetEnabled(false);
      if (saved != nullptr) *saved = true;
      return true;
    }
    // The operator wanted them kept and they are not on disk: they go only on an explicit
    // answer, and No is the default.
    const int discard = ui::Application().ShowMessage(
        app::kTextDiscardQuestion, app::kAppTitle,
        ui::kMbYesNo | ui::kMbIconWarning | ui::kMbDefButton2);
    if (discard != ui::kIdYes) return false;
  } else if (answer != ui::kIdNo) {
    return false;
  }
  Save1->SetEnabled(false);
  ListSettled();
  return true;
}

bool TStation::WriteOpenList() {
  if (ListIsPartial) {
    const int answer = ui::Application().ShowMessage(
        ListFileName + "\r\n" + app::kTextSavePartialListQuestion +
            app::kTextPartialSaveElsewhereHint,
        app::kAppTitle, ui::kMbYesNo | ui::kMbIconWarning | ui::kMbDefButton2);
    if (answer != ui::kIdYes) return SaveListAs();
  }
  try {
    WriteListTo(ListFileName);
  } catch (const FileError& error) {
    // A read-only file or a folder without rights: the changes can still go elsewhere.
    const int answer = ui::Application().ShowMessage(
        std::string(error.what()) + app::kTextSaveElsewhereQuestion, app::kAppTitle,
        ui::kMbYesNo | ui::kMbIconWarning);
    return answer == ui::kIdYes && SaveListAs();
  }
  ListIsPartial = false;  // the file now holds exactly the list
  ListSettled();
  return true;
}

void TStation::WriteListTo(const std::string& file_name) {
  if (!unread_lines_.empty() && platform::CompareTextIgnoreCase(file_name, unread_source_) == 0) {
    targets::AppendToTextFile(targets::UnreadLinesFileName(file_name), unread_lines_);
    unread_lines_.clear();
  }
  targets::WriteListFile(file_name, TargetLines);
}

bool TStation::SaveListAs() {
  ui::OpenDialogOptions options;
  options.title = app::kSave1DialogTitle;
  options.filter = app::kOpen1Filter;
  options.default_ext = "SCSV";
  options.initial_dir = app::ExtractFilePath(ListFileName);
  options.file_name = ListFileName;
  for (;;) {
    if (!ui::Application().backend().ShowSaveDialog(options) || options.file_name.empty()) {
      return false;
    }
    options.file_name = app::ExpandFileName(options.file_name);
    // The file of a list read only in part stays as it is: the operator chose so.
    if (ListIsPartial && platform::CompareTextIgnoreCase(options.file_name, ListFileName) == 0) {
      ui::Application().ShowMessage(options.file_name + app::kTextSameFileRefused, app::kAppTitle,
                                    ui::kMbOk | ui::kMbIconInformation);
      continue;
    }
    try {
      WriteListTo(options.file_name);
      break;
    } catch (const FileError& error) {
      ui::Application().ShowMessage(error.what(), app::kAppTitle, ui::kMbOk | ui::kMbIconError);
    }
  }
  ListSettled();
  Settings->WriteInteger("Hist", ListFileName, RememberedRow());
  ListFileName = options.file_name;
  ListIsPartial = false;
  UpdateRecentFiles();
  Settings->WriteString("Main", "File", ListFileName);
  SetCaption(std::string(app::kVersionText) + ListFileName);
  return true;
}

void TStation::ListSettled() { RemoveRecoveryCopy(); }

namespace {

// "5, 9, 12 ほか" for at most a handful of line numbers.
std::string LineNumbers(const std::vector<size_t>& lines) {
  constexpr size_t kShown = 5;
  std::string text;
  for (size_t i = 0; i < lines.size() && i < kShown; ++i) {
    if (i > 0) text += ", ";
    text += std::to_string(lines[i]);
  }
  if (lines.size() > kShown) text += app::kTextMoreLines;
  return text;
}

}  // namespace

// Why a file is not a usable list, with what could not be read of it, so that the
// operator can mend the file.
void TStation::TellListRefused(const std::string& file_name, const targets::ListRefusal& refusal) {
  std::string text =
      file_name + (refusal.records == 0 ? std::string(app::kTextRefusedNotAList)
                                        : app::kTextRefusedFewRecords + std::to_string(refusal.records) +
                                              app::kTextRefusedFewRecordsTail);
  if (refusal.nul_line != 0) text += "\r\n" + std::to_string(refusal.nul_line) + app::kTextRefusedNulLine;
  if (!refusal.unread_lines.empty()) {
    text += std::string("\r\n") + app::kTextUnreadLinesHead + std::to_string(refusal.unread_lines.size()) +
            app::kTextLinesCountTail + LineNumbers(refusal.unread_lines);
  }
  ui::Application().ShowMessage(text, app::kAppTitle, ui::kMbOk | ui::kMbIconInformation);
}

void TStation::TellUnreadLines(const targets::LoadedList& list) {
  const targets::PreparedList& prepared = list.prepared;
  if (prepared.unread_lines.empty() && prepared.open_quote_lines.empty()) return;
  std::string text = list.file_name;
  if (!prepared.unread_lines.empty()) {
    text += std::string("\r\n\r\n") + app::kTextUnreadLinesHead +
            std::to_string(prepared.unread_lines.size()) + app::kTextLinesCountTail +
            LineNumbers(prepared.unread_lines) + app::kTextUnreadLinesTail +
            targets::UnreadLinesFileName(list.file_name);
  }
  if (!prepared.open_quote_lines.empty()) {
    text += std::string("\r\n\r\n") + app::kTextOpenQuoteHead +
            std::to_string(prepared.open_quote_lines.size()) + app::kTextLinesCountTail +
            LineNumbers(prepared.open_quote_lines) + app::kTextOpenQuoteTail;
  }
  ui::Application().ShowMessage(text, app::kAppTitle, ui::kMbOk | ui::kMbIconWarning);
}

// Makes a loaded list the open one and shows all its rows.
void TStation::AdoptList(targets::LoadedList&& list) {
  const bool recovered = OfferRecoveryCopy(list);
  ListIsPartial = list.Partial();
  TellUnreadLines(list);
  unread_lines_ = std::move(list.prepared.unread_texts);
  unread_source_ = list.file_name;
  TargetLines = std::move(list.lines);
  ListFileName = std::move(list.file_name);
  leftovers::RemoveLeftoverTempFilesOnce(platform::PathFromCp932(app::ExtractFilePath(ListFileName)));
  const targets::PreparedList& prepared = list.prepared;
  WorkedCount = prepared.WorkedCount;
  ColumnTitles = prepared.ColumnTitles;
  TakeListHeader(prepared);
  if (list.nul_line != 0) {
    ui::Application().ShowMessage(
        ListFileName + "\r\n" + std::to_string(list.nul_line) + app::kTextEndedAtNul,
        app::kAppTitle, ui::kMbOk | ui::kMbIconWarning);
  }
  if (list.utf8_replaced != 0) {
    ui::Application().ShowMessage(ListFileName + app::kTextUtf8Unmappable +
                                      std::to_string(list.utf8_replaced) + app::kTextUtf8UnmappableTail,
                                  app::kAppTitle, ui::kMbOk | ui::kMbIconWarning);
  }
  if (prepared.lines_cut) {
    ui::Application().ShowMessage(app::kTextTooManyLines, app::kAppTitle,
                                 ui::kMbOk | ui::kMbIconInformation);
  }
  ShowAllRows();
  // Restored changes are still unsaved.
  Save1->SetEnabled(recovered);
  recovery_hash_ = 0;
}

// What follows a load from the menu: recent files, the remembered row, the keyword, the
// status line, the layout and the caption.
void TStation::ShowAdoptedList() {
  UpdateRecentFiles();
  Settings->WriteString("Main", "File", ListFileName);
  RestoreCurrentRow();
  TakeAwardKeyword();
  ClassifyKeyword(false);
  ApplyFontLayout(1);
  SetCaption(std::string(app::kVersionText) + ListFileName);
  Timer2.SetTimerEnabled(true);
}

void TStation::Save1Click(ui::Widget*) {
  // Kept enabled when the changes did not reach a file.
  if (WriteOpenList()) Save1->SetEnabled(false);
}

void TStation::RestoreCurrentRow() {
  const int last_row = std::max(1, dGrid1.RowCount() - 1);
  const int row = std::clamp(Settings->ReadInteger("Hist", ListFileName, 1), 1, last_row);
  dGrid1.SetRow(row);
}
