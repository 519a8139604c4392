// The main window: owns the settings store, the tally settings, the award state, the
// target list, the grid view, the menu and the tally dialog. Its member functions are defined in the folder of the subsystem they belong to:
// app/ the lifecycle, targets/ the list file and the list view, tally/ and logger_link/
// their commands.
#pragma once

#include "ui/not_in_core.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/services.h"
#include "settings/settings_store.h"
#include "ui/controls.h"
#include "ui/draw_grid.h"
#include "ui/form.h"
#include "ui/menu.h"
#include "ui/timer.h"

class TAbForm;
class TSorvaB;
namespace tally {
struct AwardState;
struct TallySettings;
}  // namespace tally
namespace logger_link {
class CodeLookup;
}
namespace live_feed {
class FeedReceiver;
}

// State of the subsystems that the main window owns, made and freed by functions defined
// beside their types (tally/dialog/, logger_link/), so that this declaration includes
// nothing of the folders whose forms include it.
template <class T>
using Held = std::unique_ptr<T, void (*)(T*)>;
Held<tally::TallySettings> MakeTallySettings();
Held<tally::AwardState> MakeAwardState();
Held<logger_link::CodeLookup> MakeCodeLookup();
Held<live_feed::FeedReceiver> MakeFeedReceiver(services::DatagramListenerFactory make_listener);
// Frees the tally dialog where its class is known (tally/dialog/), so that the main
// window's own code needs no more than its name.
struct SorvaBDeleter {
  void operator()(TSorvaB* dialog) const;
};
namespace targets {
struct LoadedList;
struct PreparedList;
struct ListRefusal;
}

class TStation : public ui::TForm {
 public:
  static constexpr int kRecentFileCount = 20;

  // `outside` holds the services of this machine that the forms use (none in a bench).
  explicit TStation(services::Services outside = {});
  ~TStation() override;

  // Settings store on the program's ".ini" file; written back at destruction.
  std::unique_ptr<TKrxIni> Settings;
  // Section "Set" of the settings, loaded when the window is first shown; the tally
  // dialog keeps it and writes it back.
  Held<tally::TallySettings> held_tally_settings_ = MakeTallySettings();
  tally::TallySettings& TallySettings = *held_tally_settings_;
  // The award of the open list.
  Held<tally::AwardState> held_award_ = MakeAwardState();
  tally::AwardState& Award = *held_award_;

  // The target list (line 0 is the header line) and the view's mapping onto it.
  std::vector<std::string> TargetLines;
  std::array<std::string, 9> ColumnTitles;
  std::vector<int> RowMap;
  int WorkedCount = 0;
  std::string ListFileName;
  // The open list holds only part of its file (see LoadedList::Partial).
  bool ListIsPartial = false;
  std::vector<std::string> FieldList;
  int CurrentIndex = 1;
  bool Filtered = false;

  // The row whose fields DrawFields holds while the grid is drawn; -1 = none.
  std::vector<std::string> DrawFields;
  int DrawRow = -1;
  int MarkedRow = 0;
  std::string StatusFormat;

  // Left, top, width and height of the window in its normal state.
  std::array<int16_t, 4> WindowBounds{9, 9, 800, 560};
  // The logging program's main window, 0 when it is not running.
  std::uintptr_t KorvaxWnd = 0;
  bool FromLogger = false;
  // The logging program's answer to the last request sent to it: its entry window when
  // above 0, to bring to the front.
  std::intptr_t EntryWindow = 0;
  // The code lookup for entry records; it keeps LastLookupKey.
  Held<logger_link::CodeLookup> held_lookup_ = MakeCodeLookup();
  logger_link::CodeLookup& Lookup = *held_lookup_;
  bool MouseOverGrid = false;
  // The window's own font ("Font1"); the grid and the status bar get the list font.
  ui::Font WindowFont;

