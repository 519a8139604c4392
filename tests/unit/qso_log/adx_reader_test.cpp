// ADX, the XML form of ADIF: records, user-defined and application fields, entities and
// declared encodings, read whole and in small blocks alike; broken XML costs the record
// where it broke.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qso_log/adx_reader.h"

namespace {

// What one read produced: each delivered QSO as "number:line:NAME=value;..." and each skipped
// record as "number:line:reason", so a single string comparison checks numbering, start line,
// field order and values together.
struct Read {
  std::vector<std::string> qsos;
  std::vector<std::string> skipped;
  bool saw_adx = false;
};

// Feeds the text to one reader in slices of `block` bytes and then calls Finish. QSOs arrive
// through the callback as records close. Skipped and SawAdx are read after Finish, so a record
// still open at the end can be counted among the skipped.
Read ReadAdx(const std::string& text, std::size_t block) {
  Read read;
  qso_log::AdxReader reader([&](const qso_log::LogQso& qso) {
    std::string described = std::to_string(qso.number) + ":" + std::to_string(qso.line) + ":";
    for (const auto& field : qso.fields) described += field.name + "=" + field.value + ";";
    read.qsos.push_back(described);
  });
  // substr clamps the last slice: 10 bytes in blocks of 3 go in as 3, 3, 3 and 1.
  for (std::size_t at = 0; at < text.size(); at += block) reader.Feed(std::string_view(text).substr(at, block));
  reader.Finish();
  for (const auto& skipped : reader.Skipped()) {
    read.skipped.push_back(std::to_string(skipped.number) + ":" + std::to_string(skipped.line) + ":" + skipped.reason);
  }
  read.saw_adx = reader.SawAdx();
  return read;
}

// Reads the text whole, then in blocks of 1, 2, 3, 7 and 64 bytes, and requires the same QSOs and
// skipped records each time; a block of 1 splits every multi-byte character and entity. Only the
// whole read is returned, so saw_adx is checked for that read alone.
Read ReadEveryWay(const std::string& text) {
  const Read whole = ReadAdx(text, text.size() + 1);
  for (std::size_t block : {1u, 2u, 3u, 7u, 64u}) {
    const Read split = ReadAdx(text, block);
    EXPECT_EQ(split.qsos, whole.qsos) << "blocks of " << block;
    EXPECT_EQ(split.skipped, whole.skipped) << "blocks of " << block;
  }
  return whole;
}

const std::string kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<ADX>\n"
    "  <HEADER><ADIF_VER>3.1.4</ADIF_VER><USERDEF FIELDID=\"1\" TYPE=\"S\">AWARD</USERDEF></HEADER>\n"
    "  <RECORDS>\n";

TEST(AdxReaderTest, ReadsRecordsWithUserAndApplicationFields) {
  const Read read = ReadEveryWay(
      kHeader +
      "    <RECORD>\n"
      "      <CALL>JA1AA</CALL><QSO_DATE>20240501</QSO_DATE>\n"
      "      <COMMENT>\xe6\x9f\xb3\xe6\xb4\xa5 #01-001 &amp; more</COMMENT>\n"
      "      <USERDEF FIELDNAME=\"award\">01-001</USERDEF>\n"
      "      <APP PROGRAMID=\"LogX\" FIELDNAME=\"ref\" TYPE=\"S\">A-1</APP>\n"
      "    </RECORD>\n"
      "    <RECORD><CALL>JA2BB</CALL><QSL_RCVD>Y</QSL_RCVD></RECORD>\n"
      "    <RECORD></RECORD>\n"
      "  </RECORDS>\n"
      "</ADX>\n");
  EXPECT_TRUE(read.saw_adx);
  // The third, empty record yields neither a QSO nor a skip. &amp; comes out as &, and the APP
  // field comes out as APP_ plus its program id and field name in capitals.
  EXPECT_EQ(read.qsos, (std::vector<std::string>{
                           "1:5:CALL=JA1AA;QSO_DATE=20240501;COMMENT=\xe6\x9f\xb3\xe6\xb4\xa5 #01-001 & more;"
                           "AWARD=01-001;APP_LOGX_REF=A-1;",
                           "2:11:CALL=JA2BB;QSL_RCVD=Y;"}));
  EXPECT_TRUE(read.skipped.empty());
}

TEST(AdxReaderTest, ADeclaredLatin1FileComesOutInUtf8) {
  const Read read = ReadEveryWay(
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<ADX><RECORDS><RECORD><NAME>Caf\xe9</NAME></RECORD></RECORDS></ADX>");
  EXPECT_EQ(read.qsos, (std::vector<std::string>{"1:2:NAME=Caf\xc3\xa9;"}));
}

TEST(AdxReaderTest, BrokenXmlCostsTheRecordWhereItBroke) {
  const Read read = ReadEveryWay(
      kHeader +
      "    <RECORD><CALL>JA1AA</CALL></RECORD>\n"
      "    <RECORD><CALL>JA2BB</CAL></RECORD>\n"
      "    <RECORD><CALL>JA3CC</CALL></RECORD>\n"
      "    <RECORD><CALL>JA4DD</CALL><NOTES>cut");
  EXPECT_EQ(read.qsos, (std::vector<std::string>{"1:5:CALL=JA1AA;", "3:7:CALL=JA3CC;"}));
  ASSERT_EQ(read.skipped.size(), 2u);
  // rfind at position 0 only tests that the reason starts with this prefix, so the parser's
  // wording after it may vary.
  EXPECT_EQ(read.skipped[0].rfind("2:6:the XML breaks on line 6: ", 0), 0u) << read.skipped[0];
  EXPECT_EQ(read.skipped[1], "4:8:the file ends inside this record");
}

TEST(AdxReaderTest, TellsAdxFromAdif) {
  // A byte order mark and whitespace, including CR LF, may come before "<?xml" or the ADX tag,
  // whose case does not matter. ADIF tags, or any other text first, do not count as ADX.
  EXPECT_TRUE(qso_log::LooksLikeAdx("\xEF\xBB\xBF <?xml version=\"1.0\"?><ADX>"));
  EXPECT_TRUE(qso_log::LooksLikeAdx("\r\n<adx>"));
  EXPECT_FALSE(qso_log::LooksLikeAdx("<ADIF_VER:5>3.1.4<EOH>"));
  EXPECT_FALSE(qso_log::LooksLikeAdx("Log <?xml"));
  EXPECT_FALSE(ReadEveryWay("<CALL:5>JA1AA<EOR>").saw_adx);
}

}  // namespace
