/*
 * Tests the tally settings dialog TSorvaB through the DialogTest fixture. StartWith sets up the
 * settings file text, and in one test a list header field. WorkDialog shows the dialog, runs the
 * given steps on its controls and closes it. Set gives a [Set] key as saved, or "<missing>", and
 * Restart starts over from what was saved. The dialog's state travels through
 * station_->TallySettings and file keys such as Rmks, Band, Rec, Mode, Akiram and Awd0 to Awd23,
 * so the cases check controls and keys against each other in both directions.
 */
#include "base/platform.h"
#include "dialog_fixture.h"
#include "settings/settings_store.h"
#include "tally/tally_settings.h"

namespace {

constexpr char kPortableAndFixed[] = "\x88\xda\x93\xae\x82\xe0\x8c\xc5\x92\xe8\x82\xe0\x8f\x57\x8c\x76";  // 移動も固定も集計
constexpr char kPortableOnly[] = "\x88\xda\x93\xae\x8b\xc7\x82\xcc\x82\xdd\x8f\x57\x8c\x76";  // 移動局のみ集計
constexpr char kFixedOnly[] = "\x8c\xc5\x92\xe8\x8b\xc7\x82\xcc\x82\xdd\x8f\x57\x8c\x76";  // 固定局のみ集計
constexpr char kHiKita[] = "\x82\xd0-\x96k";  // ひ-北

// Covers band boxes 1 to 16 only. Box n is bit n-1 of Band: box 16 alone is 1 << 15 = 32768, and
// boxes 3 and 15 are 1 << 2 | 1 << 14. Check17 and Check18 hold bits 16 and 17 and are not counted
// here.
std::vector<int> CheckedBands(TSorvaB& dialog) {
  std::vector<int> checked;
  for (int n = 1; n <= 16; ++n) {
    if (dialog.Check(n).Checked()) checked.push_back(n);
  }
  return checked;
}

TEST_F(DialogTest, DefaultsShownAndWritten) {
  StartWith();
  WorkDialog([this](TSorvaB& dialog) {
    EXPECT_EQ(dialog.Caption(), "\x8f\x57\x8c\x76\x82\xc6\x90\xdd\x92\xe8 \x81\x60 2021/01/28\x94\xc5");  // 集計と設定 ～ 2021/01/28版
    EXPECT_EQ(CheckedBands(dialog), std::vector<int>{16});
    EXPECT_FALSE(dialog.Check17.Checked());
    EXPECT_FALSE(dialog.Check18.Checked());
    EXPECT_EQ(dialog.Spin1.Text(), "1");
    EXPECT_EQ(dialog.Edit1.Text(), "");
    EXPECT_EQ(dialog.Edit2.Text(), "<>");
    EXPECT_EQ(dialog.Edit3.Text(), "()");
    EXPECT_EQ(dialog.Edit4.Text(), "");
    EXPECT_EQ(dialog.Edit5.Text(), "00/00/00");
    EXPECT_EQ(dialog.KoteiChk.Caption(), kPortableAndFixed);
    EXPECT_EQ(dialog.Combo1.ItemIndex(), 1);
    EXPECT_TRUE(dialog.Radio0.Checked() && dialog.Radio2.Checked() && dialog.Radio4.Checked());
    EXPECT_TRUE(dialog.Check17.Enabled());
    EXPECT_EQ(station_->TallySettings.Slots()[24], kHiKita);
  });
  // 337 is 1 | 1 << 4 | 1 << 6 | 1 << 8; bit 4 belongs to Radio0 and bit 8 to Radio4, as the
  // send-option cases show.
  EXPECT_EQ(Set("Rmks"), "337");
  EXPECT_EQ(Set("Band"), "32768");
  EXPECT_EQ(Set("Rec"), "1");
  EXPECT_EQ(Set("WkdChr"), "<>");
  EXPECT_EQ(Set("CfmChr"), "()");
  EXPECT_EQ(Set("Date"), "00/00/00");
  // Empty texts are not kept in the file.
  for (const char* key : {"Mode", "Akiram", "Awd0", "Awd23"}) {
    EXPECT_EQ(Set(key), "<missing>") << key;
  }
}

// Every key written by one close comes back into the same controls at the next start.
TEST_F(DialogTest, EverySettingSurvivesARestart) {
  StartWith("[Set]\r\nAkiram=old\r\nAwd5=OLD\r\n");
  WorkDialog([](TSorvaB& dialog) {
    dialog.Edit1.SetText("CW SSB");
    dialog.Check(16).SetChecked(false);
    dialog.Check(3).SetChecked(true);
    dialog.Check(15).SetChecked(true);
    dialog.Check17.SetChecked(true);
    dialog.Check18.SetChecked(true);
    dialog.Spin1.SetText("120");
    dialog.Edit2.SetText("[]x");
    dialog.Edit3.SetText("{");
    dialog.Edit4.SetText("  *  ");
    dialog.Edit5.SetText("21/03/04");
    dialog.Awd[0]->SetText(" JCC-12345 ");
    dialog.Awd[5]->SetText("");
    dialog.Awd[16]->SetText("\x82\xd0-\x96k\x8a" "C\x93\xb9");  // ひ-北海道: 6 bytes end inside 海
    dialog.Combo1.SetItemIndex(2);
    dialog.Radio1.SetChecked(true);
    dialog.Radio2.SetChecked(false);
    dialog.Radio3.SetChecked(true);
    dialog.Radio4.SetChecked(false);
    dialog.Radio6.SetChecked(true);
    dialog.Radio7.SetChecked(true);
    dialog.KoteiChk.SetState(ui::CheckState::kChecked);
  });
  // What the texts become: Edit4 "  *  " is trimmed to "*", Edit2 keeps two characters "[]", and
  // Edit3 "{" is padded to "{ ". Awd0 is trimmed and cut to 6 bytes, giving "JCC-12", and the
  // emptied Awd5 drops its old key. Awd16's sixth byte is a lead byte whose trail would pass the
  // limit, so 5 bytes remain.
  EXPECT_EQ(Set("Rmks"),
            std::to_string(2 | 1 << 4 | 1 << 5 | 1 << 7 | 1 << 10 | 1 << 11 | 1 << 12));
  EXPECT_EQ(Set("Mode"), "CW SSB");
  EXPECT_EQ(Set("Band"), std::to_string(1 << 2 | 1 << 14 | 1 << 16 | 1 << 17));
  EXPECT_EQ(Set("Rec"), "120");
  EXPECT_EQ(Set("Akiram"), "*");
  EXPECT_EQ(Set("Awd0"), "JCC-12");
  EXPECT_EQ(Set("Awd5"), "<missing>");
  EXPECT_EQ(Set("Awd16"), "\x82\xd0-\x96k");
  EXPECT_EQ(station_->TallySettings.WkdChars, "[]");
  EXPECT_EQ(station_->TallySettings.CfmChars, "{ ");
  EXPECT_EQ(station_->TallySettings.AwdKeywords[0], "JCC-12");

  Restart();
  EXPECT_TRUE(station_->Award.OverwriteMark);
  WorkDialog([](TSorvaB& dialog) {
    EXPECT_EQ(dialog.Edit1.Text(), "CW SSB");
    EXPECT_EQ(CheckedBands(dialog), (std::vector<int>{3, 15}));
    EXPECT_TRUE(dialog.Check17.Checked());
    EXPECT_TRUE(dialog.Check18.Checked());
    EXPECT_EQ(dialog.Spin1.Text(), "120");
    EXPECT_EQ(dialog.Edit2.Text(), "[]");
    EXPECT_EQ(dialog.Edit3.Text(), "{ ");
    EXPECT_EQ(dialog.Edit4.Text(), "*");
    EXPECT_EQ(dialog.Edit5.Text(), "21/03/04");
    EXPECT_EQ(dialog.Awd[0]->Text(), "JCC-12");
    EXPECT_EQ(dialog.Awd[16]->Text(), "\x82\xd0-\x96k");
    EXPECT_EQ(dialog.Combo1.ItemIndex(), 2);
    EXPECT_TRUE(dialog.Radio1.Checked() && dialog.Radio3.Checked() && dialog.Radio6.Checked());
    EXPECT_FALSE(dialog.Radio2.Checked() || dialog.Radio4.Checked());
    // Radio0 stayed on, so Radio7 comes back both checked and enabled.
    EXPECT_TRUE(dialog.Radio7.Checked() && dialog.Radio7.Enabled());
    EXPECT_EQ(dialog.KoteiChk.Caption(), kPortableOnly);
  });
}

TEST_F(DialogTest, SendOptionsAndPortableChoiceBits) {
  struct Case {
    const char* name;
    std::function<void(TSorvaB&)> work;
    int rmks;
  };
  const Case cases[] = {
      {"grayed KoteiChk", [](TSorvaB& d) { d.KoteiChk.SetState(ui::CheckState::kGrayed); },
       337 | 1 << 13},
      {"Radio0 off unchecks Radio7",
       [](TSorvaB& d) {
         d.Radio7.SetChecked(true);
         d.Radio0.SetChecked(false);
         // Click after SetChecked runs Radio0's handler, which unchecks and disables Radio7, so
         // the check set on Radio7 just before leaves no bit in Rmks.
         Click(d.Radio0);
         EXPECT_FALSE(d.Radio7.Checked());
         EXPECT_FALSE(d.Radio7.Enabled());
       },
       337 & ~(1 << 4)},
      {"no combo item keeps the default item", [](TSorvaB& d) { d.Combo1.SetItemIndex(-1); }, 337},
      {"Radio8 and Radio5", [](TSorvaB& d) {
         d.Radio4.SetChecked(false);
         d.Radio5.SetChecked(true);
         d.Radio8.SetChecked(true);
       },
       (337 & ~(1 << 8)) | 1 << 9 | 1 << 3},
  };
  StartWith();
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // The bits are reset to 337 before each case, so each expected value is the default with one
    // change. Grayed adds bit 13, Radio0 off clears bit 4, and Radio4 off with Radio5 and Radio8
    // on clears bit 8 and adds bits 9 and 3.
    station_->TallySettings.SetRmksBits(337);
    WorkDialog(test.work);
    EXPECT_EQ(Set("Rmks"), std::to_string(test.rmks));
  }
}

