// ADIF as loggers write it: each file is read whole and again in blocks of every small
// size, since a block may end anywhere; the QSOs, their places in the file and what was
// skipped (with its line) must come out the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qso_log/adif_scanner.h"

namespace {

using qso_log::AdifScanner;
using qso_log::LogEncoding;
using qso_log::LogQso;

// "柳津 #01-001": 12 bytes in Shift-JIS and 14 in UTF-8, 10 characters in both.
const std::string kSjisComment = "\x96\xf6\x92\xc3 #01-001";
const std::string kUtf8Comment = "\xe6\x9f\xb3\xe6\xb4\xa5 #01-001";

struct Read {
  std::vector<std::string> qsos;     // "number:line:NAME=value;NAME=value"
  std::vector<std::string> skipped;  // "number:line:reason"
  bool saw_tags = false;
};

Read Scan(const std::string& text, LogEncoding encoding, std::size_t block) {
  Read read;
  AdifScanner scanner(encoding, [&](const LogQso& qso) {
    std::string described = std::to_string(qso.number) + ":" + std::to_string(qso.line) + ":";
    for (const auto& field : qso.fields) described += field.name + "=" + field.value + ";";
    read.qsos.push_back(described);
  });
  for (std::size_t at = 0; at < text.size(); at += block) scanner.Feed(std::string_view(text).substr(at, block));
  scanner.Finish();
  for (const auto& skipped : scanner.Skipped()) {
    read.skipped.push_back(std::to_string(skipped.number) + ":" + std::to_string(skipped.line) + ":" + skipped.reason);
  }
  read.saw_tags = scanner.SawTags();
  return read;
}

// Reads `text` whole, then in blocks of 1 to 9 bytes, and expects the same each time.
Read ScanEveryWay(const std::string& text, LogEncoding encoding) {
  const Read whole = Scan(text, encoding, text.size() + 1);
  for (std::size_t block = 1; block < 10; ++block) {
    const Read split = Scan(text, encoding, block);
    EXPECT_EQ(split.qsos, whole.qsos) << "blocks of " << block;
    EXPECT_EQ(split.skipped, whole.skipped) << "blocks of " << block;
  }
  return whole;
}

struct StyleCase {
  const char* style;
  std::string text;
  LogEncoding encoding;
  std::vector<std::string> qsos;
};

class WriterStyleTest : public ::testing::TestWithParam<StyleCase> {};

TEST_P(WriterStyleTest, ReadsEveryQsoWhole) {
  const Read read = ScanEveryWay(GetParam().text, GetParam().encoding);
  EXPECT_EQ(read.qsos, GetParam().qsos);
  EXPECT_TRUE(read.skipped.empty()) << read.skipped.front();
}

INSTANTIATE_TEST_SUITE_P(
    Styles, WriterStyleTest,
    ::testing::Values(
        StyleCase{"header, CR LF, byte lengths, Shift-JIS",
                  "Exported log\r\n<ADIF_VER:5>3.1.4 <PROGRAMID:4>TEST\r\n<EOH>\r\n"
                  "<CALL:5>JA1AA <COMMENT:12>" + kSjisComment + " <EOR>\r\n"
                  "<CALL:5>JA2BB <EOR>\r\n",
                  LogEncoding::kShiftJis,
                  {"1:4:CALL=JA1AA;COMMENT=" + kSjisComment + ";", "2:5:CALL=JA2BB;"}},
        StyleCase{"character lengths, Shift-JIS",
                  "<CALL:5>JA1AA<COMMENT:10>" + kSjisComment + "<EOR>\n", LogEncoding::kShiftJis,
                  {"1:1:CALL=JA1AA;COMMENT=" + kSjisComment + ";"}},
        StyleCase{"character lengths, UTF-8, a comment last",
                  "<call:5>JA1AA<comment:10>" + kUtf8Comment + "\n<eor>\n", LogEncoding::kUtf8,
                  {"1:1:CALL=JA1AA;COMMENT=" + kUtf8Comment + ";"}},
        StyleCase{"byte lengths, UTF-8 with a byte-order mark",
                  "\xEF\xBB\xBF<ADIF_VER:5>3.1.4<EOH>\n<CALL:5>JA1AA<COMMENT:14>" + kUtf8Comment + "<EOR>\n",
                  LogEncoding::kUtf8, {"1:2:CALL=JA1AA;COMMENT=" + kUtf8Comment + ";"}},
        StyleCase{"type indicators, mixed case, user fields, no header, LF",
                  "<Call:5:S>JA1AA\n<QSO_DATE:8:D>20240501\n<APP_LOGX_AWARD:6>01-001\n<USERDEF1:3>abc\n<EoR>\n",
                  LogEncoding::kShiftJis,
                  {"1:1:CALL=JA1AA;QSO_DATE=20240501;APP_LOGX_AWARD=01-001;USERDEF1=abc;"}},
        StyleCase{"a header of text with angle brackets, then empty records",
                  "Written by <My Log> 1.0\n<EOH>\n<EOR>\n<CALL:5>JA1AA<EOR><EOR>\n", LogEncoding::kShiftJis,
                  {"1:4:CALL=JA1AA;"}},
        StyleCase{"a value holding '<' and a blank after the length",
                  "<CALL:5>JA1AA<NOTES: 6>a<b> c<EOR>\n", LogEncoding::kLatin1,
                  {"1:1:CALL=JA1AA;NOTES=a<b> c;"}}),
    [](const auto& info) { return "Style" + std::to_string(info.index); });

TEST(AdifScannerTest, ADamagedRecordCostsItselfAndIsReportedWithItsLine) {
  const std::string text =
      "<EOH>\n"
      "<CALL:5>JA1AA<EOR>\n"
      "<CALL:5>JA2BB <QTH JA><EOR>\n"          // a tag that is no field
      "<CALL:-5>JA3CC<EOR>\n"                  // a negative length
      "<CALL:999999999>JA4DD<EOR>\n"           // an absurd length
      "<CALL:5>JA5EE<COMMENT:40>short<EOR>\n"  // a length that runs over its record
      "<CALL:5>JA6FF<EOR>\n"
      "<CALL:5>JA7GG<COMM";                    // the file cut in a tag
  const Read read = ScanEveryWay(text, LogEncoding::kShiftJis);
  EXPECT_EQ(read.qsos, (std::vector<std::string>{"1:2:CALL=JA1AA;", "6:7:CALL=JA6FF;"}));
  EXPECT_EQ(read.skipped, (std::vector<std::string>{
                              "2:3:<QTH JA> is not a field",
                              "3:4:field CALL has the length '-5', which is no number",
                              "4:5:field CALL claims 999999999 bytes",
                              "5:6:the length of COMMENT runs over the end of its record",
                              "7:8:a '<' that begins no tag"}));
}

TEST(AdifScannerTest, AFileCutInsideARecordOrAValueLosesThatRecordOnly) {
  EXPECT_EQ(ScanEveryWay("<CALL:5>JA1AA<EOR>\n<CALL:5>JA2BB\n", LogEncoding::kShiftJis).skipped,
            (std::vector<std::string>{"2:2:the file ends inside this record (no <EOR>)"}));
  const Read cut_value = ScanEveryWay("<CALL:5>JA1AA<EOR>\n<CALL:5>JA2BB<NOTES:20>abc", LogEncoding::kShiftJis);
  EXPECT_EQ(cut_value.qsos, (std::vector<std::string>{"1:1:CALL=JA1AA;"}));
  EXPECT_EQ(cut_value.skipped, (std::vector<std::string>{"2:2:the value of NOTES runs past the end of the file"}));
}

TEST(AdifScannerTest, TextWithoutTagsIsNoAdif) {
  for (const std::string& text : {std::string(), std::string("just words\n"), std::string("\0\1\2\3", 4)}) {
    const Read read = ScanEveryWay(text, LogEncoding::kShiftJis);
    EXPECT_FALSE(read.saw_tags);
    EXPECT_TRUE(read.qsos.empty());
  }
  EXPECT_TRUE(ScanEveryWay("<ADIF_VER:5>3.1.4<EOH>\n", LogEncoding::kShiftJis).saw_tags);
}

// Damage outside a field costs no QSO that is whole: a stray '<' in the text before a
// record's <EOR> must not take the <EOR> with it (the next record would be lost and every
// later place shifted), and a header that begins with a tag ends at <EOH> even when it
// holds a tag that is no field.
TEST(AdifScannerTest, DamageOutsideAFieldCostsNoWholeQso) {
  const Read stray = ScanEveryWay("<CALL:5>JA1AA<RST_SENT:3>5<9 x<y <EOR>\n"
                                  "<CALL:5>JA2BB<EOR>\n"
                                  "<CALL:5>JA3CC<EOR>\n",
                                  LogEncoding::kShiftJis);
  EXPECT_EQ(stray.qsos, (std::vector<std::string>{"2:2:CALL=JA2BB;", "3:3:CALL=JA3CC;"}));
  ASSERT_EQ(stray.skipped.size(), 1u);
  EXPECT_EQ(stray.skipped[0].substr(0, 4), "1:1:");

  const Read header = ScanEveryWay("<ADIF_VER:5>3.1.4 <exported by my log> <EOH>\n"
                                   "<CALL:5>JA1AA<EOR>\n"
                                   "<CALL:5>JA2BB<EOR>\n",
                                   LogEncoding::kShiftJis);
  EXPECT_EQ(header.qsos, (std::vector<std::string>{"1:2:CALL=JA1AA;", "2:3:CALL=JA2BB;"}));
}

// Writers whose strings are UTF-16 count a character's length in UTF-16 units, so that
// a character beyond the Basic Multilingual Plane (an emoji) counts 2: "🙂 #01-001," is
// 10 characters, 11 units and 13 bytes. The value still ends where the next tag begins.
TEST(AdifScannerTest, ALengthInUtf16UnitsKeepsTheWholeValue) {
  const std::string comment = "\xf0\x9f\x99\x82 #01-001,";
  const Read read = ScanEveryWay("<CALL:5>JA1AA<COMMENT:11>" + comment + "<EOR>\n", LogEncoding::kUtf8);
  EXPECT_EQ(read.qsos, (std::vector<std::string>{"1:1:CALL=JA1AA;COMMENT=" + comment + ";"}));
}

}  // namespace
