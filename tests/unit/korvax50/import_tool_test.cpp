// korvax_import: ADIF and the text form in, the text form out through --dump.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "import_tool.h"
#include "mst_writer.h"
#include "qso_text_form.h"
#include "reference_adif_import.h"
#include "support/temp_folder.h"

namespace {

// ToolRun holds the exit code and both output streams of one run.
struct ToolRun {
  int code;
  std::string out;
  std::string err;
};

// Tool runs RunImportTool in this process, with string streams in place of standard output and
// error, so a test reads the report directly.
ToolRun Tool(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  int code = korvax::RunImportTool(args, out, err);
  return {code, out.str(), err.str()};
}

// ReadFile reads the whole file in binary, so CR LF and every byte compare exactly.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ImportTool, MapsAdifFieldsAndOrdersQsosByTime) {
  // Written newest first, with a header, lower-case tags, a QSO without a call, a
  // UTF-8 comment (道の駅 □10-001,) and a QSO that gives only its band.
  const std::string adif =
      "Exported log\r\n<ADIF_VER:5>3.1.0 <EOH>\r\n"
      "<CALL:8>JH2ZZB/2 <QSO_DATE:8>20210103 <TIME_ON:6>080059 <BAND:4>70cm <MODE:2>FM "
      "<CNTY:7>JA:1801 <QSL_RCVD:1>Y <COMMENT:20>\xe9\x81\x93\xe3\x81\xae\xe9\xa7\x85 "
      "\xe2\x96\xa1\x31\x30-001, <NOTES:9>line\r\ntwo <EOR>\r\n"
      "<qso_date:8>20210102 <time_on:4>1200 <eor>\r\n"
      "<call:6>ja1zza <qso_date:8>20210102 <time_on:4>1234 <freq:5>7.025 <mode:4>MFSK "
      "<submode:3>FT4 <qsl_rcvd:1>N <eor>\r\n";
  TempFolder folder;
  std::string input = folder.WriteBytes("log.adi", adif);
  std::string output = folder.Name("log.mst");
  // --utf8 reads the ADIF as UTF-8. The dump below gives the comment in different bytes from those
  // of the input, so the tool converts text on import.
  ToolRun import = Tool({"--utf8", input, output});
  ASSERT_EQ(import.code, 0) << import.err;
  // The QSO without a call is the one skipped.
  EXPECT_NE(import.err.find("1 QSOs skipped"), std::string::npos) << import.err;

  ToolRun dump = Tool({"--dump", output});
  ASSERT_EQ(dump.code, 0) << dump.err;
  // JA1ZZA comes first though it was written last: QSOs are ordered by date and time. The
  // lower-case call is upper-cased, and FT4 from SUBMODE replaces the mode MFSK. With no FREQ,
  // band 70cm gives 430. 080059 loses its seconds, and the CR LF inside NOTES becomes two spaces.
  // QSL_RCVD Y fills fields that the N line leaves empty.
  EXPECT_EQ(dump.out,
            "JA1ZZA\t21/01/02\t12:34\t\t\t7.025\tFT4\t\t\t\r\n"
            "JH2ZZB/2\t21/01/03\t08:00\t1801\tJ\t430\tFM\tP\t"
            "\x93\xb9\x82\xcc\x89\x77 \x81\xa0\x31\x30-001,\tline  two\r\n");
}

TEST(ImportTool, TextFormRoundTripsThroughADatabase) {
  const std::string first =
      "JA1ZZA\t21/01/02\t12:34\t100105\tJ\t7.025\tCW\tP\t\x81\xa0\x31\x30-001,\tx\r\n";
  const std::string second = "JH2ZZB\t21/01/03\t08:00\t\t\t430\tFM\t\t\t\r\n";
  // The comment line and the blank line are skipped, so the dump gives back exactly the two data
  // lines, each ending in CR LF.
  const std::string text = "# a comment\r\n" + first + "\r\n" + second;
  TempFolder folder;
  std::string output = folder.Name("log.mst");
  ASSERT_EQ(Tool({folder.WriteBytes("log.txt", text), output}).code, 0);
  EXPECT_EQ(Tool({"--dump", output}).out, first + second);
}

