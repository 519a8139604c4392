// The QSO source in the tally dialog: the choice and the award's code rules shown and kept,
// the database greyed when it cannot be used, and a tally from a log file.
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "targets/comma_text.h"
#include "ui/message_box.h"

namespace {

constexpr char kAwardName[] = "\x93\xb9\x82\xcc\x89w";  // 道の駅
constexpr char kRemarksFields[] = "COMMENT, NOTES";
constexpr char kNoLogFile[] =
    "\x8fW\x8cv\x82\xb7\x82\xe9\x83\x8d\x83O\x83t\x83@\x83" "C\x83\x8b\x82\xf0\x8ew\x92\xe8\x82\xb5\x82\xc4"
    "\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81" "B";  // 集計するログファイルを指定してください。
constexpr char kNoLibrary[] = "Korvax50.dll\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1";  // Korvax50.dllがありません

std::string Adif(const std::string& call, const std::string& comment, const std::string& qsl = "") {
  std::string record = "<CALL:" + std::to_string(call.size()) + ">" + call +
                       "<QSO_DATE:8>20210501<TIME_ON:4>1234<FREQ:5>7.025<MODE:2>CW<COMMENT:" +
                       std::to_string(comment.size()) + ">" + comment;
  if (!qsl.empty()) record += "<QSL_RCVD:1>" + qsl;
  return record + "<EOR>\r\n";
}

class LogSourceTest : public DialogTest {
 protected:
  TStation& StartWithLog(const std::string& log_path, const std::string& more_settings = "") {
    return StartWith("[LogSource]\r\nKind=1\r\nFile=" + log_path + "\r\n" + more_settings, kAwardName);
  }

  std::string Field4(int line) const {
    const auto fields = targets::SplitCommaText(station_->TargetLines[static_cast<size_t>(line)]);
    return fields.size() > 4 ? fields[4] : std::string();
  }

