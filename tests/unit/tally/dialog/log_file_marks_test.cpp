// What follows a tally from a log file: the commands that read a target's QSO by the
// number in its entry, which is a place in the log file, not a record of the database.
#include <algorithm>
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
  // The award's list of twelve targets, opened with `settings` (which name the log file).
  void StartOnAwardList(const std::string& settings) {
    WriteSettings(settings);
    std::string list = ListText(12);
    list.replace(0, list.find('\r'), "No,Name,Code,Place,Worked," + std::string(kAwardName) + ",,0");
    WriteFile(Path("list.scsv"), list);
    Start({Path("list.scsv")});
  }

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
    backend().spreadsheet = spreadsheet_;
    StartOnAwardList("[Main]\r\nQSO=" + Path("log.mst") + "\r\n[LogSource]\r\nKind=1\r\nFile=" + log + "\r\n");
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
    StartOnAwardList("[LogSource]\r\nKind=1\r\nFile=" + log + "\r\n");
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

// A ZA list (its codes matched through the QTH code, CNTY in a log file) and a numbered
// list with the table for the spreadsheet (with the time column) tallied from a log file
// end as from the database with the same QSOs: the same marks and the same QSO table on
// the clipboard.
TEST_F(LogFileMarksTest, TheClipboardTableFromALogFileIsTheDatabasesTable) {
  struct Qso {
    const char* call;
    const char* date;  // yy/mm/dd
    const char* qth;
    const char* code;
    char qsl;
  };
  // In date order, as the logging program keeps them (a log file is read by date, a
  // database by record number).
  const Qso qsos[] = {{"JA2BBB", "14/08/31", "0102", "A-2,", ' '},  // before the ZA rules' start
                      {"JA4DDD", "19/12/24", "0101", "A-1,", ' '},
                      {"JA3CCC", "20/02/03", "0103", "A-3,", 'Y'},
                      {"JA1AAA", "21/05/01", "0101", "A-1,", ' '}};
  korvax::MstWriter writer(Path("log.mst"));
  std::string log = "<EOH>\n";
  for (const Qso& qso : qsos) {
    // The database's code in Remarks2, which the default remarks choice reads.
    writer.Append({.call = qso.call, .date = qso.date, .time = "12:34", .qth = qso.qth, .qsl_mark = qso.qsl,
                   .frequency = "7.025", .mode = "CW", .remarks2 = qso.code});
    const std::string date = std::string("20") + qso.date[0] + qso.date[1] + qso.date[3] + qso.date[4] +
                             qso.date[6] + qso.date[7];
    log += "<CALL:6>" + std::string(qso.call) + "<QSO_DATE:8>" + date + "<TIME_ON:4>1234<FREQ:5>7.025" +
           "<MODE:2>CW<CNTY:4>" + qso.qth + "<COMMENT:4>" + qso.code + (qso.qsl == 'Y' ? "<QSL_RCVD:1>Y" : "") +
           "<EOR>\n";
  }
  ASSERT_TRUE(writer.Finish());
  WriteFile(Path("log.adi"), log);
  std::string za_list = "No,Name,Code,Place,Worked,ZA,,0\r\n";
  for (int n = 1; n <= 60; ++n) {
    const std::string number = std::to_string(100 + n);
    za_list += "ZA-0" + number + ",Name,,0" + number + "\r\n";
  }
  std::string numbered_list = ListText(60);
  numbered_list.replace(0, numbered_list.find('\r'), "No,Name,Code,Place,Worked," + std::string(kAwardName) + ",,0");

  for (const bool za : {true, false}) {
    SCOPED_TRACE(za ? "ZA list" : "numbered list with the time column");
    WriteFile(Path("list.scsv"), za ? za_list : numbered_list);
    std::vector<std::string> marks[2];
    std::string tables[2];
    for (int from_log = 0; from_log < 2; ++from_log) {
      SCOPED_TRACE(from_log ? "log file" : "database");
      WriteSettings("[Main]\r\nQSO=" + Path("log.mst") + "\r\n" +
                    (from_log ? "[LogSource]\r\nKind=1\r\nFile=" + Path("log.adi") + "\r\n" : std::string()));
      Start({Path("list.scsv")});
      backend().clipboard.clear();
      WorkDialog([&](TSorvaB& dialog) {
        if (!za) dialog.Check17.SetChecked(true);
        dialog.Button1.Click();
      });
      for (int line = 1; line <= 60; ++line) marks[from_log].push_back(Field4(line));
      tables[from_log] = backend().clipboard;
      ASSERT_TRUE(CloseAndEnd());
      backend().message_boxes.clear();
    }
    EXPECT_EQ(marks[0][0], "JA1AAA<4>:JA4DDD<2>");
    EXPECT_NE(tables[0].find(za ? "JA1AAA\t21/05/01\t7.025\tCW" : "JA1AAA\t21/05/01\t12:34\t7.025"), std::string::npos)
        << tables[0];
    EXPECT_EQ(marks[1], marks[0]);
    EXPECT_EQ(tables[1], tables[0]);
  }
}

