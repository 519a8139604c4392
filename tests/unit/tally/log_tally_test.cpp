// The tally with a log file as its QSO source: the same lists tallied from a database and
// from the same QSOs written as ADIF give the same lines; named fields with several codes,
// the QSL sources an award counts, damaged records, files that cannot be used, and a file
// that grows between two tallies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tally/log_file_source.h"
#include "tally/log_skip_reasons.h"
#include "tally/tally_engine.h"
#include "tally_test_support.h"

namespace {

using korvax::MstRecord;
using tally::TallyEnd;

const std::string kStation = "\x81\xa0";                 // □
const std::string kAward = "\x93\xb9\x82\xcc\x89w";       // 道の駅
const std::string kYanaizu = "\x96\xf6\x92\xc3";          // 柳津

// One ADIF field, its length in bytes.
std::string Field(const std::string& name, const std::string& value) {
  return value.empty() ? "" : "<" + name + ":" + std::to_string(value.size()) + ">" + value;
}

// The QSO as a logger writes it: 20yy date, hhmm time, CNTY for the QTH code, a '/' in
// the call for a portable station.
std::string AdifRecord(const MstRecord& qso, const std::string& extra = "") {
  std::string time = qso.time;
  if (time.size() >= 5) time = time.substr(0, 2) + time.substr(3, 2);
  return Field("CALL", qso.call) + Field("QSO_DATE", "20" + qso.date.substr(0, 2) + qso.date.substr(3, 2) + qso.date.substr(6, 2)) +
         Field("TIME_ON", time) + Field("CNTY", qso.qth) + Field("FREQ", qso.frequency) + Field("MODE", qso.mode) +
         Field("QSL_RCVD", qso.qsl_mark == ' ' ? "N" : "Y") + Field("COMMENT", qso.remarks1) +
         Field("NOTES", qso.remarks2) + extra + "<EOR>\r\n";
}

class LogTallyTest : public ::testing::Test {
 protected:
  LogTallyTest() {
    options.AwardName = kAward;
    options.source_kind = tally::QsoSourceKind::kLogFile;
    options.log_path = folder.Name("log.adi");
    options.database_path = folder.Name("log.mst");
  }

  void WriteLog(const std::string& bytes) {
    std::ofstream(options.log_path, std::ios::binary) << bytes;
  }

  std::vector<std::string> ListOf(const std::vector<std::string>& targets) {
    std::vector<std::string> list = {"No,Name,Code,Place,Worked," + kAward};
    list.insert(list.end(), targets.begin(), targets.end());
    if (options.AwardKeyword.empty()) options.AwardKeyword = list[1].substr(0, 6);
    return list;
  }

  tally::TallyResult TallyLog(const std::vector<std::string>& targets) {
    lines = ListOf(targets);
    return tally::RunLogTally(lines, options, callbacks);
  }

  std::vector<std::string> Worked() const { return tally_test::WorkedFields(lines); }