TEST_F(DialogTest, SavedBitsComeBackAtTheNextStart) {
  // Checked and grayed both set: grayed wins. Radio7 without Radio0: off and disabled.
  const int saved = 1 | 1 << 6 | 1 << 8 | 1 << 11 | 1 << 12 | 1 << 13;
  StartWith("[Set]\r\nRmks=" + std::to_string(saved) + "\r\n");
  WorkDialog([](TSorvaB& dialog) {
    EXPECT_EQ(dialog.KoteiChk.State(), ui::CheckState::kGrayed);
    EXPECT_EQ(dialog.KoteiChk.Caption(), kFixedOnly);
    EXPECT_FALSE(dialog.Radio7.Checked());
    EXPECT_FALSE(dialog.Radio7.Enabled());
  });
  Restart();
  WorkDialog([](TSorvaB& dialog) {
    EXPECT_FALSE(dialog.Radio7.Enabled());
    EXPECT_EQ(dialog.KoteiChk.State(), ui::CheckState::kGrayed);
  });
  // After one close the saved value loses bits 11 and 12 and keeps bits 0, 6, 8 and 13.
  EXPECT_EQ(Set("Rmks"), std::to_string(1 | 1 << 6 | 1 << 8 | 1 << 13));
}

TEST_F(DialogTest, KoteiChkCaptionFollowsItsState) {
  StartWith();
  WorkDialog([](TSorvaB& dialog) {
    const std::pair<ui::CheckState, const char*> states[] = {
        {ui::CheckState::kChecked, kPortableOnly},
        {ui::CheckState::kGrayed, kFixedOnly},
        {ui::CheckState::kUnchecked, kPortableAndFixed}};
    // Each state is set, then Click runs the handler that sets the caption to match it.
    for (const auto& [state, caption] : states) {
      dialog.KoteiChk.SetState(state);
      Click(dialog.KoteiChk);
      EXPECT_EQ(dialog.KoteiChk.Caption(), caption);
    }
  });
}