// "Rec" is a record number of the logging program's database, and the settings file keeps
// it for that database. A tally from a short log file, whose places end below it, does not
// turn the database's start record into 1.
TEST_F(LogFileMarksTest, ATallyFromALogFileKeepsTheDatabasesStartRecord) {
  const std::string log = Path("short.adi");
  WriteFile(log, "<EOH>\n" + Adif("JA1AAA", "20210501", "1234", "A-1,"));
  StartOnAwardList("[Set]\r\nRec=500\r\n[LogSource]\r\nKind=1\r\nFile=" + log + "\r\n");
  WorkDialog([](TSorvaB& dialog) { dialog.Button1.Click(); });
  EXPECT_EQ(Field4(1), "JA1AAA<1>");
  WorkDialog([](TSorvaB& dialog) { Click(dialog.Radio9); });  // back to the database
  EXPECT_EQ(station_->Settings->ReadString("Set", "Rec", ""), "500");
}

// The report names a damaged record with its line and the reason, in the language of the
// rest of the box.
TEST_F(LogFileMarksTest, TheReasonsForSkippedRecordsAreJapanese) {
  const std::string log = Path("damaged.adi");
  WriteFile(log, "<EOH>\n" + Adif("JA1AAA", "20210501", "1234", "A-1,") +
                     "<CALL:x>JA2BBB<QSO_DATE:8>20210502<EOR>\n<CALL:6>JA3CCC<QSO_DATE:8>20210503<COMMENT:9>A-3");
  StartOnAwardList("[LogSource]\r\nKind=1\r\nFile=" + log + "\r\n");
  WorkDialog([](TSorvaB& dialog) { dialog.Button1.Click(); });
  ASSERT_EQ(backend().message_boxes.size(), 1u);
  const std::string& report = backend().message_boxes[0].text;
  const std::string line_mark = "\x8d\x73\x96\xda: ";  // 行目:
  size_t reasons = 0;
  for (size_t at = report.find(line_mark); at != std::string::npos; at = report.find(line_mark, at + 1)) {
    ++reasons;
    const size_t from = at + line_mark.size();
    const std::string reason = report.substr(from, report.find('\r', from) - from);
    const bool japanese = std::any_of(reason.begin(), reason.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x81; });
    EXPECT_TRUE(japanese) << reason;
  }
  EXPECT_EQ(reasons, 2u) << report;
}

// Many loggers export the newest QSO first. With a start date, the QSOs since that date
// count however the file is ordered: the older QSOs at its end do not end the reading
// before the newer ones at its top are reached.
TEST_F(LogFileMarksTest, AStartDateCountsTheNewQsosOfAFileWrittenNewestFirst) {
  std::string log = "<EOH>\n" + Adif("JA1AAA", "20210510", "1234", "A-1,");
  for (int day = 12; day >= 1; --day) {
    log += Adif("JA9ZZZ", "201901" + std::string(day < 10 ? "0" : "") + std::to_string(day), "0000", "A-2,");
  }
  WriteFile(Path("newest_first.adi"), log);
  StartOnAwardList("[Set]\r\nDate=21/01/01\r\n[LogSource]\r\nKind=1\r\nFile=" + Path("newest_first.adi") + "\r\n");
  WorkDialog([](TSorvaB& dialog) { dialog.Button1.Click(); });
  EXPECT_EQ(Field4(1), "JA1AAA<1>");
  EXPECT_EQ(Field4(2), "");
}

}  // namespace