  TempFolder folder;
  tally::TallyOptions options;
  tally_test::RecordingCallbacks callbacks;
  std::vector<std::string> lines;
};

// The engine's rules do not care where the QSOs come from: a numbered list, a ZA list and
// a one-per-city list, with filters, tallied from a database and from the same QSOs as
// ADIF, end in the same lines and the same report.
TEST_F(LogTallyTest, SameLinesAsTheDatabaseForEveryListKind) {
  struct Case {
    const char* name;
    std::vector<std::string> targets;
    std::vector<MstRecord> qsos;
    uint32_t band_mask;
    std::string mode_filter;
  };
  const std::string ward = "\x82\xd0-\x96k";  // ひ-北
  const std::vector<Case> cases = {
      {"numbered",
       {kStation + "01-001," + kYanaizu + ",0101,x,", kStation + "01-002,b,0102,y,", kStation + "02-001,c,0201,z,"},
       {{.call = "JA1AA", .date = "21/01/02", .time = "12:00", .frequency = "7.025", .mode = "CW",
         .remarks1 = "tnx " + kStation + "01-001,"},
        {.call = "JA1BB", .date = "21/01/03", .time = "12:01", .qsl_mark = 'J', .frequency = "14.02",
         .mode = "SSB", .remarks1 = kStation + "01-001,"},
        {.call = "JA1CC/1", .date = "21/01/04", .time = "12:02", .frequency = "430.1", .mode = "FM",
         .remarks1 = "", .remarks2 = kStation + "02-001,x"},
        {.call = "JA1DD", .date = "21/01/05", .time = "12:03", .frequency = "7.01", .mode = "CW",
         .remarks1 = kStation + "48-001,"}},
       tally::kAllBands, ""},
      {"numbered, 7 MHz CW only",
       {kStation + "01-001,a,0101,x,", kStation + "02-001,c,0201,z,"},
       {{.call = "JA1AA", .date = "21/01/02", .frequency = "7.025", .mode = "CW", .remarks1 = kStation + "01-001,"},
        {.call = "JA1BB", .date = "21/01/03", .frequency = "14.02", .mode = "CW", .remarks1 = kStation + "02-001,"},
        {.call = "JA1CC", .date = "21/01/04", .frequency = "7.02", .mode = "FM", .remarks1 = kStation + "02-001,"}},
       1u << 2, "CW SSB"},
      {"ZA",
       {"ZA-0101,a,,0101,", "ZA-1001,b,,100101,", "ZA-2001,c,,2001,"},
       {{.call = "JA1AA", .date = "14/08/31", .qth = "0101", .frequency = "7.0", .mode = "CW"},
        {.call = "JA1BB", .date = "14/09/01", .qth = "0101", .qsl_mark = 'J', .frequency = "7.0", .mode = "CW"},
        {.call = "JA1CC", .date = "20/01/01", .qth = "100101", .frequency = "7.0", .mode = "CW"}},
       tally::kAllBands, ""},
      {"one per city",
       {ward + "0101,a,0101,", ward + "0102,b,0102,"},
       {{.call = "JA1AA", .date = "14/12/31", .qth = "0101", .frequency = "7.0", .mode = "CW"},
        {.call = "JA1BB", .date = "15/01/01", .qth = "0101", .frequency = "7.0", .mode = "CW"},
        {.call = "JA1CC", .date = "16/01/01", .qth = "0102", .qsl_mark = 'J', .frequency = "7.0", .mode = "CW"}},
       tally::kAllBands, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    options.AwardKeyword.clear();
    options.band_mask = c.band_mask;
    options.ModeFilter = c.mode_filter;
    std::vector<MstRecord> qsos = c.qsos;
    std::string adif = "Made by hand<ADIF_VER:5>3.1.4<EOH>\r\n";
    for (MstRecord& qso : qsos) {
      qso.portable = qso.call.find('/') != std::string::npos;
      adif += AdifRecord(qso);
    }
    WriteLog(adif);
    tally_test::WriteDatabase(options.database_path, qsos);

    std::vector<std::string> from_database = ListOf(c.targets);
    tally::TallyOptions database_options = options;
    database_options.source_kind = tally::QsoSourceKind::kDatabase;
    database_options.remarks = tally::RemarksChoice::kRemarks1First;
    tally::KorvaxLibrary library;
    const tally::TallyResult expected = tally::RunTally(from_database, library, database_options, callbacks);

    const tally::TallyResult result = TallyLog(c.targets);
    EXPECT_EQ(result.end, TallyEnd::kDone);
    EXPECT_EQ(lines, from_database);
    EXPECT_EQ(result.worked, expected.worked);
    EXPECT_EQ(result.confirmed, expected.confirmed);
    EXPECT_EQ(result.report.substr(0, expected.report.size()), expected.report);
  }
}

// Logs in date order, as the logging program keeps its database, with start dates, filters
// and both ends of a database's pass (ten QSOs older than the start date, eleven
// one-per-city QSOs before 2015): the log file's tally, which judges each QSO on its own
// and drops while reading what can never count, ends where the database's does.
TEST_F(LogTallyTest, RandomLogsEndWhereTheDatabaseEnds) {
  std::mt19937 random(20240501);
  const std::string ward = "\x82\xd0-\x96k";  // ひ-北
  const std::vector<std::vector<std::string>> lists = {
      {kStation + "01-001,a,0101,", kStation + "01-002,b,0102,", kStation + "02-001,c,0201,"},
      {"ZA-0101,a,,0101,", "ZA-0102,b,,0102,", "ZA-1001,c,,100101,"},
      {ward + "0101,a,0101,", ward + "0102,b,0102,", ward + "1001,c,1001,"},
      {kStation + "01-001,a,0101,", "ZA-0102,b,,0102,", "\x93\x92-12,c,,,"},
  };
  const char* const codes[] = {"01-001,", "01-002,", "02-001,", "01-001", "48-001,"};
  const char* const qths[] = {"0101", "0102", "100101", "1001", "01", ""};
  const char* const frequencies[] = {"7.025", "14.1", "430.5", "", "1295.0", "5760.1", "10.12"};
  const char* const modes[] = {"CW", "SSB", "FM"};
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    std::vector<MstRecord> qsos;
    std::string adif = "<EOH>\n";
    const int count = 5 + static_cast<int>(random() % 60);
    for (int n = 0; n < count; ++n) {
      MstRecord qso;
      qso.call = "JA" + std::to_string(random() % 10) + "A" + std::string(1, static_cast<char>('A' + random() % 26));
      if (random() % 5 == 0) qso.call += "/1";
      qso.portable = qso.call.find('/') != std::string::npos;
      char date[9];
      std::snprintf(date, sizeof date, "%02d/%02d/%02d", static_cast<int>(13 + random() % 9),
                    static_cast<int>(1 + random() % 12), static_cast<int>(1 + random() % 28));
      qso.date = date;
      qso.time = "12:00";
      qso.qth = qths[random() % 6];
      qso.qsl_mark = random() % 2 ? 'J' : ' ';
      qso.frequency = frequencies[random() % 7];
      qso.mode = modes[random() % 3];
      const std::string code = (random() % 4 == 0 ? std::string("\x93\x92-12,") : kStation + codes[random() % 5]);
      (random() % 2 ? qso.remarks1 : qso.remarks2) = "x " + code;
      qsos.push_back(qso);
    }
    std::stable_sort(qsos.begin(), qsos.end(), [](const MstRecord& a, const MstRecord& b) {
      return (a.date < "51" ? "20" : "19") + a.date < (b.date < "51" ? "20" : "19") + b.date;
    });
    for (const MstRecord& qso : qsos) adif += AdifRecord(qso);
    WriteLog(adif);
    tally_test::WriteDatabase(options.database_path, qsos);
    options.AwardKeyword.clear();
    options.start_date = random() % 3 == 0 ? std::string(tally::kNoStartDate) : "1" + std::to_string(5 + random() % 5) + "/06/01";
    options.start_record = 1;  // the database's: a log file is read from its first record
    options.band_mask = random() % 3 == 0 ? (1u << 2) | (1u << 11) | (1u << (12 + random() % 3)) : tally::kAllBands;
    options.ModeFilter = random() % 3 == 0 ? "CW FM" : "";
    options.portable = static_cast<tally::PortableChoice>(random() % 3);
    options.AwardOptions = static_cast<int32_t>(random() % 2);
    const std::vector<std::string>& targets = lists[static_cast<size_t>(round) % lists.size()];

    std::vector<std::string> from_database = ListOf(targets);
    tally::TallyOptions database_options = options;
    database_options.source_kind = tally::QsoSourceKind::kDatabase;
    database_options.remarks = tally::RemarksChoice::kRemarks1First;
    tally::KorvaxLibrary library;
    const tally::TallyResult expected = tally::RunTally(from_database, library, database_options, callbacks);
    const tally::TallyResult result = TallyLog(targets);
    ASSERT_EQ(result.end, expected.end);
    EXPECT_EQ(lines, from_database);
    EXPECT_EQ(result.worked, expected.worked);
  }
}

TEST_F(LogTallyTest, NamedFieldsCountEveryCodeTheyName) {
  options.code_rules.fields = "POTA_REF SIG_INFO";
  options.code_rules.sig = "wwff";
  WriteLog("<CALL:5>JA1AA<QSO_DATE:8>20240501" + Field("POTA_REF", "JA-0001@JP-13,JA-0002") + "<EOR>\n"
           "<CALL:5>JA1BB<QSO_DATE:8>20240502<SIG:4>WWFF<SIG_INFO:9>JAFF-0003<EOR>\n"
           "<CALL:5>JA1CC<QSO_DATE:8>20240503<SIG:4>POTA<SIG_INFO:7>JA-0002<EOR>\n"
           "<CALL:5>JA1DD<QSO_DATE:8>20240504<COMMENT:8>JA-0002,<EOR>\n");
  options.AwdKeywords[0] = "JA";
  const tally::TallyResult result = TallyLog({"JA-0001,a,,,", "JA-0002,b,,,", "JAFF-0003,c,,,"});
  EXPECT_EQ(result.end, TallyEnd::kDone);
  // JA1CC's SIG is not the award's, and JA1DD names the park only in a remark.
  EXPECT_EQ(Worked(), (std::vector<std::string>{"JA1AA<1>", "JA1AA<1>", "JA1BB<2>"}));
}

TEST_F(LogTallyTest, TheAwardSaysWhichQslSourcesConfirm) {
  const std::string log =
      "<CALL:5>JA1AA<QSO_DATE:8>20240501" + Field("COMMENT", kStation + "01-001,") + "<QSL_RCVD:1>V<EOR>\n"
      "<CALL:5>JA1BB<QSO_DATE:8>20240502" + Field("COMMENT", kStation + "01-002,") + "<LOTW_QSL_RCVD:1>Y<EOR>\n"
      "<CALL:5>JA1CC<QSO_DATE:8>20240503" + Field("COMMENT", kStation + "01-003,") + "<EQSL_QSL_RCVD:1>Y<QSL_RCVD:1>R<EOR>\n";
  WriteLog(log);
  const std::vector<std::string> targets = {kStation + "01-001,a,,,", kStation + "01-002,b,,,", kStation + "01-003,c,,,"};
  struct Case {
    tally::ConfirmRule rule;
    std::vector<std::string> worked;
    tally::ConfirmedBy by;
  };
  const Case cases[] = {
      {tally::ConfirmRule::kPaperOnly, {"JA1AA(1)", "JA1BB<2>", "JA1CC<3>"}, {1, 0, 0}},
      {tally::ConfirmRule::kPaperAndLotw, {"JA1AA(1)", "JA1BB(2)", "JA1CC<3>"}, {1, 1, 0}},
      {tally::ConfirmRule::kAny, {"JA1AA(1)", "JA1BB(2)", "JA1CC(3)"}, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    options.code_rules.confirm = c.rule;
    const tally::TallyResult result = TallyLog(targets);
    EXPECT_EQ(Worked(), c.worked);
    EXPECT_EQ(result.confirmed_by.paper, c.by.paper);
    EXPECT_EQ(result.confirmed_by.lotw, c.by.lotw);
    EXPECT_EQ(result.confirmed_by.eqsl, c.by.eqsl);
    EXPECT_NE(result.report.find("LoTW " + std::to_string(c.by.lotw) + " / eQSL " + std::to_string(c.by.eqsl)),
              std::string::npos);
  }
  // The give-up marks apply to a log's marks too.
  options.GiveUpMarks = "L";
  TallyLog(targets);
  EXPECT_EQ(Worked()[1], "JA1BB<2>");
}

// A damaged record costs itself: the QSOs around it keep their places, and the report
// names the line and the reason.
TEST_F(LogTallyTest, DamagedRecordsAreGapsNamedInTheReport) {
  WriteLog("<ADIF_VER:5>3.1.4<EOH>\n"
           "<CALL:5>JA1AA<QSO_DATE:8>20240501" + Field("COMMENT", kStation + "01-001,") + "<EOR>\n"
           "<CALL:5>JA1BB<QSO_DATE:8>20240502<COMMENT:-4>" + kStation + "01-001,<EOR>\n"
           "<CALL:5>JA1CC" + Field("COMMENT", kStation + "01-001,") + "<EOR>\n"
           "<CALL:5>JA1DD<QSO_DATE:8>20240504" + Field("COMMENT", kStation + "01-001,") + "<EOR>\n");
  const tally::TallyResult result = TallyLog({kStation + "01-001,a,,,"});
  EXPECT_EQ(result.end, TallyEnd::kDone);
  EXPECT_EQ(Worked(), (std::vector<std::string>{"JA1DD<4>:JA1AA<1>"}));
  ASSERT_TRUE(result.log);
  ASSERT_EQ(result.log->skipped.size(), 2u);
  EXPECT_EQ(result.log->skipped[0].line, 3);
  EXPECT_EQ(result.log->skipped[1].line, 4);
  EXPECT_EQ(result.log->skipped[1].reason, "no valid QSO_DATE");
  EXPECT_NE(result.report.find(" \x8c\x8f\r  3 \x8ds\x96\xda: "), std::string::npos) << result.report;
}

// A file of damage costs no memory for each damaged record: the first thousand are listed
// with their lines, the rest counted, and the report counts them all.
TEST_F(LogTallyTest, ManyDamagedRecordsAreCountedNotAllListed) {
  std::string log = "<CALL:5>JA1AA<QSO_DATE:8>20240501" + Field("COMMENT", kStation + "01-001,") + "<EOR>\n";
  for (int n = 0; n < 1500; ++n) log += "<CALL:x>JA9ZZ<EOR>\n";
  WriteLog(log);
  const tally::TallyResult result = TallyLog({kStation + "01-001,a,,,"});
  EXPECT_EQ(Worked(), (std::vector<std::string>{"JA1AA<1>"}));
  ASSERT_TRUE(result.log);
  EXPECT_EQ(result.log->skipped.size(), 1000u);
  EXPECT_EQ(result.log->skipped_beyond, 500);
  EXPECT_NE(result.report.find("1500 \x8c\x8f"), std::string::npos) << result.report;  // 1500 件
}

TEST_F(LogTallyTest, AFileThatCannotBeUsedChangesNothing) {
  const std::vector<std::pair<std::string, std::string>> files = {
      {"empty", ""},
      {"header only", "<ADIF_VER:5>3.1.4<EOH>\r\n"},
      {"binary", std::string("\x7f" "ELF\0\0\0<CALL:3>", 14)},
      {"no ADIF", "just some text\n"},
  };
  const std::vector<std::string> targets = {kStation + "01-001,a,,JA1AA<3>,"};
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    WriteLog(bytes);
    const tally::TallyResult result = TallyLog(targets);
    EXPECT_EQ(result.end, TallyEnd::kLogUnusable);
    EXPECT_EQ(lines, ListOf(targets));
    EXPECT_NE(result.report.find(options.log_path), std::string::npos);
    EXPECT_TRUE(callbacks.failed_paths.empty());  // no database dialog for a log file
  }
  options.log_path = folder.Name("missing.adi");
  EXPECT_EQ(TallyLog(targets).end, TallyEnd::kLogUnusable);
}

TEST_F(LogTallyTest, AGrownFileIsReadAgainAndACharacterCountedCommentKeepsItsCode) {
  // The comment's length counts characters, as some loggers write it: 道の駅□01-001, is
  // 11 characters and 15 bytes.
  const std::string comment = kAward + kStation + "01-001,";
  std::string log = "<CALL:5>JA1AA<QSO_DATE:8>20240501<COMMENT:11>" + comment + "<EOR>\n";
  WriteLog(log);
  const std::vector<std::string> targets = {kStation + "01-001,a,,,", kStation + "01-002,b,,,"};
  TallyLog(targets);
  EXPECT_EQ(Worked(), (std::vector<std::string>{"JA1AA<1>", ""}));
  log += "<CALL:5>JA1BB<QSO_DATE:8>20240502" + Field("NOTES", kStation + "01-002,") + "<EOR>\n";
  WriteLog(log);
  TallyLog(targets);
  EXPECT_EQ(Worked(), (std::vector<std::string>{"JA1AA<1>", "JA1BB<2>"}));
}

TEST_F(LogTallyTest, StoppedWhileReadingLeavesTheLinesAsTheyWere) {
  std::string log;
  for (int n = 0; n < 40000; ++n) log += "<CALL:5>JA1AA<QSO_DATE:8>20240501" + Field("COMMENT", kStation + "01-001,") + "<EOR>\n";
  WriteLog(log);
  callbacks.cancel_at_message = 1;
  const std::vector<std::string> targets = {kStation + "01-001,a,,JA1ZZ<9>,"};
  const tally::TallyResult result = TallyLog(targets);
  EXPECT_EQ(result.end, TallyEnd::kAborted);
  EXPECT_FALSE(result.counted);
  EXPECT_EQ(lines, ListOf(targets));
  EXPECT_FALSE(callbacks.progress_visible());
}

}  // namespace

