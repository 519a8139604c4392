// Log files as a new user's logger writes them, tallied: each style must mark every
// target whose code a QSO carries, name the QSO by its place in the file, and cost a
// damaged record that record alone.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "tally/tally_engine.h"
#include "tally_test_support.h"

namespace {

const std::string kStation = "\x81\xa0";           // □ in Shift-JIS
const std::string kStationUtf8 = "\xe2\x96\xa1";   // □ in UTF-8
const std::string kTokyoUtf8 = "\xe6\x9d\xb1\xe4\xba\xac";  // 東京 in UTF-8

class LogFileStylesTest : public ::testing::Test {
 protected:
  LogFileStylesTest() {
    options.AwardName = "Award";
    options.source_kind = tally::QsoSourceKind::kLogFile;
    options.log_path = folder.Name("log.adi");
    options.database_path = folder.Name("log.mst");
  }

  std::vector<std::string> Tally(const std::string& bytes, const std::vector<std::string>& targets) {
    std::ofstream(options.log_path, std::ios::binary) << bytes;
    lines = {"No,Name,Code,Place,Worked,Award"};
    lines.insert(lines.end(), targets.begin(), targets.end());
    options.AwardKeyword = lines[1].substr(0, 6);
    result = tally::RunLogTally(lines, options, callbacks);
    return tally_test::WorkedFields(lines);
  }