  // Components, in creation order.
  ui::TMainMenu MainM1{*this};
  std::unique_ptr<ui::TMenuItem> File1, O1, Q1, Save1, E2, N13, Exit1, E11, Find1, FindNext1,
      Copy1, N16, JCG1, N6, N8, N7, N10, N5, A1, E1, D1, W1, Jump1, Sent1, J1, Korvax1, Show1,
      S1, N4, Help2, Help1, Go1, N2, N3, N14, ZA1, G1, H2, About1;
  std::array<std::unique_ptr<ui::TMenuItem>, kRecentFileCount> FF;
  std::array<std::unique_ptr<ui::TMenuItem>, kRecentFileCount> FX;
  std::vector<std::unique_ptr<ui::TMenuItem>> AreaMenus;
  std::vector<std::unique_ptr<ui::TMenuItem>> AreaItems;
  std::vector<std::unique_ptr<ui::TMenuItem>> Separators;

  ui::TPanel Panel1{*this};
  ui::TEdit Edit2{Panel1};
  ui::TComboBox Combo1{Panel1};
  ui::TDrawGrid dGrid1{*this};
  ui::TStatusBar StatBar1{*this};
  // The search box, drawn over the grid while it is open.
  ui::TGroupBox Group1{*this};
  ui::TLabel Label1{Group1};
  ui::TEdit Edit1{Group1};
  ui::TButton BitBtn1{Group1};
  ui::TButton BitBtn2{Group1};
  ui::TProgressBar Prog1{*this};

  // Logging-program watch and the one-shot refresh of the current row.
  ui::TTimer Timer1{*this, 1500, true};
  ui::TTimer Timer2{*this, 150, false};
  // Opens the list that a second start of the program handed over, once the window
  // takes input (app/station_second_start.cpp).
  ui::TTimer SecondStartTimer{*this, 100, false};
  std::string SecondStartFile;
  // Keeps a recovery copy of a changed list beside it (targets/list_recovery.cpp).
  ui::TTimer RecoverTimer{*this, 1000, true};
  // Takes what the loggers' live feed has sent (live_feed/station_feed.cpp); runs while
  // the feed listens.
  ui::TTimer FeedTimer{*this, 200, false};
  // The live feed, when the settings switch it on.
  Held<live_feed::FeedReceiver> Feed{nullptr, nullptr};

  // Lifecycle (app/station.cpp).
  void FormCreate();
  void FormShow();
  void FormActivate();
  void FormCloseQuery(bool& can_close);
  void FormDestroy();
  void Exit1Click(ui::Widget& sender);
  void N4Click(ui::Widget& sender);
  void WMExitSizeMove();

  // List file and model (targets/list_file.cpp).
  bool LoadListAtStartup();
  void O1Click(ui::Widget* sender);
  // Opens `file_name` in place of the open list, offering the open dialog while it is not
  // a usable list (the recent-file commands).
  void OpenListFile(const std::string& file_name);
  void Save1Click(ui::Widget* sender);
  void RestoreCurrentRow();
  void UpdateRecentFiles();

  // List view (targets/list_view.cpp).
  void dGrid1DrawCell(int col, int row, ui::Rect rect, bool selected, ui::Canvas& canvas);
  void ApplyFontLayout(int mode);
  void LayoutControls();
  void SetWindowFont(const ui::Font& font);
  // The status line's award summary: StatusFormat filled with the two counts.
  std::string StatusText() const;
  // The opening confirmed bracket, which marks a worked field confirmed.
  std::string_view ConfirmedOpen() const;
  void RefreshStatus();
  void ShowAllRows();
  void dGrid1KeyDown(int& key, unsigned shift);
  void dGrid1KeyUp();
  void dGrid1MouseUp();
  void dGrid1DblClick();
  void dGrid1Enter();
  void dGrid1Exit();
  void Edit2DblClick();
  void Edit2Enter();
  void StatBar1DblClick();
  void FormMouseWheel(int delta);

  // Award keyword classification and the status line format (tally/dialog/).
  void ClassifyKeyword(bool flag);