TEST(ImportTool, BadInputLeavesTheExistingDatabaseAlone) {
  TempFolder folder;
  std::string output = folder.Name("log.mst");
  // A one-line database serves as the reference, and every bad case below must leave it byte for
  // byte.
  ASSERT_EQ(Tool({folder.WriteBytes("ok.txt", "JA1ZZA\t21/01/02\r\n"), output}).code, 0);
  std::string before = ReadFile(output);

  // By the table, a bad input file or database gives code 2, and a bad command line gives code 1.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int code;
  } cases[] = {
      {"length past the end",
       {"--adif", folder.WriteBytes("cut.adi", "<CALL:20>JA1ZZA<EOR>"), output}, 2},
      {"length not a number", {folder.WriteBytes("x.adi", "<CALL:x>JA1ZZA<EOR>"), output}, 2},
      {"text form with eleven fields",
       {folder.WriteBytes("wide.txt", "A\tB\tC\tD\tE\tF\tG\tH\tI\tJ\tK\r\n"), output}, 2},
      {"text form broken after good lines",
       {folder.WriteBytes("late.txt", "JA1AAA\t21/01/02\r\nJA1BBB\t21/01/03\r\nA\tB\tC\tD\tE\tF\tG\tH\tI\tJ\tK\r\n"),
        output},
       2},
      {"missing input", {folder.Name("none.adi"), output}, 2},
      {"empty log", {folder.WriteBytes("empty.adi", ""), output}, 2},
      {"header only", {folder.WriteBytes("header.adi", "Log\r\n<ADIF_VER:5>3.1.4<EOH>\r\n"), output}, 2},
      {"binary file", {folder.WriteBytes("binary.adi", std::string("\x7f" "ELF\0\1\2<CALL:1>", 12)), output}, 2},
      {"unknown encoding", {"--encoding", "ebcdic", folder.Name("header.adi"), output}, 1},
      {"not a database", {"--dump", folder.WriteBytes("plain.mst", "hello")}, 2},
      {"unknown option", {"--bogus", "a", "b"}, 1},
      {"one file only", {output}, 1},
      {"QSL mark of two characters", {"--qsl-mark", "JJ", "a", "b"}, 1},
  };
  for (const Case& c : cases) {
    ToolRun run = Tool(c.args);
    EXPECT_EQ(run.code, c.code) << c.name;
    // Every failing run must also say something on standard error.
    EXPECT_FALSE(run.err.empty()) << c.name;
    EXPECT_EQ(ReadFile(output), before) << c.name;
  }
  // Apart from log.mst, no file whose name starts with "log" may remain, so nothing the failed
  // runs began beside the target is left.
  for (const std::string& name : folder.Entries()) {
    EXPECT_TRUE(name == "log.mst" || !name.starts_with("log")) << name << " left behind";
  }
}

TEST(QsoTextForm, RejectsMalformedLines) {
  struct Case {
    const char* line;
    bool ok;
  } cases[] = {
      {"JA1ZZA", true},
      {"JA1ZZA\t21/01/02\t\t\tJ\t\t\t1", true},
      {"\t21/01/02", false},
      {"JA1ZZA\t\t\t\tJJ", false},
      {"JA1ZZA\t\t\t\t\t\t\tyes", false},
      {"A\tB\tC\tD\tE\tF\tG\tH\tI\tJ\tK", false},
  };
  for (const Case& c : cases) {
    korvax::MstRecord record;
    std::string error;
    EXPECT_EQ(korvax::ParseQsoTextLine(c.line, &record, &error), c.ok) << c.line;
  }
}

// Dates that are not on the calendar are skipped as a missing one is; a tag name of
// control bytes is shown escaped; broken UTF-8 costs one '?' and no valid character.
TEST(ImportTool, AdifBadDatesBrokenUtf8AndControlBytes) {
  TempFolder folder;
  const std::string output = folder.Name("log.mst");
  const std::string adif =
      "<EOH><CALL:6>JA1AAA<QSO_DATE:8>20211399<EOR>"
      "<CALL:6>JA1BBB<QSO_DATE:8>20210229<EOR>"
      "<CALL:6>JA1CCC<QSO_DATE:8>20240229<COMMENT:3>\xe3" "AB<NOTES:5>\xf0" "ABCD<EOR>";
  // 20211399 and 20210229 are not calendar dates, so two QSOs are skipped; 20240229 falls in a
  // leap year and stays.
  ToolRun import = Tool({"--utf8", folder.WriteBytes("log.adi", adif), output});
  ASSERT_EQ(import.code, 0) << import.err;
  EXPECT_NE(import.err.find("2 QSOs skipped"), std::string::npos) << import.err;
  // COMMENT holds the UTF-8 lead byte \xe3 followed by AB, which comes back as "?AB": one '?' for
  // the broken sequence, with A and B kept. NOTES, \xf0 then ABCD, gives "?ABCD" the same way.
  EXPECT_EQ(Tool({"--dump", output}).out, "JA1CCC\t24/02/29\t\t\t\t\t\t\t?AB\t?ABCD\r\n");

  // The damaged second record costs that record only, and is named with its line.
  ToolRun bad = Tool(
      {folder.WriteBytes("esc.adi", "<CALL:6>JA1AAA<QSO_DATE:8>20210101<EOR>\r\n<\x1b[2J:x>X<EOR>"), output});
  // The run still succeeds because the first record stands, and the ESC byte reaches standard
  // error only as the escape \x1B. The dump shows that the database was replaced and now holds
  // JA1AAA alone.
  EXPECT_EQ(bad.code, 0) << bad.err;
  EXPECT_EQ(bad.err.find('\x1b'), std::string::npos) << bad.err;
  EXPECT_NE(bad.err.find("line 2: record 2 skipped: <\\x1B[2J:x> is not a field"), std::string::npos) << bad.err;
  EXPECT_EQ(Tool({"--dump", output}).out, "JA1AAA\t21/01/01\t\t\t\t\t\t\t\t\r\n");
}