namespace {

// The readers' reasons as the report gives them: in Japanese, with the field's name and
// the numbers they carry; a reason it does not know stays as it was.
TEST(LogSkipReasons, EveryReasonOfTheReadersReadsInJapanese) {
  const std::pair<const char*, const char*> cases[] = {
      {"the file ends inside this record (no <EOR>)", ""},
      {"a '<' that begins no tag", "'<'"},
      {"<FOO BAR> is not a field", "<FOO BAR>"},
      {"field CALL has the length 'x', which is no number", "CALL"},
      {"field COMMENT claims 99999999 bytes", "99999999"},
      {"the value of NOTES runs past the end of the file", "NOTES"},
      {"the length of NAME runs over the end of its record", "NAME"},
      {"the XML breaks on line 12: mismatched tag", "12"},
      {"the XML breaks between records, on line 40: not well-formed", "not well-formed"},
      {"no CALL", "CALL"},
      {"no valid QSO_DATE", "QSO_DATE"},
  };
  for (const auto& [english, kept] : cases) {
    const std::string japanese = tally::JapaneseSkipReason(english);
    EXPECT_TRUE(std::any_of(japanese.begin(), japanese.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x81; }))
        << english;
    EXPECT_NE(japanese.find(kept), std::string::npos) << english;
  }
  EXPECT_EQ(tally::JapaneseSkipReason("something new"), "something new");
}

}  // namespace