  // The tally dialog and the QSO database (tally/dialog/station_tally_commands.cpp).
  void S1Click(ui::Widget* sender);
  void Q1Click(ui::Widget* sender);
  // Makes the hidden tally dialog, once, as the window is created.
  void CreateSorvaB();
  // The tally dialog's "start minimised" box (Check29), which the window's state follows.
  bool StartMinimizedChecked() const;
  // The award's keyword from the current row, and the tally settings from the settings
  // file, when the window is first shown.
  void LoadAwardAndTallySettings();
  // The award as the list's own commands see it: its name (the header's field 5), the
  // header's award fields taken from a list just read, the keyword of the current row,
  // the mark style and the confirmed mark.
  const std::string& AwardTitle() const;
  void TakeListHeader(const targets::PreparedList& prepared);
  void TakeAwardKeyword();
  bool MarksOverwriteNumbers() const;
  const std::string& ConfirmedChars() const;
  void SetStartMinimizedChecked(bool checked);

  // The spreadsheet export, E2 and N13 (export/station_export.cpp).
  void E2Click(ui::Widget* sender);
  // `not_started`: why a registered spreadsheet program did not start; empty when none is.
  void SaveWorkbookBesideList(const std::vector<std::string>& rows, const std::string& not_started);

  // Sort, display filters, area jump and find (targets/list_commands.cpp).
  void JCG1Click(ui::Widget* sender);
  void N6Click(ui::Widget* sender);
  void N101Click(ui::Widget* sender);
  void Find1Click(ui::Widget* sender);
  void BitBtn1Click(ui::Widget* sender);
  void BitBtn2Click(ui::Widget* sender);
  void Group1Exit();
  void FindNext1Click(ui::Widget* sender);
  // The status line's award summary with `shown` in place of the worked count.
  std::string StatusText(int shown) const;

  // Edit mode (targets/edit_mode.cpp).
  void N5Click(ui::Widget* sender);
  void A1Click(ui::Widget* sender);
  void D1Click(ui::Widget* sender);
  void W1Click(ui::Widget* sender);
  void Copy1Click(ui::Widget* sender);

  // Recent-file menus (targets/recent_files.cpp).
  void LoadRecentFiles();
  void UpdateRecentFiles(const std::string& name);
  void SaveRecentFiles();
  void FF0Click(ui::Widget* sender);
  void FX0Click(ui::Widget* sender);

  // Recovery copy of unsaved changes (targets/list_recovery.cpp): written beside the list
  // while Save1 is enabled and the list has changed since the last copy; removed once the
  // changes are saved or given up.
  void RecoverTimerTimer();

  // Commands of later subsystems; inert until they are built.
  void Sent1Click(ui::Widget* sender);
  void J1Click(ui::Widget* sender);
  void Korvax1Click(ui::Widget* sender);
  void Timer1Timer();
  void Timer2Timer();
  // The selection follow-up; `keep_typed_text` leaves the line above the grid as it is
  // while the selected target stays the same.
  void FollowSelection(bool keep_typed_text);

  // The Help menu (logger_link/help_commands.cpp).
  void N2Click(ui::Widget& sender);
  void About1Click(ui::Widget& sender);
  // The link to the logging program (logger_link/station_link.cpp, station_lookup.cpp).
  void Show1Click(ui::Widget* sender);
  // WM_COPYDATA from the logging program: a trigger or an entry record.
  void WMCopyData(const ui::CopyData& block);
  void AppDeactivate();
  // A notice without data (the open and close notices around a database use).
  void SendLoggerNotice(std::uint32_t code);
  // The logging program's main window, 0 when it is not running.
  std::uintptr_t FindLoggerWindow();
  void ConnectLinkEvents();
  void MinimizeAfterLoggerUse(bool from_logger);

  // A second start of the program file (app/station_second_start.cpp): the window comes
  // to the front and opens the list the start named, when it is another one.
  void ReceiveSecondStart(const ui::CopyData& block);
  void SecondStartTimerTimer();

  // The loggers' live feed (live_feed/station_feed.cpp): opened once the window shows,
  // when section "LiveFeed" switches it on; each tick marks the targets its QSOs name.
  void StartLiveFeed();
  void FeedTimerTimer();

  // The outside services, handed on to the forms that use them.
  services::Services Outside;

  // The tally dialog, made hidden with the window and shown by S1Click. Declared last, so
  // that it goes before the state it works on.
  std::unique_ptr<TSorvaB, SorvaBDeleter> SorvaB;