TEST_F(DialogTest, BandBoxesAndAllBandExcludeEachOther) {
  StartWith();
  WorkDialog([](TSorvaB& dialog) {
    dialog.Check(4).SetChecked(true);
    // Checking a band clears box 16, which stands for all bands.
    Click(dialog.Check(4));
    EXPECT_EQ(CheckedBands(dialog), std::vector<int>{4});
    dialog.Check(9).SetChecked(true);
    Click(dialog.Check(9));
    dialog.Check(4).SetChecked(false);  // unchecking a band leaves the others alone
    Click(dialog.Check(4));
    EXPECT_EQ(CheckedBands(dialog), std::vector<int>{9});
    dialog.Check(16).SetChecked(true);
    // Checking box 16 clears every other band.
    Click(dialog.Check(16));
    EXPECT_EQ(CheckedBands(dialog), std::vector<int>{16});
  });
}

TEST_F(DialogTest, DamagedValuesFallBack) {
  struct Case {
    const char* settings;
    std::vector<int> bands;
    bool check17;
    const char* rec;
    const char* date;
  };
  // Band: text, 0 or empty fall back to box 16; 65536 is 1 << 16, Check17 alone with no band box;
  // 6 is bits 1 and 2, boxes 2 and 3. Rec: x, -5, 0 and empty give 1, and 250 is kept. Date:
  // "2021/01/01" and "21/1/1" fall back, and "20/12/31" is kept.
  const Case cases[] = {
      {"Band=abc\r\nRec=x\r\n", {16}, false, "1", "00/00/00"},
      {"Band=0\r\nRec=-5\r\nDate=2021/01/01\r\n", {16}, false, "1", "00/00/00"},
      {"Band=65536\r\nRec=0\r\nDate=21/1/1\r\n", {}, true, "1", "00/00/00"},
      {"Band=\r\nRec=\r\n", {16}, false, "1", "00/00/00"},
      {"Band=6\r\nRec=250\r\nDate=20/12/31\r\n", {2, 3}, false, "250", "20/12/31"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.settings);
    // The forms of the last case are destroyed, so each StartWith builds the dialog anew.
    ui::Application().DestroyForms();
    StartWith(std::string("[Set]\r\n") + test.settings);
    WorkDialog([&](TSorvaB& dialog) {
      EXPECT_EQ(CheckedBands(dialog), test.bands);
      EXPECT_EQ(dialog.Check17.Checked(), test.check17);
      EXPECT_EQ(dialog.Spin1.Text(), test.rec);
      EXPECT_EQ(dialog.Edit5.Text(), test.date);
    });
  }
}

