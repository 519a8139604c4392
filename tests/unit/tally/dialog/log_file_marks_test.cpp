// What follows a tally from a log file: the commands that read a target's QSO by the
// number in its entry, which is a place in the log file, not a record of the database.
#include <memory>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "headless/recording_spreadsheet.h"
#include "logger_link/link_protocol.h"
#include "mst_writer.h"
#include "support/korvax_absent.h"
#include "targets/comma_text.h"

namespace {

constexpr char kAwardName[] = "\x93\xb9\x82\xcc\x89w";  // 道の駅

std::string Adif(const std::string& call, const std::string& date, const std::string& time,
                 const std::string& comment) {
  return "<CALL:" + std::to_string(call.size()) + ">" + call + "<QSO_DATE:8>" + date + "<TIME_ON:4>" + time +
         "<FREQ:6>14.074<MODE:3>FT8<COMMENT:" + std::to_string(comment.size()) + ">" + comment + "<EOR>\r\n";
}

class LogFileMarksTest : public DialogTest {
 protected:
  // A database with other QSOs at the numbers 1 and 2, a log file whose first two QSOs
  // are, and a tally from the log file.
  void TallyFromLogBesideADatabase() {
    korvax::MstWriter writer(Path("log.mst"));
    writer.Append({.call = "JA0ZZZ", .date = "20/01/01", .time = "01:01", .frequency = "7.025", .mode = "CW"});
    writer.Append({.call = "JA0YYY", .date = "20/01/02", .time = "02:02", .frequency = "7.025", .mode = "CW"});
    ASSERT_TRUE(writer.Finish());
    const std::string log = Path("log.adi");
    WriteFile(log, "<EOH>\r\n" + Adif("JA1AAA", "20210501", "1234", "A-1,") +
                       Adif("JA2BBB", "20210502", "0605", "A-2,"));
    WriteSettings("[Main]\r\nQSO=" + Path("log.mst") + "\r\n[LogSource]\r\nKind=1\r\nFile=" + log + "\r\n");
    std::string list = ListText(12);
    list.replace(0, list.find('\r'), "No,Name,Code,Place,Worked," + std::string(kAwardName) + ",,0");
    WriteFile(Path("list.scsv"), list);
    backend().spreadsheet = spreadsheet_;
    Start({Path("list.scsv")});
    WorkDialog([](TSorvaB& dialog) { dialog.Button1.Click(); });
    ASSERT_EQ(Field4(1), "JA1AAA<1>");
    backend().message_boxes.clear();
  }

  // Field 4 of target line `line`; empty when the line has none.
  std::string Field4(int line) const {
    const auto fields = targets::SplitCommaText(station_->TargetLines[static_cast<size_t>(line)]);
    return fields.size() > 4 ? fields[4] : std::string();
  }

