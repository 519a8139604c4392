// The main window's lifecycle: creation, first display, closing and destruction, and the
// window-level commands.
#include "app/station.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/file_names.h"
#include "app/number_text.h"
#include "app/settings_fonts.h"
#include "app/settings_messages.h"
#include "app/texts.h"
#include "base/leftover_files.h"
#include "base/platform.h"
#include "logging_library/korvax_binding.h"
#include "ui/application.h"
#include "ui/message_box.h"
#include "update/about/ab_form.h"

namespace {

// Wide enough at first that every column, the worked entries last, is on screen.
constexpr char kDefaultPos[] = "9,9,800,560,100,196,56,230,99";
// The saved "Pos" text is cut to this many characters before FormShow parses it, so an overlong
// value in the settings file cannot make the parse run on.
constexpr size_t kPosTextLimit = 255;

// Turns the saved state number into a window state: 1 is minimized, 2 is maximized, and anything
// else is normal.
ui::WindowState WindowStateFrom(int value) {
  switch (value) {
    case 1:
      return ui::WindowState::kMinimized;
    case 2:
      return ui::WindowState::kMaximized;
    default:
      return ui::WindowState::kNormal;
  }
}

}  // namespace

// The menu items are created first because the following lines disable some of them and
// ConnectEvents attaches their handlers. CreateSorvaB comes after FormCreate, so the settings
// store is already open when the tally dialog is made.
TStation::TStation(services::Services outside)
    : ui::TForm("TStation"), Outside(std::move(outside)) {
  CreateMenuItems();
  // Save1 being enabled is what marks unsaved changes, since closing and the recovery timer both
  // go by it. A new window therefore starts with none.
  Save1->SetEnabled(false);
  for (auto* item : {A1.get(), E1.get(), D1.get(), W1.get()}) item->SetEnabled(false);
  Edit2.SetReadOnly(true);
  StatBar1.SetPanels({160, -1});
  Prog1.SetVisible(false);
  // Column 0 plus the five columns, 1 to 5, whose widths the "Pos" setting keeps.
  dGrid1.SetColCount(6);
  dGrid1.SetDefaultColWidth(40);
  dGrid1.SetStretchLastCol(true);
  TabOrder = {&dGrid1, &Edit2, &Combo1};
  CreateSearchBox();
  ConnectEvents();
  FormCreate();
  CreateSorvaB();
}

// FormDestroy writes the settings back before the window's members go.
TStation::~TStation() { FormDestroy(); }

void TStation::FormCreate() {
  // The settings file is the program path with ".ini" as its extension, for example
  // "C:\Korvax\Sorvano.exe" becomes "C:\Korvax\Sorvano.ini".
  const std::string settings_file = app::ChangeFileExt(ui::Application().ExeName, ".ini");
  // An unreadable file is told about and never overwritten; the run goes on with the
  // defaults.
  Settings = std::make_unique<TKrxIni>(settings_file);
  app::TellIfUnreadable(*Settings);
  // What killed runs of ours left beside the program (a download) and in the temporary
  // folder (a workbook) goes now, and beside a list or a database when it is read.
  leftovers::RemoveLeftoverTempFilesOnce(platform::PathFromCp932(app::ExtractFilePath(ui::Application().ExeName)));
  // The error_code overload does not throw. When no temporary folder can be found, only the
  // program's own folder is cleaned.
  std::error_code no_temp_folder;
  const std::filesystem::path temp_folder = std::filesystem::temp_directory_path(no_temp_folder);
  if (!no_temp_folder) leftovers::RemoveLeftoverTempFilesOnce(temp_folder);
  RowMap.assign(1, 0);
  KorvaxWnd = FindLoggerWindow();
}