 private:
  // The smallest client area: the menu, the line above the grid and a few rows.
  static constexpr int kMinClientWidth = 400;
  static constexpr int kMinGridRows = 4;  // the title row and three targets
  static constexpr int kGridFrame = 24;   // the grid's border and horizontal scroll bar

  int panel_height_ = 36;
  int status_height_ = 22;
  // Width of 17 "X" in the window font; the QSO box is that wide plus its arrow.
  int combo_text_width_ = 148;

  // Loading another list: nothing of the open list changes until a candidate is usable
  // and the operator has settled its unsaved changes.
  void SwitchList(std::string candidate, bool show_dialog_first);
  bool ShowOpenDialog(std::string& file_name);
  // Writes the open list to its file; false when the list is only part of its file and
  // the operator chose to keep the file as it is.
  bool WriteOpenList();
  void AdoptList(targets::LoadedList&& list);
  void ShowAdoptedList();

  void CreateMenuItems();
  void ConnectEvents();
  void ConnectViewEvents();
  void ConnectListCommandEvents();
  void CreateSearchBox();
  void LayoutSearchBox();
  // The display filter shown now (the Tag of its checked item), or -1 for all rows.
  int CheckedFilterTag() const;
  bool ApplyFilter(int tag);
  void ShowFilteredCounts(int kept);
  void AfterRecordsChanged();
  // The grid row that shows line `index`, or 0 when no row shows it.
  int RowOfLine(int index) const;
  // The record the edit commands act on: the selected target, the one the line above the
  // grid shows (a selection not yet followed is followed first). Its row becomes the
  // grid's current row, column 1. -1 when no record is selected.
  int SelectedRecord();
  // Selects the row of line `index` and follows it at once.
  void SelectLine(int index);
  void ShowAllRowsKeepingSelection();
  // The row to remember for the open list ("Hist"): the current target's row once every
  // row is shown, so that a filtered view remembers its target, not its row number.
  int RememberedRow() const;
  bool RefusedEditText(const std::string& text, const std::string& caption);

  // Settling unsaved changes before the list is left (closing, opening another list,
  // switching to a recent file): true when the operator saved them (`saved` set), said
  // in so many words that they go, or there were none; false when the list stays open as
  // it is, Save1 still enabled.
  bool SettleUnsavedChanges(std::string_view question, bool* saved = nullptr);
  // The save dialog; when a file is written there it becomes the open list. False when
  // the operator cancelled.
  bool SaveListAs();
  // Writes the open list into `file_name`, first keeping the lines that could not be read
  // from it beside it. Throws FileError.
  void WriteListTo(const std::string& file_name);
  // After the open list was written to its file, or its changes were given up.
  void ListSettled();
  // An information box saying why `file_name` was not opened.
  void TellListRefused(const std::string& file_name, const targets::ListRefusal& refusal);
  void TellUnreadLines(const targets::LoadedList& list);
  // Lines of the open list's file that could not be read, waiting to be kept beside it
  // before a save writes the file without them.
  std::vector<std::string> unread_lines_;
  std::string unread_source_;
  // Offers the recovery copy of `list`'s file when there is one that differs from it; on
  // Yes its lines replace the file's.
  bool OfferRecoveryCopy(targets::LoadedList& list);
  void RemoveRecoveryCopy();
  // The lists whose recovery copies a run made, named in a file beside the program, so
  // that a run that ended unexpectedly is told of them whichever list the next start opens.
  void NoteRecoveryCopy(bool kept);
  void OfferListLeftChanged();
  bool recovery_unwritable_told_ = false;
  // The open list's recovery copy is one of an earlier run that the operator put off.
  bool recovery_held_ = false;
  // In edit mode, text typed above the grid that is neither added nor applied goes only
  // on an explicit answer; false when the operator keeps it.
  bool SettleTypedText();
  // What the last recovery copy held (a hash of the lines), so that an unchanged list is
  // not written again.
  std::uint64_t recovery_hash_ = 0;
  // The about dialog while it is shown: the program's close waits for its work.
  TAbForm* about_form_ = nullptr;
};