  std::shared_ptr<headless::RecordingSpreadsheet> spreadsheet_ =
      std::make_shared<headless::RecordingSpreadsheet>();
};

// The export with each target's first QSO takes that QSO from the log file the marks came
// from, with the logging program's library or without it, never the database's QSO
// that happens to have the same number.
TEST_F(LogFileMarksTest, TheExportWithQsosTakesThemFromTheLogFile) {
  for (const bool library : {true, false}) {
    SCOPED_TRACE(library ? "with the library" : "without the library");
    std::unique_ptr<ScopedKorvaxAbsent> absent;
    if (!library) absent = std::make_unique<ScopedKorvaxAbsent>();
    TallyFromLogBesideADatabase();
    station_->N13->Click();
    const std::vector<std::string> titles = spreadsheet_->RowCells(1);
    ASSERT_GE(titles.size(), 10u);
    EXPECT_EQ(titles[5], "Call");
    const std::vector<std::string> first = spreadsheet_->RowCells(2);
    ASSERT_GE(first.size(), 10u);
    EXPECT_EQ((std::vector<std::string>(first.begin() + 5, first.begin() + 10)),
              (std::vector<std::string>{"JA1AAA", "2021/05/01", "12:34", "14.074", "FT8"}));
    const std::vector<std::string> second = spreadsheet_->RowCells(3);
    ASSERT_GE(second.size(), 6u);
    EXPECT_EQ(second[5], "JA2BBB");
    EXPECT_TRUE(backend().message_boxes.empty());
    ASSERT_TRUE(CloseAndEnd());
    backend().message_boxes.clear();
    spreadsheet_ = std::make_shared<headless::RecordingSpreadsheet>();
  }
}

// Ctrl+L asks the logging program to show a QSO of its database by its number; an entry of
// a log file names a place in that file, so no number goes to the logging program (it
// would show some other QSO).
TEST_F(LogFileMarksTest, ShowQsoSendsNoPlaceOfALogFileAsARecordNumber) {
  TallyFromLogBesideADatabase();
  app_.copy_data().windows["TKrxin"] = 0x4242;
  station_->Timer1Timer();
  ASSERT_EQ(station_->KorvaxWnd, 0x4242u);
  station_->dGrid1.SetRow(1);
  station_->Timer2Timer();
  ASSERT_EQ(station_->Combo1.Items(), std::vector<std::string>{"JA1AAA<1>"});
  station_->Show1->Click();
  for (const auto& sent : app_.copy_data().sent) {
    EXPECT_NE(sent.code, logger_link::kShowQso);
  }
}

// A band box counts a log file's QSO on that band also when the file names only its BAND
// (as many loggers write older QSOs).
TEST_F(LogFileMarksTest, EveryBandBoxCountsItsBandFromALogFile) {
  struct Case {
    int box;  // Check1..Check15
    std::string band_or_freq;
  };
  const Case cases[] = {
      {4, "<BAND:3>30m"}, {12, "<BAND:4>70cm"}, {13, "<BAND:4>23cm"}, {14, "<BAND:4>13cm"}, {15, "<BAND:3>6cm"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.band_or_freq);
    const std::string log = Path("bands.adi");
    WriteFile(log, "<EOH>\n<CALL:6>JA1AAA<QSO_DATE:8>20210501" + test.band_or_freq +
                       "<MODE:2>CW<COMMENT:4>A-1,<EOR>\n");
    WriteSettings("[LogSource]\r\nKind=1\r\nFile=" + log + "\r\n");
    std::string list = ListText(12);
    list.replace(0, list.find('\r'), "No,Name,Code,Place,Worked," + std::string(kAwardName) + ",,0");
    WriteFile(Path("list.scsv"), list);
    Start({Path("list.scsv")});
    WorkDialog([&](TSorvaB& dialog) {
      dialog.Check(test.box).SetChecked(true);
      dialog.Check(16).SetChecked(false);
      dialog.Button1.Click();
    });
    EXPECT_EQ(Field4(1), "JA1AAA<1>");
    ASSERT_TRUE(CloseAndEnd());
    backend().message_boxes.clear();
  }
}

// A UTF-8 log without a byte-order mark whose first many QSOs are plain ASCII (an older
// part of the log, before codes were typed in Japanese): a code further down still counts.
TEST_F(LogFileMarksTest, AUtf8LogWhoseJapaneseStartsLateIsReadAsUtf8) {
  std::string log = "<ADIF_VER:5>3.1.4<EOH>\n";
  while (log.size() < 100 * 1024) log += Adif("JA9ZZZ", "20200101", "0000", "no code here at all, ");
  const std::string code = "\xe2\x96\xa1" "01-003,";  // □01-003, in UTF-8
  log += Adif("JA3CCC", "20210503", "0303", code);
  WriteFile(Path("utf8.adi"), log);
  WriteSettings("[LogSource]\r\nKind=1\r\nFile=" + Path("utf8.adi") + "\r\n");
  std::string list = "No,Name,Code,Place,Worked," + std::string(kAwardName) + ",,0\r\n";
  for (int n = 1; n <= 12; ++n) {
    list += "\x81\xa0" "01-00" + std::to_string(n) + ",Name,0101,Place\r\n";  // □01-00n
  }
  WriteFile(Path("list.scsv"), list);
  Start({Path("list.scsv")});
  WorkDialog([](TSorvaB& dialog) { dialog.Button1.Click(); });
  EXPECT_EQ(Field4(3).substr(0, 7), "JA3CCC<");
}

// Park, flora-and-fauna and summit lists hold the references as these fields write them
// (JA-0001, JAFF-0001, JA/TK-001). Naming the field is enough for them to count; no
// keyword of another award needs to be set up first.
TEST_F(LogFileMarksTest, ReferencesOfANamedFieldCountOnAListOfThoseReferences) {
  struct Case {
    const char* field;
    std::string value;
    const char* prefix;  // target n's code: the prefix and n in `digits` digits
    int digits;
  };
  const Case cases[] = {
      {"POTA_REF", "JA-0002@JA-13,JA-0003", "JA-", 4},
      {"WWFF_REF", "JAFF-0002", "JAFF-", 4},
      {"SOTA_REF", "JA/TK-002", "JA/TK-", 3},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.field);
    const std::string log = Path("refs.adi");
    WriteFile(log, "<EOH>\n<CALL:6>JA1AAA<QSO_DATE:8>20210501<FREQ:5>7.025<MODE:2>CW<" +
                       std::string(test.field) + ":" + std::to_string(test.value.size()) + ">" + test.value +
                       "<EOR>\n");
    WriteSettings("[LogSource]\r\nKind=1\r\nFile=" + log + "\r\n[AwardCode]\r\n" + kAwardName +
                  ".Field=" + test.field + "\r\n");
    std::string list = "No,Name,Code,Place,Worked," + std::string(kAwardName) + ",,0\r\n";
    for (int n = 1; n <= 12; ++n) {
      std::string number = std::to_string(n);
      const std::string code = test.prefix + std::string(static_cast<size_t>(test.digits) - number.size(), '0') + number;
      list += code + ",Name,0101,Place\r\n";
    }
    WriteFile(Path("list.scsv"), list);
    Start({Path("list.scsv")});
    WorkDialog([](TSorvaB& dialog) { dialog.Button1.Click(); });
    EXPECT_EQ(Field4(1), "");
    EXPECT_EQ(Field4(2), "JA1AAA<1>");
    if (test.value.find(',') != std::string::npos) {
      EXPECT_EQ(Field4(3), "JA1AAA<1>");
    }
    ASSERT_TRUE(CloseAndEnd());
    backend().message_boxes.clear();
  }
}

}  // namespace
