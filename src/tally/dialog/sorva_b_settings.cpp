// The tally dialog's show and close: the main window's tally settings into the controls
// on every show, and every control back into them, and into section "Set", on every close.
#include <algorithm>
#include <string>

#include "app/station.h"
#include "app/texts.h"
#include "base/sjis_text.h"
#include "tally/dialog/sorva_b.h"
#include "tally/dialog/sorva_b_texts.h"
#include "logging_library/korvax_binding.h"

namespace {

using Settings = tally::TallySettings;

// The option boxes and the settings they show (Combo1, KoteiChk and the band boxes
// apart): `visit(box, option)` for each.
template <class Visit>
void ForEachOptionBox(TSorvaB& dialog, Visit visit) {
  visit(dialog.Radio8, &Settings::remarks2_first);
  visit(dialog.Radio0, &Settings::send_code_and_qth);
  visit(dialog.Radio1, &Settings::send_to_remarks1);
  visit(dialog.Radio2, &Settings::send_to_remarks2);
  visit(dialog.Radio3, &Settings::remarks1_only);
  visit(dialog.Radio4, &Settings::remarks2_only);
  visit(dialog.Radio5, &Settings::remarks1_first);
  visit(dialog.Radio6, &Settings::overwrite_mark);
  visit(dialog.Radio7, &Settings::use_korvax_mst);
  visit(dialog.Check17, &Settings::excel_table);
  visit(dialog.Check18, &Settings::no_duplicates);
}

}  // namespace

// A list whose header field 6 holds anything carries its own start date: the saved one is
// then not touched, whatever the field holds.
bool TSorvaB::ListHasStartDate() const { return !award_.ListStartDate.empty(); }

void TSorvaB::FormShow() {
  SetCaption(std::string(tally::dialog_texts::kCaptionHead) + app::kBuildDate +
             tally::dialog_texts::kCaptionTail);
  settings_.RepairBrackets();
  settings_.code_rules = tally::LoadAwardCodeRules(*station_.Settings, award_.AwardName);
  ShowSettings();
  Button1.SetCaption(tally::dialog_texts::kStartButton);
  Button1.Tag = 0;
  KeepAsOpened();
  tallied_ = false;
  ClassifyList();
}

void TSorvaB::ShowSettings() {
  Combo1.SetItemIndex(settings_.send_position);
  ForEachOptionBox(*this, [this](auto& box, bool Settings::*option) { box.SetChecked(settings_.*option); });
  Radio7.SetEnabled(settings_.send_code_and_qth);
  ShowPortableChoice(settings_.Portable());

  Spin1.SetText(std::to_string(std::max(1, settings_.start_record)));
  // Nothing checked at all, the two boxes below included, reads back as AllBand.
  const uint32_t bands = settings_.BandBits() == 0 ? tally::kAllBands : settings_.bands;
  for (int n = 1; n <= tally::kAllBandsBox; ++n) Check(n).SetChecked(bands & (1u << (n - 1)));

  Edit1.SetText(settings_.ModeFilter);
  Edit2.SetText(settings_.WkdChars);
  Edit3.SetText(settings_.CfmChars);
  Edit4.SetText(settings_.GiveUpMarks);
  Edit5.SetText(tally::StartDateFor(settings_, award_.ListStartDate));

  for (int n = 0; n < kAwardSlots; ++n) {
    Awd[static_cast<size_t>(n)]->SetText(settings_.AwdKeywords[static_cast<size_t>(n)]);
  }
  ShowSource();
}

void TSorvaB::KeepAsOpened() {
  opened_settings_ = settings_;
  opened_minimised_ = Check29.Checked();
}

void TSorvaB::ClassifyList() {
  award_.List = tally::ClassifyList(station_.TargetLines, settings_.Slots());
  Check17.SetEnabled(award_.List.ExcelTableAllowed());
  CancelRequested = false;
}

void TSorvaB::TakeSettings() {
  const int combo = Combo1.ItemIndex();
  settings_.send_position = combo >= 0 ? combo : tally::TallySettings().send_position;
  ForEachOptionBox(*this, [this](auto& box, bool Settings::*option) { settings_.*option = box.Checked(); });
  settings_.SetPortable(PortableChoiceShown());

  settings_.ModeFilter = tally::ModeFilterOf(Edit1.Text());
  uint32_t bands = 0;
  for (int n = 1; n <= tally::kAllBandsBox; ++n) {
    if (Check(n).Checked()) bands |= 1u << (n - 1);
  }
  settings_.SetBandBoxes(bands);
  settings_.start_record_text = Spin1.Text();
  settings_.start_record = logging_library::TextToLong(settings_.start_record_text.c_str());

  settings_.WkdChars = tally::BracketText(Edit2.Text());
  settings_.CfmChars = tally::BracketText(Edit3.Text());
  settings_.GiveUpMarks = std::string(sjis::TrimBlanks(Edit4.Text()));
  for (int n = 0; n < kAwardSlots; ++n) {
    settings_.AwdKeywords[static_cast<size_t>(n)] = tally::AwardKeywordOf(Awd[static_cast<size_t>(n)]->Text());
  }
  // Edit5 shows the list's own start date when it has one; that one is not kept.
  if (!ListHasStartDate()) settings_.start_date = Edit5.Text();
  TakeSource();
}

void TSorvaB::FormCloseQuery(bool&) {
  // Closing while a tally runs stops it; it ends through its clean-up at the next record.
  if (Button1.Tag == 1) CancelRequested = true;
}

void TSorvaB::SaveSettings() {
  tally::SaveTallySettings(settings_, *station_.Settings, !ListHasStartDate());
  tally::SaveAwardCodeRules(settings_.code_rules, *station_.Settings, award_.AwardName);
}

void TSorvaB::FormClose() {
  if (cancelling_) {
    // Back to what the dialog opened with, in the controls too: the main window reads some
    // of them (the overwrite mark, start minimised) when the dialog has closed.
    settings_ = opened_settings_;
    Check29.SetChecked(opened_minimised_);
    ShowSettings();
    // The marks of a tally from this showing are in the list: the settings it used are
    // the ones that read them, from now on and after a restart.
    if (tallied_) SaveSettings();
  } else {
    TakeSettings();
    SaveSettings();
  }
  station_.Timer2.SetTimerEnabled(true);
  station_.ApplyFontLayout(1);
}