void TStation::FormShow() {
  LayoutControls();

  // "Pos" holds four window bounds, then five column widths, then the window state and the top
  // row. With the default text, the bounds become 9,9,800,560 and the widths 100,196,56,230,99.
  std::string pos = Settings->ReadString("Main", "Pos", kDefaultPos);
  if (pos.size() > kPosTextLimit) pos.resize(kPosTextLimit);
  size_t cursor = 0;
  WindowBounds[0] = static_cast<int16_t>(logging_library::TextToLong(pos.c_str()));
  for (size_t n = 1; n < WindowBounds.size(); ++n) {
    WindowBounds[n] = static_cast<int16_t>(app::NextNumber(pos, cursor));
  }
  SetBounds({WindowBounds[0], WindowBounds[1], WindowBounds[2], WindowBounds[3]});
  ui::Application().ProcessMessages();
  for (int col = 1; col <= 5; ++col) {
    const int width = app::NextNumber(pos, cursor);
    // A width of 0, 1 or below keeps the grid's default width of 40.
    if (width > 1) dGrid1.SetColWidths(col, width);
  }
  int state = app::NextNumber(pos, cursor);
  // Any state outside 0 to 2 opens the window normal.
  if (state < 0 || state > 2) state = 0;
  const int saved_top_row = app::NextNumber(pos, cursor);

  // When no list can be loaded at startup, the application ends and the rest of the first display
  // is skipped.
  if (!LoadListAtStartup()) {
    ui::Application().Terminate();
    return;
  }
  LoadRecentFiles();
  UpdateRecentFiles();

  SetWindowFont(app::ReadFont(*Settings, "Font2", app::kDefaultListFont));
  ApplyFontLayout(0);

  RestoreCurrentRow();
  // The saved top row is used only while it lies inside the loaded list. A list shorter than last
  // time therefore keeps its default scroll position.
  if (saved_top_row > 0 && saved_top_row < dGrid1.RowCount()) dGrid1.SetTopRow(saved_top_row);

  LoadAwardAndTallySettings();
  SetStartMinimizedChecked(state == 1);

  SetWindowFont(app::ReadFont(*Settings, "Font1", app::kDefaultWindowFont));
  ClassifyKeyword(false);
  ApplyFontLayout(1);

  FindNext1->SetEnabled(false);
  for (auto* item : {N6.get(), N7.get(), N8.get()}) item->SetChecked(false);
  DrawRow = -1;
  Timer1.SetInterval(2500);
  Timer1Timer();
  // Starting minimized is kept only when the logging program's window was found; otherwise the
  // window opens normal.
  if (KorvaxWnd < 2 && state == 1) state = 0;
  dGrid1.OnDrawCell = [this](ui::Widget&, int col, int row, ui::Rect rect, bool selected,
                             ui::Canvas& canvas) { dGrid1DrawCell(col, row, rect, selected, canvas); };
  SetWindowState(WindowStateFrom(state));
  SetCaption(std::string(app::kVersionText) + ListFileName);
  // The first picture already shows the current target above the grid and its row
  // highlighted, instead of a second paint 150 ms after the window came up.
  Timer2Timer();
  StartLiveFeed();
  // Changes that an earlier run left unsaved in another list are not left unmentioned.
  OfferListLeftChanged();
}

// Each activation starts the one-shot Timer2 again (150 ms, not repeating).
void TStation::FormActivate() { Timer2.SetTimerEnabled(true); }