// Header field 6 of the list: shown when it is exactly 8 bytes long, whatever it holds;
// any field that is not empty keeps the saved start date untouched.
TEST_F(DialogTest, TheListsStartDateIsShownAndNotSaved) {
  struct Case {
    const char* field6;
    const char* shown;
    const char* saved;
  };
  // The third StartWith argument is field 6. The date typed in the dialog is saved only when that
  // field is empty.
  const Case cases[] = {
      {"21/04/01", "21/04/01", "20/01/01"},
      {"20210401", "20210401", "20/01/01"},   // 8 bytes, no date: shown, no lower bound
      {"2021/4/10", "20/01/01", "20/01/01"},  // not 8 bytes: the saved date, still not saved
      {"-", "20/01/01", "20/01/01"},
      {"", "20/01/01", "22/02/02"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.field6);
    ui::Application().DestroyForms();
    StartWith("[Set]\r\nDate=20/01/01\r\n", "", test.field6);
    WorkDialog([&](TSorvaB& dialog) {
      EXPECT_EQ(dialog.Edit5.Text(), test.shown);
      dialog.Edit5.SetText("22/02/02");
    });
    EXPECT_EQ(Set("Date"), test.saved);
  }
}

// "Rec" is the spin box's text as it stands, also when empty; it reads back as a number.
TEST_F(DialogTest, RecIsWrittenAsTheSpinBoxText) {
  // An empty box writes an empty Rec, which reads back as 1; "007" is written as typed and shows
  // as 7.
  const std::pair<const char*, const char*> cases[] = {{"", "1"}, {"007", "7"}, {"250", "250"}};
  StartWith();
  for (const auto& [typed, shown] : cases) {
    SCOPED_TRACE(typed);
    WorkDialog([&](TSorvaB& dialog) { dialog.Spin1.SetText(typed); });
    EXPECT_EQ(Set("Rec"), typed);
    Restart();
    WorkDialog([&](TSorvaB& dialog) { EXPECT_EQ(dialog.Spin1.Text(), shown); });
  }
}