  TempFolder folder;
  tally::TallyOptions options;
  tally_test::RecordingCallbacks callbacks;
  std::vector<std::string> lines;
  tally::TallyResult result;
};

// "<CALL:5>W1AAA<QSO_DATE:8>20240501<COMMENT:6>DX QSO<EOR>\n" many times over: a log whose
// first QSOs are with stations abroad, so that its first 64 KiB hold ASCII alone.
std::string AsciiQsos(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "<CALL:5>W1AAA<QSO_DATE:8>20240501<COMMENT:6>DX QSO<EOR>\n";
  return text;
}

// The encoding is told from a log's bytes, and what its first bytes say can mislead: a
// UTF-8 log without a byte-order mark whose first 3 000 QSOs are with stations abroad
// (ASCII alone); a Shift-JIS log whose first QSOs carry names in half-width katakana only
// (bytes that Latin-1 has too); a UTF-8 log where one name came in from an older tool in
// Latin-1. Read in the wrong encoding, the station mark of a code turns into other
// characters and the QSO marks nothing.
TEST_F(LogFileStylesTest, TheEncodingIsToldSoThatCodesAreKept) {
  const std::string bytes_comment = kStationUtf8 + "01-001,";                    // 10 bytes
  const std::string chars_comment = kTokyoUtf8 + " " + kStationUtf8 + "01-002,";  // 11 characters
  const std::string utf8_pair = "<CALL:5>JA1AA<QSO_DATE:8>20240502<COMMENT:10>" + bytes_comment + "<EOR>\n" +
                                "<CALL:5>JA1BB<QSO_DATE:8>20240503<COMMENT:11>" + chars_comment + "<EOR>\n";
  std::string kana_names;
  for (int i = 0; i < 3000; ++i) kana_names += "<CALL:5>JA9AA<QSO_DATE:8>20240501<NAME:3>\xc0\xc5\xb6<EOR>\n";  // ﾀﾅｶ
  const struct {
    const char* style;
    std::string log;
    std::vector<std::string> worked;
  } cases[] = {
      {"UTF-8, ASCII first", "Exported\n<EOH>\n" + AsciiQsos(3000) + utf8_pair, {"JA1AA<3001>", "JA1BB<3002>"}},
      {"Shift-JIS, half-width katakana first",
       "Exported\n<EOH>\n" + kana_names + "<CALL:5>JA1AA<QSO_DATE:8>20240502<COMMENT:9>" + kStation +
           "01-001,<EOR>\n<CALL:5>JA1BB<QSO_DATE:8>20240503<COMMENT:9>" + kStation + "01-002,<EOR>\n",
       {"JA1AA<3001>", "JA1BB<3002>"}},
      {"UTF-8 with one name in Latin-1",
       "Exported\n<EOH>\n<CALL:5>DL1AA<QSO_DATE:8>20240501<NAME:6>M\xfcller<EOR>\n" + utf8_pair,
       {"JA1AA<2>", "JA1BB<3>"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    const std::vector<std::string> worked = Tally(c.log, {kStation + "01-001,a,,,", kStation + "01-002,b,,,"});
    EXPECT_EQ(result.end, tally::TallyEnd::kDone) << result.report;
    EXPECT_EQ(worked, c.worked);
  }
}

// A stray '<' in the text between fields, with no '>' before the record's <EOR>, damages
// its own record only: the next record is read and every place stays where it is.
TEST_F(LogFileStylesTest, AStrayLessThanBeforeEorCostsItsOwnRecordOnly) {
  const std::string log =
      "<CALL:5>JA1AA<QSO_DATE:8>20240501<COMMENT:9>" + kStation + "01-001, 5<9 <EOR>\n"
      "<CALL:5>JA1BB<QSO_DATE:8>20240502<COMMENT:9>" + kStation + "01-002,<EOR>\n"
      "<CALL:5>JA1CC<QSO_DATE:8>20240503<COMMENT:9>" + kStation + "01-003,<EOR>\n";
  const std::vector<std::string> worked =
      Tally(log, {kStation + "01-001,a,,,", kStation + "01-002,b,,,", kStation + "01-003,c,,,"});
  EXPECT_EQ(worked, (std::vector<std::string>{"", "JA1BB<2>", "JA1CC<3>"}));
  ASSERT_TRUE(result.log);
  ASSERT_EQ(result.log->skipped.size(), 1u);
  EXPECT_EQ(result.log->skipped[0].line, 1);
}

// An ADX file may declare the encoding it was written in, as XML allows: Shift_JIS from a
// Japanese logger, windows-1252 from a Windows one. Its QSOs are read like any other ADX;
// the file is never refused as "not an ADIF or ADX log" after QSOs were read from it.
TEST_F(LogFileStylesTest, AdxInADeclaredEncodingIsReadWhole) {
  options.log_path = folder.Name("log.adx");
  struct Case {
    const char* encoding;
    std::string name;  // a non-ASCII name in that encoding
  };
  const Case cases[] = {
      {"Shift_JIS", "\x96\xf6\x92\xc3"},  // 柳津
      {"windows-1252", "C\xe9line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.encoding);
    const std::string adx = std::string("<?xml version=\"1.0\" encoding=\"") + c.encoding + "\"?>\r\n"
                            "<ADX><HEADER><ADIF_VER>3.1.4</ADIF_VER></HEADER><RECORDS>\r\n"
                            "<RECORD><CALL>JA1AA</CALL><QSO_DATE>20240501</QSO_DATE><NAME>" + c.name +
                            "</NAME><COMMENT>" + kStation + "01-001,</COMMENT></RECORD>\r\n"
                            "<RECORD><CALL>JA1BB</CALL><QSO_DATE>20240502</QSO_DATE><COMMENT>#01-002,</COMMENT></RECORD>\r\n"
                            "</RECORDS></ADX>\r\n";
    // The station mark is Shift-JIS: in the windows-1252 file the first code is "#01-001,".
    std::string text = adx;
    if (std::string(c.encoding) != "Shift_JIS") text.replace(text.find(kStation), kStation.size(), "#");
    const std::vector<std::string> worked = Tally(text, {kStation + "01-001,a,,,", kStation + "01-002,b,,,"});
    EXPECT_EQ(result.end, tally::TallyEnd::kDone) << result.report;
    ASSERT_TRUE(result.log);
    EXPECT_EQ(result.log->qsos, 2);
    EXPECT_TRUE(result.log->skipped.empty());
    if (std::string(c.encoding) == "Shift_JIS") {
      EXPECT_EQ(worked[0], "JA1AA<1>");
    }
  }
}

// A file refused because none of its records could be used says why: the operator whose
// logger writes dates as 2024-05-01 learns that it is the date, and on which lines, not
// that the file holds "a header only, or only damaged records".
TEST_F(LogFileStylesTest, AFileOfUnusableRecordsIsRefusedWithTheirLinesAndReasons) {
  const std::string log = "Export\r\n<EOH>\r\n"
                          "<CALL:5>JA1AA<QSO_DATE:10>2024-05-01<COMMENT:9>" + kStation + "01-001,<EOR>\r\n"
                          "<CALL:5>JA1BB<QSO_DATE:10>2024-05-02<COMMENT:9>" + kStation + "01-002,<EOR>\r\n";
  const std::vector<std::string> targets = {kStation + "01-001,a,,JA1ZZ<9>,"};
  Tally(log, targets);
  EXPECT_EQ(result.end, tally::TallyEnd::kLogUnusable);
  EXPECT_EQ(lines[1], targets[0]);
  // "3 行目: " and "4 行目: ", each followed by its reason (in whatever words the report uses).
  for (const char* line : {"3", "4"}) {
    const size_t at = result.report.find(std::string("\r  ") + line + " \x8ds\x96\xda: ");
    ASSERT_NE(at, std::string::npos) << result.report;
    EXPECT_GT(result.report.find_first_of("\r", at + 2) - at, 12u) << "no reason after the line";
  }
}

}  // namespace
