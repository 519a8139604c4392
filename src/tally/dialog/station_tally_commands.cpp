// The main window's side of the tally dialog: making and freeing it, its "start
// minimised" box, showing it (menu S1 and a double click on the status bar) and choosing
// the QSO database (menu Q1).
#include "app/station.h"
#include "tally/dialog/sorva_b.h"
#include "tally/dialog/sorva_b_open2.h"
#include "tally/award_state.h"
#include "logging_library/korvax_binding.h"
#include "tally/tally_settings.h"
#include "targets/target_list.h"

void SorvaBDeleter::operator()(TSorvaB* dialog) const { delete dialog; }

Held<tally::TallySettings> MakeTallySettings() {
  return {new tally::TallySettings(), [](tally::TallySettings* settings) { delete settings; }};
}

Held<tally::AwardState> MakeAwardState() {
  return {new tally::AwardState(), [](tally::AwardState* award) { delete award; }};
}

void TStation::LoadAwardAndTallySettings() {
  TakeAwardKeyword();
  TallySettings = tally::LoadTallySettings(*Settings);
  Award.OverwriteMark = TallySettings.overwrite_mark;
}

const std::string& TStation::AwardTitle() const { return Award.AwardName; }

void TStation::TakeListHeader(const targets::PreparedList& prepared) {
  Award.AwardName = prepared.AwardName;
  Award.AwardOptions = prepared.AwardOptions;
  Award.ListStartDate = prepared.start_date;
}

void TStation::TakeAwardKeyword() {
  Award.AwardKeyword = targets::KeywordOfLine(TargetLines[static_cast<size_t>(dGrid1.Row())]);
}

bool TStation::MarksOverwriteNumbers() const { return Award.OverwriteMark; }

const std::string& TStation::ConfirmedChars() const { return TallySettings.CfmChars; }

void TStation::CreateSorvaB() {
  SorvaB.reset(new TSorvaB(*this));
  SorvaB->SendLoggerNotice = [this](std::uint32_t code) { SendLoggerNotice(code); };
  SorvaB->DatabaseUnavailable = []() -> std::optional<std::string> {
    logging_library::KorvaxStatus database = logging_library::KorvaxAvailability();
    if (database.available) return std::nullopt;
    return std::move(database.reason);
  };
}

bool TStation::StartMinimizedChecked() const { return SorvaB->Check29.Checked(); }

void TStation::SetStartMinimizedChecked(bool checked) { SorvaB->Check29.SetChecked(checked); }

void TStation::S1Click(ui::Widget*) {
  TSorvaB& dialog = *SorvaB;
  if (dialog.Visible()) return;
  dialog.ShowModal();
  FromLogger = false;
  // The mark style first, and the cached row dropped, so that the repaint shows it.
  Award.OverwriteMark = TallySettings.overwrite_mark;
  DrawRow = -1;
  if (dialog.Check29.Checked() && KorvaxWnd > 1) {
    SetWindowState(ui::WindowState::kMinimized);
  } else {
    dGrid1.Invalidate();
  }
}

void TStation::Q1Click(ui::Widget*) {
  tally::ChooseQsoDatabase(*Settings, tally::QsoDatabasePath(*Settings));
}