// Logs as other programs write them: UTF-8 told without --utf8 (with a byte-order mark and
// lengths in characters), ADX, Latin-1 named with --encoding; and damage that costs the
// damaged record only, reported with its line.
TEST(ImportTool, ReadsOtherWritersLogsAndSkipsOnlyDamagedRecords) {
  TempFolder folder;
  const std::string output = folder.Name("log.mst");
  // The same name appears in the input's UTF-8 here and, on the next line, in the bytes the dump
  // gives.
  const std::string yanaizu_utf8 = "\xe6\x9f\xb3\xe6\xb4\xa5";  // 柳津
  const std::string yanaizu_sjis = "\x96\xf6\x92\xc3";
  // In the first case COMMENT:11 counts characters: the name is two characters (six bytes) plus
  // nine for " #01-001,", which makes 11, against 15 bytes. In "length over the next tag", CALL:40
  // would run past JA2BB into the following fields, so that record is skipped and JA1AA is kept.
  struct Case {
    const char* name;
    std::vector<std::string> options;
    std::string file;
    std::string log;
    std::string dump;
    std::string warning;
  } cases[] = {
      {"UTF-8, lengths in characters",
       {},
       "utf8.adi",
       "\xEF\xBB\xBF<ADIF_VER:5>3.1.4<EOH>\n<CALL:5>JA1AA<QSO_DATE:8>20240501<COMMENT:11>" + yanaizu_utf8 +
           " #01-001,<EOR>\n",
       "JA1AA\t24/05/01\t\t\t\t\t\t\t" + yanaizu_sjis + " #01-001,\t\r\n",
       ""},
      {"ADX",
       {},
       "log.adx",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ADX><HEADER><ADIF_VER>3.1.4</ADIF_VER></HEADER><RECORDS>"
       "<RECORD><CALL>ja1aa</CALL><QSO_DATE>20240501</QSO_DATE><TIME_ON>1230</TIME_ON><NOTES>" +
           yanaizu_utf8 + "</NOTES></RECORD></RECORDS></ADX>\n",
       "JA1AA\t24/05/01\t12:30\t\t\t\t\t\t\t" + yanaizu_sjis + "\r\n",
       ""},
      {"Latin-1 named",
       {"--encoding", "latin1"},
       "latin1.adi",
       "<CALL:5>F1ABC<QSO_DATE:8>20240501<COMMENT:7>Ant 5\xd7" "5<EOR>",  // 5×5
       "F1ABC\t24/05/01\t\t\t\t\t\t\tAnt 5\x81\x7e" "5\t\r\n",
       ""},
      {"absurd length",
       {},
       "absurd.adi",
       "<EOH>\n<CALL:5>JA1AA<QSO_DATE:8>20240501<EOR>\n<CALL:99999999>JA2BB<QSO_DATE:8>20240502<EOR>\n",
       "JA1AA\t24/05/01\t\t\t\t\t\t\t\t\r\n",
       "line 3: record 2 skipped"},
      {"length over the next tag",
       {},
       "over.adi",
       "<CALL:40>JA2BB<QSO_DATE:8>20240502<EOR>\n<CALL:5>JA1AA<QSO_DATE:8>20240501<EOR>\n",
       "JA1AA\t24/05/01\t\t\t\t\t\t\t\t\r\n",
       "line 1: record 1 skipped"},
      {"cut inside a record",
       {},
       "cut.adi",
       "<CALL:5>JA1AA<QSO_DATE:8>20240501<EOR>\r\n<CALL:5>JA2BB<QSO_DA",
       "JA1AA\t24/05/01\t\t\t\t\t\t\t\t\r\n",
       "line 2: record 2 skipped"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.options;
    args.push_back(folder.WriteBytes(c.file, c.log));
    args.push_back(output);
    const ToolRun run = Tool(args);
    ASSERT_EQ(run.code, 0) << c.name << "\n" << run.err;
    EXPECT_EQ(Tool({"--dump", output}).out, c.dump) << c.name;
    // An empty warning means the run must write nothing at all to standard error.
    if (c.warning.empty()) {
      EXPECT_EQ(run.err, "") << c.name;
    } else {
      EXPECT_NE(run.err.find(c.warning), std::string::npos) << c.name << "\n" << run.err;
    }
  }
}

// A log with byte lengths, read by the tool's streaming reader, gives the database the
// whole-text reader of old gave, byte for byte: fixtures of real writers' styles, and a
// log of 10 000 QSOs (more than the blocks the sort reads in) whose times run forward,
// backward, repeat, and have QSOs entered late.
TEST(ImportTool, WellFormedLogsGiveTheDatabaseOfTheOldReader) {
  std::string generated = "<ADIF_VER:5>3.1.4<EOH>\r\n";
  for (int n = 0; n < 10000; ++n) {
    // n below 5000 runs forward from minute 0. n from 5000 to 7999 runs backward from 15000 to
    // 12001. After that, 30000 + n/3 gives each minute three QSOs, for example n = 8000, 8001 and
    // 8002 all give 32666.
    int minute = n < 5000 ? n : n < 8000 ? 20000 - n : 30000 + n / 3;  // forward, backward, in threes
    // Every 97th QSO, n = 0 included, gets a scattered minute: n = 97 gives 97 × 7919 % 40000 =
    // 8143.
    if (n % 97 == 0) minute = (n * 7919) % 40000;                      // entered late
    char time[8];
    // The minute gives the hour and minute of day and, below, a year digit: 8143 gives 15:43
    // ("1543") and 8143 / 1440 % 10 = 5, that is 20250101.
    std::snprintf(time, sizeof time, "%02d%02d", minute / 60 % 24, minute % 60);
    // The call is always five characters, "JA", a digit, "Q" and a letter, so its tag reads
    // CALL:5.
    const std::string call = "JA" + std::to_string(n % 10) + "Q" + std::string(1, static_cast<char>('A' + n % 26));
    // COMMENT:10 counts bytes: the two non-ASCII bytes, the seven of "01-001," and the space
    // before <EOR>.
    generated += "<CALL:" + std::to_string(call.size()) + ">" + call + " <QSO_DATE:8>202" +
                 std::to_string(minute / 1440 % 10) + "0101 <TIME_ON:4>" + time +
                 " <COMMENT:10>\x81\xa0" "01-001, <EOR>\r\n";
  }
  TempFolder folder;
  struct Case {
    std::string input;
    bool utf8;
    bool keep_order;
  } cases[] = {
      {std::string(SORVANO_FIXTURES) + "/qso_logs/sjis_bytes_crlf.adi", false, false},
      {std::string(SORVANO_FIXTURES) + "/qso_logs/no_header.adi", false, false},
      {std::string(SORVANO_FIXTURES) + "/qso_logs/typed_userdef.adi", false, false},
      {std::string(SORVANO_FIXTURES) + "/qso_logs/utf8_bom_bytes.adi", true, false},
      {folder.WriteBytes("generated.adi", generated), false, false},
      {folder.Name("generated.adi"), false, true},
  };
  // The tool writes new.mst while the reference reader writes old.mst from the same bytes with the
  // same options, and the two must match byte for byte. The last case reuses the generated.adi
  // written by the case before it, now with --keep-order.
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--adif"};
    if (c.utf8) args.push_back("--utf8");
    if (c.keep_order) args.push_back("--keep-order");
    args.push_back(c.input);
    args.push_back(folder.Name("new.mst"));
    const ToolRun run = Tool(args);
    ASSERT_EQ(run.code, 0) << c.input << "\n" << run.err;
    ASSERT_TRUE(reference::ImportAdif(ReadFile(c.input), korvax::AdifMapping(), c.utf8, c.keep_order,
                                      folder.Name("old.mst")));
    EXPECT_EQ(ReadFile(folder.Name("new.mst")), ReadFile(folder.Name("old.mst"))) << c.input;
  }
  // No ".tmp" file from any of these runs may remain in the folder.
  for (const std::string& name : folder.Entries()) EXPECT_FALSE(name.ends_with(".tmp")) << name << " left behind";
}

// Call signs that the text form would read as a comment or refuse are escaped in a dump,
// so that the dump reads back to the same database.
TEST(ImportTool, ADumpReadsBackToTheSameDatabase) {
  TempFolder folder;
  const std::string first = folder.Name("first.mst");
  {
    korvax::MstWriter writer(first);
    // The calls start with '#', are empty, start with a backslash, or are plain, so the dump must
    // escape some of them for the text form.
    for (const char* call : {"#JA1", "", "\\X", "JA2"}) writer.Append({.call = call, .date = "21/01/02"});
    ASSERT_TRUE(writer.Finish());
  }
  const std::string dump = Tool({"--dump", first}).out;
  const std::string second = folder.Name("second.mst");
  // --text reads the dump as the text form, and the database it writes must equal the first byte
  // for byte.
  ASSERT_EQ(Tool({"--text", folder.WriteBytes("dump.txt", dump), second}).code, 0);
  EXPECT_EQ(ReadFile(second), ReadFile(first));
}

}  // namespace