// A "Band" value with only the Check17/Check18 bits shows no band box and is written
// back as it was; 0 alone means AllBand.
TEST_F(DialogTest, BandBitsOfTheTwoCheckBoxesAloneSetNoBand) {
  // 1 << 16 | 1 << 17 is 196608. Clearing Check18 leaves 65536, clearing Check17 as well leaves 0,
  // and at the next show box 16 is checked.
  const int both = 1 << 16 | 1 << 17;
  StartWith("[Set]\r\nBand=" + std::to_string(both) + "\r\n");
  WorkDialog([](TSorvaB& dialog) {
    EXPECT_EQ(CheckedBands(dialog), std::vector<int>{});
    EXPECT_TRUE(dialog.Check17.Checked() && dialog.Check18.Checked());
  });
  EXPECT_EQ(Set("Band"), std::to_string(both));
  WorkDialog([](TSorvaB& dialog) { dialog.Check18.SetChecked(false); });
  EXPECT_EQ(Set("Band"), std::to_string(1 << 16));
  WorkDialog([](TSorvaB& dialog) { dialog.Check17.SetChecked(false); });
  EXPECT_EQ(Set("Band"), "0");
  WorkDialog([](TSorvaB& dialog) { EXPECT_EQ(CheckedBands(dialog), std::vector<int>{16}); });
}

// The hints of the controls, and no input method in the boxes for marks and modes (the
// award keyword boxes keep theirs: keywords may be Japanese).
TEST_F(DialogTest, ControlsCarryTheirHintsAndTheNumberBoxesNoInputMethod) {
  StartWith();
  TSorvaB& dialog = *dialog_;
  // The hints are written in UTF-8 here and compared after conversion to CP932.
  const std::string font_hint = platform::Utf8ToCp932("Shift＋クリックでフォント初期化");
  const std::pair<ui::TWinControl*, std::string> hints[] = {
      {&dialog.Edit1, platform::Utf8ToCp932("電波型式を指定しない場合は空欄")},
      {&dialog.Edit2, platform::Utf8ToCp932("交信済みを囲みます")},
      {&dialog.Edit3, platform::Utf8ToCp932("QSL受領済みを囲みます")},
      {&dialog.Edit4, platform::Utf8ToCp932("QSL受領あきらめマーク")},
      {&dialog.Speed1, font_hint},
      {&dialog.Speed2, font_hint},
      {&dialog.Edit5, ""},
      {&dialog.BitBtn1, ""},
  };
  for (const auto& [control, hint] : hints) {
    EXPECT_EQ(backend().Find(control->Id())->hint, hint) << control->Caption();
  }
  // The input method is off in the four mark and mode boxes, and on in Edit5 and in the first and
  // last award boxes.
  for (ui::TWinControl* box : {&dialog.Edit1, &dialog.Edit2, &dialog.Edit3, &dialog.Edit4}) {
    EXPECT_FALSE(backend().Find(box->Id())->input_method_enabled) << box->Hint();
  }
  for (ui::TEdit* box : {&dialog.Edit5, dialog.Awd[0].get(), dialog.Awd[23].get()}) {
    EXPECT_TRUE(backend().Find(box->Id())->input_method_enabled);
  }
}