void TStation::FormCloseQuery(bool& can_close) {
  // While the about dialog is still at work, the close is refused.
  if (about_form_ != nullptr && !about_form_->ProgramMayClose()) {
    can_close = false;
    return;
  }
  // The state to save is taken before any question is asked. When the "start minimised" box is
  // checked, 1 is saved whatever the window's state is now.
  int state_to_save = StartMinimizedChecked() ? 1 : static_cast<int>(GetWindowState());
  if (!SettleTypedText() || !SettleUnsavedChanges(app::kTextSaveQuestion)) {
    can_close = false;
    return;
  }
  // Bounds are taken only from a normal window, so a minimized or maximized close keeps the last
  // normal bounds.
  if (state_to_save == 0) {
    const ui::Rect bounds = Bounds();
    WindowBounds = {static_cast<int16_t>(bounds.left), static_cast<int16_t>(bounds.top),
                    static_cast<int16_t>(bounds.width), static_cast<int16_t>(bounds.height)};
  }
  SaveRecentFiles();
  std::string pos;
  // This writes the same order that FormShow reads. For example, bounds 9,9,800,560, widths
  // 100,196,56,230,99, state 0 and top row 1 give "9,9,800,560,100,196,56,230,99,0,1".
  for (int16_t value : WindowBounds) pos += std::to_string(value) + ",";
  for (int col = 1; col <= 5; ++col) pos += std::to_string(dGrid1.ColWidths(col)) + ",";
  pos += std::to_string(state_to_save) + "," + std::to_string(dGrid1.TopRow());
  Settings->WriteString("Main", "Pos", pos);
  // The remembered row is kept per list file, under that file's name in section "Hist".
  Settings->WriteInteger("Hist", ListFileName, RememberedRow());
}

void TStation::FormDestroy() {
  TargetLines.clear();
  FieldList.clear();
  DrawFields.clear();
  // The store is written out before it is freed, since nothing can save it after the reset.
  app::SaveSettings(*Settings);
  Settings.reset();
}

// Close asks FormCloseQuery first, so unsaved changes are settled before the window goes.
void TStation::Exit1Click(ui::Widget&) { Close(); }

void TStation::N4Click(ui::Widget&) { SetWindowState(ui::WindowState::kMinimized); }

// The layout is applied once a move or resize ends, rather than on every step of it.
void TStation::WMExitSizeMove() { ApplyFontLayout(5); }

void TStation::ConnectEvents() {
  OnShow = [this] { FormShow(); };
  OnActivate = [this] { FormActivate(); };
  OnCloseQuery = [this](bool& can_close) { FormCloseQuery(can_close); };
  OnExitSizeMove = [this] { WMExitSizeMove(); };
  OnResize = [this] { LayoutControls(); };
  OnMouseWheel = [this](int delta) { FormMouseWheel(delta); };
  Exit1->OnClick = [this](ui::Widget& sender) { Exit1Click(sender); };
  N4->OnClick = [this](ui::Widget& sender) { N4Click(sender); };
  O1->OnClick = [this](ui::Widget& sender) { O1Click(&sender); };
  Save1->OnClick = [this](ui::Widget& sender) { Save1Click(&sender); };
  S1->OnClick = [this](ui::Widget& sender) { S1Click(&sender); };
  Q1->OnClick = [this](ui::Widget& sender) { Q1Click(&sender); };
  E2->OnClick = [this](ui::Widget& sender) { E2Click(&sender); };
  // N13 runs the same export as E2.
  N13->OnClick = [this](ui::Widget& sender) { E2Click(&sender); };
  Sent1->OnClick = [this](ui::Widget& sender) { Sent1Click(&sender); };
  J1->OnClick = [this](ui::Widget& sender) { J1Click(&sender); };
  Korvax1->OnClick = [this](ui::Widget& sender) { Korvax1Click(&sender); };
  // Every one of these Help menu items runs N2Click.
  for (auto* help_item : {&Help1, &Go1, &N2, &N3, &N14, &ZA1, &G1, &H2}) {
    (*help_item)->OnClick = [this](ui::Widget& sender) { N2Click(sender); };
  }
  About1->OnClick = [this](ui::Widget& sender) { About1Click(sender); };
  Timer1.OnTimer = [this](ui::TTimer&) { Timer1Timer(); };
  Timer2.OnTimer = [this](ui::TTimer&) { Timer2Timer(); };
  SecondStartTimer.OnTimer = [this](ui::TTimer&) { SecondStartTimerTimer(); };
  RecoverTimer.OnTimer = [this](ui::TTimer&) { RecoverTimerTimer(); };
  FeedTimer.OnTimer = [this](ui::TTimer&) { FeedTimerTimer(); };
  ConnectViewEvents();
  ConnectLinkEvents();
  ConnectListCommandEvents();
}