  std::string Read(const std::string& section, const std::string& key) const {
    return station_->Settings->ReadString(section, key, "<missing>");
  }
};

TEST_F(LogSourceTest, NothingChosenShowsTheDatabaseAndWritesNoKeys) {
  StartWith("", kAwardName);
  WorkDialog([](TSorvaB& dialog) {
    EXPECT_TRUE(dialog.Radio9.Checked() && dialog.Radio9.Enabled());
    EXPECT_FALSE(dialog.Radio10.Checked());
    EXPECT_FALSE(dialog.Label7.Visible());
    EXPECT_FALSE(dialog.Combo2.Enabled() || dialog.Button2.Enabled() || dialog.Combo4.Enabled());
    EXPECT_EQ(dialog.Combo2.Text(), "");
    EXPECT_EQ(dialog.Combo3.ItemIndex(), 0);
    EXPECT_EQ(dialog.Combo4.Text(), kRemarksFields);
    EXPECT_EQ(dialog.Combo5.ItemIndex(), 2);
  });
  for (const char* key : {"Kind", "File", "Encoding", "Recent1"}) EXPECT_EQ(Read("LogSource", key), "<missing>") << key;
  for (const char* what : {".Field", ".Sig", ".Confirm"}) {
    EXPECT_EQ(Read("AwardCode", kAwardName + std::string(what)), "<missing>") << what;
  }
}

// What the dialog shows comes from the settings, what it is left showing goes back into
// them, and a restart shows it again.
TEST_F(LogSourceTest, SourceAndCodeRulesSurviveARestart) {
  const std::string award(kAwardName);
  StartWithLog("C:\\logs\\a.adi", "Encoding=utf8\r\nRecent1=C:\\logs\\a.adi\r\nRecent2=D:\\old.adx\r\n"
               "[AwardCode]\r\n" + award + ".Field=POTA_REF\r\n" + award + ".Confirm=0\r\n");
  WorkDialog([](TSorvaB& dialog) {
    EXPECT_TRUE(dialog.Radio10.Checked());
    EXPECT_FALSE(dialog.Radio9.Checked());
    EXPECT_TRUE(dialog.Combo2.Enabled() && dialog.Combo5.Enabled());
    EXPECT_EQ(dialog.Combo2.Text(), "C:\\logs\\a.adi");
    EXPECT_EQ(dialog.Combo2.Items(), (std::vector<std::string>{"C:\\logs\\a.adi", "D:\\old.adx"}));
    EXPECT_EQ(dialog.Combo3.ItemIndex(), 2);  // UTF-8
    EXPECT_EQ(dialog.Combo4.Text(), "POTA_REF");
    EXPECT_EQ(dialog.Combo5.ItemIndex(), 0);

    dialog.Combo2.SetText("  \"D:\\old.adx\" ");  // pasted as the file manager copies a path
    dialog.Combo3.SetItemIndex(3);
    dialog.Combo4.SetText("sig_info");
    dialog.Edit6.SetText(" POTA ");
    dialog.Combo5.SetItemIndex(1);
  });
  EXPECT_EQ(Read("LogSource", "Kind"), "1");
  EXPECT_EQ(Read("LogSource", "File"), "D:\\old.adx");
  EXPECT_EQ(Read("LogSource", "Encoding"), "Latin-1");
  EXPECT_EQ(Read("AwardCode", award + ".Field"), "sig_info");
  EXPECT_EQ(Read("AwardCode", award + ".Sig"), "POTA");
  EXPECT_EQ(Read("AwardCode", award + ".Confirm"), "1");

  Restart();
  WorkDialog([](TSorvaB& dialog) {
    EXPECT_TRUE(dialog.Radio10.Checked());
    EXPECT_EQ(dialog.Combo2.Text(), "D:\\old.adx");
    EXPECT_EQ(dialog.Combo3.ItemIndex(), 3);
    EXPECT_EQ(dialog.Combo4.Text(), "sig_info");
    EXPECT_EQ(dialog.Edit6.Text(), "POTA");
    EXPECT_EQ(dialog.Combo5.ItemIndex(), 1);
    // Back to the database and to the remarks: their keys go.
    Click(dialog.Radio9);
    EXPECT_FALSE(dialog.Radio10.Checked());
    EXPECT_FALSE(dialog.Combo4.Enabled());
    dialog.Combo3.SetItemIndex(0);
    dialog.Combo4.SetItemIndex(0);
    dialog.Combo5.SetItemIndex(2);
  });
  EXPECT_EQ(Read("LogSource", "Kind"), "<missing>");
  EXPECT_EQ(Read("LogSource", "File"), "D:\\old.adx");  // still offered next time
  EXPECT_EQ(Read("LogSource", "Encoding"), "<missing>");
  EXPECT_EQ(Read("AwardCode", award + ".Field"), "<missing>");
  EXPECT_EQ(Read("AwardCode", award + ".Confirm"), "<missing>");
}

TEST_F(LogSourceTest, TheFileDialogChoosesALogFile) {
  StartWith("", kAwardName);
  const std::string chosen = Path("my log.adi");
  backend().open_dialog_answers.push_back(chosen);
  WorkDialog([&](TSorvaB& dialog) {
    dialog.Button2.Click();
    EXPECT_EQ(dialog.Combo2.Text(), chosen);
    EXPECT_TRUE(dialog.Radio10.Checked());
    EXPECT_FALSE(dialog.Radio9.Checked());
    EXPECT_TRUE(dialog.Combo4.Enabled());
  });
  ASSERT_EQ(backend().open_dialogs.size(), 1u);
  const ui::OpenDialogOptions& shown = backend().open_dialogs[0];
  EXPECT_EQ(shown.title, "QSO\x83\x8d\x83O\x82\xf0\x8aJ\x82\xad");  // QSOログを開く
  EXPECT_NE(shown.filter.find("*.adi;*.adif;*.adx"), std::string::npos);
  EXPECT_NE(shown.filter.find("|*.*"), std::string::npos);
  EXPECT_TRUE(shown.must_exist);
  EXPECT_EQ(Read("LogSource", "File"), Path("my log.adi"));
  EXPECT_EQ(Read("LogSource", "Kind"), "1");
}

// Without the logging program's library the database is greyed with the reason beside it,
// and a log file the operator used before becomes the source.
TEST_F(LogSourceTest, AnUnusableDatabaseIsGreyedWithItsReason) {
  struct Case {
    std::string settings;
    bool log_file_chosen;
  };
  const Case cases[] = {
      {"[LogSource]\r\nRecent1=C:\\logs\\a.adi\r\n", true},
      {"", false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.settings);
    WriteSettings(test.settings);
    StartWith("", kAwardName);
    dialog_->DatabaseUnavailable = [] { return std::optional<std::string>(kNoLibrary); };
    const std::vector<std::string> lines_before = station_->TargetLines;
    WorkDialog([&](TSorvaB& dialog) {
      EXPECT_FALSE(dialog.Radio9.Enabled());
      EXPECT_TRUE(dialog.Label7.Visible());
      EXPECT_EQ(dialog.Label7.Caption(), kNoLibrary);
      EXPECT_EQ(dialog.Radio10.Checked(), test.log_file_chosen);
      EXPECT_EQ(dialog.Radio9.Checked(), !test.log_file_chosen);
      if (test.log_file_chosen) {
        EXPECT_EQ(dialog.Combo2.Text(), "C:\\logs\\a.adi");
        return;
      }
      dialog.Button1.Click();  // the database that cannot be used says why, and nothing more
      ASSERT_EQ(backend().message_boxes.size(), 1u);
      EXPECT_EQ(backend().message_boxes[0].text, kNoLibrary);
      EXPECT_EQ(backend().message_boxes[0].flags & ui::kMbIconMask, ui::kMbIconError);
    });
    EXPECT_EQ(station_->TargetLines, lines_before);
    EXPECT_FALSE(station_->Save1->Enabled());
    ASSERT_TRUE(CloseAndEnd());
    backend().message_boxes.clear();
  }
}

// A tally from a log file marks the list as one from the database does; the file is read
// again at the next tally, so QSOs the logger added since then count.
TEST_F(LogSourceTest, ATallyFromALogFileMarksTheListAndSeesTheFileGrow) {
  const std::string log = Path("log.adi");
  std::string text = "made by hand\r\n<ADIF_VER:5>3.1.4<EOH>\r\n" + Adif("JA1AAA", "A-1,") +
                     Adif("JA2BBB", "A-2,", "Y");
  WriteFile(log, text);
  StartWithLog(log);
  WorkDialog([](TSorvaB& dialog) { dialog.Button1.Click(); });
  EXPECT_EQ(Field4(1), "JA1AAA<1>");
  EXPECT_EQ(Field4(2), "JA2BBB(2)");
  EXPECT_EQ(Field4(3), "");
  EXPECT_EQ(station_->WorkedCount, 2);
  EXPECT_TRUE(station_->Save1->Enabled());
  ASSERT_EQ(backend().message_boxes.size(), 1u);
  EXPECT_EQ(backend().message_boxes[0].caption, kAwardName);
  EXPECT_EQ(backend().message_boxes[0].flags, ui::kMbOk | ui::kMbIconInformation);
  EXPECT_EQ(Read("LogSource", "Recent1"), log);  // tallied: first of the recent files

  WriteFile(log, text + Adif("JA3CCC", "A-3,"));
  WorkDialog([](TSorvaB& dialog) { dialog.Button1.Click(); });
  EXPECT_EQ(Field4(3), "JA3CCC<3>");
  EXPECT_EQ(station_->WorkedCount, 3);
}

// The code field and the confirmations chosen in the dialog are the ones the tally uses.
TEST_F(LogSourceTest, TheCodeRulesShownAreTheOnesTallied) {
  const std::string log = Path("pota.adi");
  WriteFile(log, "<EOH>\n<CALL:6>JA1AAA<QSO_DATE:8>20210501<FREQ:5>7.025<MODE:2>CW<COMMENT:4>A-3,"
                 "<POTA_REF:7>A-1,A-2<LOTW_QSL_RCVD:1>Y<EOR>\n");
  struct Case {
    const char* fields;
    int confirm;  // Combo5's item
    std::vector<std::string> worked;  // field 4 of targets 1..3
  };
  const Case cases[] = {
      {kRemarksFields, 2, {"", "", "JA1AAA(1)"}},
      {"POTA_REF", 0, {"JA1AAA<1>", "JA1AAA<1>", ""}},  // a two-park QSO counts for both
      {"pota_ref", 1, {"JA1AAA(1)", "JA1AAA(1)", ""}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.fields + std::string(" ") + std::to_string(test.confirm));
    WriteSettings("");
    StartWithLog(log);
    WorkDialog([&](TSorvaB& dialog) {
      dialog.Combo4.SetText(test.fields);
      dialog.Combo5.SetItemIndex(test.confirm);
      dialog.Button1.Click();
    });
    EXPECT_EQ((std::vector<std::string>{Field4(1), Field4(2), Field4(3)}), test.worked);
    ASSERT_TRUE(CloseAndEnd());
    backend().message_boxes.clear();
  }
}

// A log file that cannot be used, or none named, is an error box; the list keeps its marks.
TEST_F(LogSourceTest, AnUnusableLogFileChangesNothing) {
  struct Case {
    const char* name;
    std::string bytes;  // empty name: no file written
  };
  const Case cases[] = {
      {"empty.adi", ""},
      {"header_only.adi", "<ADIF_VER:5>3.1.4<EOH>\r\n"},
      {"binary.adi", std::string("\x00\x01\x02\x03<EOR>", 9)},
      {"missing.adi", "<none>"},
      {"", "<none>"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const std::string path = *test.name == '\0' ? std::string() : Path(test.name);
    if (test.bytes != "<none>") WriteFile(path, test.bytes);
    // With no file named and none used before, the file box is empty.
    const std::string recent = path.empty() ? "" : "C:\\logs\\a.adi";
    WriteSettings("[LogSource]\r\nKind=1\r\nFile=" + path + "\r\nRecent1=" + recent + "\r\n");
    std::string list = ListText(12, {"JA9ZZZ<7>"});  // a mark from an earlier tally
    list.replace(0, list.find('\r'), "No,Name,Code,Place,Worked," + std::string(kAwardName) + ",,0");
    WriteFile(Path("list.scsv"), list);
    Start({Path("list.scsv")});
    const std::vector<std::string> lines_before = station_->TargetLines;
    WorkDialog([](TSorvaB& dialog) { dialog.Button1.Click(); });
    EXPECT_EQ(station_->TargetLines, lines_before);
    EXPECT_FALSE(station_->Save1->Enabled());
    ASSERT_EQ(backend().message_boxes.size(), 1u);
    EXPECT_EQ(backend().message_boxes[0].flags, ui::kMbOk | ui::kMbIconError);
    if (path.empty()) {
      EXPECT_EQ(backend().message_boxes[0].text, kNoLogFile);
    } else {
      EXPECT_FALSE(backend().message_boxes[0].text.empty());
    }
    EXPECT_EQ(Read("LogSource", "Recent1"), path.empty() ? "<missing>" : recent);
    EXPECT_EQ(Read("LogSource", "Recent2"), "<missing>");
    ASSERT_TRUE(CloseAndEnd());
    backend().message_boxes.clear();
  }
}

}  // namespace