TEST_F(DialogTest, BlankBracketsAreRestoredAtTheNextShow) {
  StartWith();
  WorkDialog([](TSorvaB& dialog) {
    dialog.Edit2.SetText("");
    // An emptied box and " )" both show the defaults "<>" and "()" at the next show.
    dialog.Edit3.SetText(" )");
  });
  WorkDialog([](TSorvaB& dialog) {
    EXPECT_EQ(dialog.Edit2.Text(), "<>");
    EXPECT_EQ(dialog.Edit3.Text(), "()");
  });
}

}  // namespace

namespace {

// The tally settings as the file would hold them, to compare two states whole.
std::string SettingsText(const tally::TallySettings& settings) {
  // A store with an empty path stays in memory, so building the comparison text touches no file.
  TKrxIni store{std::string()};
  tally::SaveTallySettings(settings, store, true);
  return store.Text();
}

// Changes every kind of control the dialog has.
void ChangeEverything(TSorvaB& dialog) {
  dialog.Edit1.SetText("SSB");
  dialog.Edit2.SetText("[]");
  dialog.Edit4.SetText("*");
  dialog.Spin1.SetText("99");
  dialog.Edit5.SetText("22/02/02");
  dialog.Check(16).SetChecked(false);
  dialog.Check(5).SetChecked(true);
  dialog.Check18.SetChecked(true);
  dialog.Awd[3]->SetText("XYZ");
  dialog.Combo1.SetItemIndex(0);
  dialog.Radio6.SetChecked(true);
  dialog.Check29.SetChecked(true);
  dialog.KoteiChk.SetState(ui::CheckState::kGrayed);
}

// Cancel and Esc leave the settings, in memory and in the file, as the dialog found them,
// and the next show shows them again; Close keeps the changes.
TEST_F(DialogTest, CancelAndEscBackOutOfEveryChange) {
  const std::pair<const char*, std::function<void(TSorvaB&)>> ways_out[] = {
      {"Cancel button", [](TSorvaB& dialog) { dialog.BitBtn2.Click(); }},
      {"Esc", [](TSorvaB& dialog) {
         // Esc reaches the dialog as a kCancelKey event.
         ui::Event escape{ui::EventKind::kCancelKey};
         dialog.Dispatch(escape);
       }},
  };
  StartWith("[Set]\r\nMode=CW\r\nAwd3=ABC\r\nDate=20/01/01\r\nRec=5\r\n");
  // Snapshots of the file text and of the settings as saved, to compare against after each way
  // out.
  const std::string file_before = station_->Settings->Text();
  const std::string settings_before = SettingsText(station_->TallySettings);
  for (const auto& [name, way_out] : ways_out) {
    SCOPED_TRACE(name);
    WorkDialog([&](TSorvaB& dialog) {
      ChangeEverything(dialog);
      way_out(dialog);
      EXPECT_FALSE(dialog.Visible());
    });
    EXPECT_EQ(station_->Settings->Text(), file_before);
    EXPECT_EQ(SettingsText(station_->TallySettings), settings_before);
    EXPECT_FALSE(station_->Award.OverwriteMark);
    // Check29, changed by ChangeEverything, is unchecked again after backing out.
    EXPECT_FALSE(dialog_->Check29.Checked());
    WorkDialog([](TSorvaB& dialog) {
      EXPECT_EQ(dialog.Edit1.Text(), "CW");
      EXPECT_EQ(dialog.Spin1.Text(), "5");
      EXPECT_EQ(dialog.Edit5.Text(), "20/01/01");
      EXPECT_EQ(CheckedBands(dialog), std::vector<int>{16});
      EXPECT_EQ(dialog.Awd[3]->Text(), "ABC");
      EXPECT_EQ(dialog.KoteiChk.Caption(), kPortableAndFixed);
      EXPECT_EQ(dialog.Combo1.ItemIndex(), 1);
      // Cancelled, so the next way out starts from the same state.
      dialog.BitBtn2.Click();
    });
  }
  // Close keeps what was changed.
  WorkDialog(ChangeEverything);
  EXPECT_EQ(Set("Mode"), "SSB");
  EXPECT_EQ(Set("Rec"), "99");
  EXPECT_TRUE(station_->Award.OverwriteMark);
}

}  // namespace
