// sorvano-tally through its entry function: settings and flags become the tally's
// options, a log file is tallied straight from the file, and the list is written only
// when asked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/text_file.h"
#include "support/korvax_absent.h"
#include "tally_cli.h"
#include "tally_test_support.h"
#include "targets/list_file_io.h"

namespace {

const std::string kStation = "\x81\xa0";  // □

std::string Same(std::string_view text) { return std::string(text); }
std::string SamePath(const std::string& name) { return name; }

class TallyCliTest : public ::testing::Test {
 protected:
  TallyCliTest() {
    list = folder.Name("list.scsv");
    std::vector<std::string> lines = {"No,Name,Code,Place,Worked,Award,,0"};
    for (int i = 1; i <= 9; ++i) lines.push_back(kStation + "01-00" + std::to_string(i) + ",a,0101,x");
    targets::WriteListFile(list, lines);
    std::vector<korvax::MstRecord> qsos(2, {.call = "JA1AAA", .date = "21/01/02", .frequency = "7.025",
                                            .mode = "CW", .remarks1 = kStation + "01-002,",
                                            .remarks2 = kStation + "01-003,"});
    qsos[1].call = "JA1BBB";
    qsos[1].mode = "FM";
    database = tally_test::WriteDatabase(folder.Name("log.mst"), qsos);
  }

  int Run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return tally_cli::Run(args, out, err, {Same, SamePath});
  }

  std::string Line(size_t i) const {
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(list, bytes).ok());
    return SplitLines(bytes)[i];
  }

  tally_test::TempFolder folder;
  std::string list;
  std::string database;
  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(TallyCliTest, SettingsAndFlagsChooseWhatIsCounted) {
  const std::string settings = folder.Name("sorvano.ini");
  // Rmks bit 7: Remarks1 only; Mode: FM; the worked brackets [].
  ASSERT_TRUE(WriteFileAtomic(settings, "[Set]\r\nRmks=128\r\nMode=FM\r\nWkdChr=[]\r\n").ok());
  ASSERT_EQ(Run({"--settings", settings, "--write", list, database}), tally_cli::kExitDone);
  EXPECT_EQ(Line(2), kStation + "01-002,a,0101,x,JA1BBB[2]");
  EXPECT_EQ(Line(3), kStation + "01-003,a,0101,x,");
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(settings, bytes).ok());
  EXPECT_EQ(bytes, "[Set]\r\nRmks=128\r\nMode=FM\r\nWkdChr=[]\r\n");  // never rewritten

  ASSERT_EQ(Run({"--settings", settings, "--mode", "", "--remarks", "2", "--write", list, database}), 0);
  EXPECT_EQ(Line(3), kStation + "01-003,a,0101,x,JA1BBB[2]:JA1AAA[1]");
  EXPECT_NE(out.str().find("\n\n"), std::string::npos);  // the report's "\r\r" as line ends
}

TEST_F(TallyCliTest, TheListIsWrittenOnlyWhenAsked) {
  ASSERT_EQ(Run({"--remarks", "1", list, database}), tally_cli::kExitDone);
  EXPECT_EQ(Line(2), kStation + "01-002,a,0101,x");
  ASSERT_EQ(Run({"--remarks", "1", "--from-date", "22/01/01", "--write", list, database}), 0);
  EXPECT_EQ(Line(2), kStation + "01-002,a,0101,x");  // nothing worked: left as it was
  EXPECT_NE(err.str().find("left as it was"), std::string::npos);
}

// Without the logging program a QSO database cannot be read, and the run says so; a
// log file still can.
TEST_F(TallyCliTest, WithoutTheLoggingLibraryOnlyAQsoDatabaseIsRefused) {
  ScopedKorvaxAbsent absent;
  EXPECT_EQ(Run({"--remarks", "1", "--write", list, database}), tally_cli::kExitDatabase);
  EXPECT_NE(err.str().find(database + ": the logging program's library Korvax50.dll was not found"),
            std::string::npos)
      << err.str();
  EXPECT_EQ(Line(2), kStation + "01-002,a,0101,x");

  const std::string adif = folder.Name("log.adi");
  const std::string comment = kStation + "01-004,";
  ASSERT_TRUE(WriteFileAtomic(adif, "<EOH><CALL:6>JA1CCC<QSO_DATE:8>20210102<COMMENT:" +
                                        std::to_string(comment.size()) + ">" + comment + "<EOR>")
                  .ok());
  ASSERT_EQ(Run({"--remarks", "1", "--write", list, adif}), tally_cli::kExitDone) << err.str();
  EXPECT_EQ(Line(4), kStation + "01-004,a,0101,x,JA1CCC<1>");
}

// The list is prepared as the program prepares it after opening it: one-field and empty
// lines go, short records are padded, and a list of fewer than nine targets is refused.
TEST_F(TallyCliTest, TheListIsPreparedAsTheProgramPreparesIt) {
  std::vector<std::string> lines = targets::ReadListFile(list);
  lines.insert(lines.begin() + 2, {"lonely", ""});
  lines[1] = kStation + "01-001,a";
  targets::WriteListFile(list, lines);
  ASSERT_EQ(Run({"--remarks", "1", "--write", list, database}), tally_cli::kExitDone);
  EXPECT_EQ(Line(1), kStation + "01-001,a,,,");  // padded, then its worked field emptied
  EXPECT_EQ(Line(2), kStation + "01-002,a,0101,x,JA1BBB<2>:JA1AAA<1>");

  lines.resize(9);
  targets::WriteListFile(list, lines);
  EXPECT_EQ(Run({"--remarks", "1", list, database}), tally_cli::kExitList);
  EXPECT_NE(err.str().find("not a usable list"), std::string::npos);
}

TEST_F(TallyCliTest, TheExportWorkbookIsWrittenFromTheTalliedList) {
  const std::string workbook = folder.Name("list.xlsx");
  ASSERT_EQ(Run({"--remarks", "1", "--xlsx", workbook, list, database}), tally_cli::kExitDone);
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(workbook, bytes).ok());
  EXPECT_EQ(bytes.substr(0, 2), "PK");
  EXPECT_EQ(Run({"--xlsx", folder.Name("missing/list.xlsx"), list, database}), tally_cli::kExitWorkbook);
}

// A NUL byte ends the list's text where the program reads it: --write would cut the file
// short there, so it is refused and the file keeps every byte.
TEST_F(TallyCliTest, WriteRefusesAListWhoseTextANulByteEnded) {
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(list, bytes).ok());
  bytes += std::string(1, '\0') + "tail that the program never reads\r\n";
  ASSERT_TRUE(WriteFileAtomic(list, bytes).ok());
  EXPECT_EQ(Run({"--remarks", "1", list, database}), tally_cli::kExitDone);
  EXPECT_NE(err.str().find("line 11"), std::string::npos) << err.str();
  EXPECT_EQ(Run({"--remarks", "1", "--write", list, database}), tally_cli::kExitPartialList);
  std::string after;
  ASSERT_TRUE(ReadWholeFile(list, after).ok());
  EXPECT_EQ(after, bytes);
}

// A missing, foreign, empty or cut-short database each get their own words.
TEST_F(TallyCliTest, DatabaseMessagesSayWhatIsWrong) {
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(database, bytes).ok());
  const std::string cut = folder.Name("cut.mst");
  ASSERT_TRUE(WriteFileAtomic(cut, bytes.substr(0, bytes.size() - 10)).ok());
  const std::string empty = folder.Name("empty.mst");
  ASSERT_TRUE(WriteFileAtomic(empty, "").ok());
  const std::pair<std::string, std::string> cases[] = {
      {folder.Name("none.mst"), "cannot be opened"},
      {empty, "is not a QSO database"},
      {cut, "is cut short"},
  };
  for (const auto& [file, words] : cases) {
    EXPECT_EQ(Run({list, file}), tally_cli::kExitDatabase) << file;
    EXPECT_NE(err.str().find(file + ": " + words), std::string::npos) << err.str();
  }
}

TEST_F(TallyCliTest, ExitCodesSayWhatWentWrong) {
  struct Case {
    std::vector<std::string> args;
    int code;
  };
  const std::vector<Case> cases = {
      {{"--bands", "6m", list, database}, tally_cli::kExitUsage},
      {{}, tally_cli::kExitUsage},
      {{"--wkd", " >", list, database}, tally_cli::kExitUsage},
      {{"--wkd", "\x81s\x81t", list, database}, tally_cli::kExitUsage},  // 《》: double-byte
      {{"--cfm", "1)", list, database}, tally_cli::kExitUsage},
      {{"--from-date", "2021/01/01", list, database}, tally_cli::kExitUsage},
      {{"--from-date", "2021-01-01", list, database}, tally_cli::kExitUsage},
      {{folder.Name("none.scsv"), database}, tally_cli::kExitList},
      {{"--keyword-row", "10", list, database}, tally_cli::kExitList},
      {{list, folder.Name("none.mst")}, tally_cli::kExitDatabase},
      {{list, list}, tally_cli::kExitDatabase},
      {{"--settings", folder.Name("none.ini"), list, database}, tally_cli::kExitSettings},
      {{"--help"}, tally_cli::kExitDone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.args), c.code) << (c.args.empty() ? "" : c.args[0]);
  }
}

TEST_F(TallyCliTest, ASettingsFolderIsCalledAFolderNotMissing) {
  const std::string missing = folder.Name("none.ini");
  const std::string settings_folder = folder.Name("settings.ini");
  std::filesystem::create_directory(settings_folder);
  const struct {
    std::string settings;
    std::string said;
  } cases[] = {{missing, missing + ": no such settings file"},
               {settings_folder, settings_folder + ": is a folder, not a settings file"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Run({"--settings", c.settings, list, database}), tally_cli::kExitSettings);
    EXPECT_NE(err.str().find(c.said), std::string::npos) << err.str();
  }
}

// A log file (ADIF or ADX, any logger's) is tallied straight from the file; an entry
// names the QSO by its place in the file. The codes are "#01-001" and so on.
class LogTallyCliTest : public TallyCliTest {
 protected:
  LogTallyCliTest() {
    std::vector<std::string> lines = {"Code,Name,Pref,City,Wkd,Award,,0"};
    for (int i = 1; i <= 9; ++i) lines.push_back("#01-00" + std::to_string(i) + ",n" + std::to_string(i) + ",01,x");
    targets::WriteListFile(list, lines);
  }

  std::string WriteLog(const std::string& name, const std::string& bytes) {
    const std::string file = folder.Name(name);
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }

  std::string ListBytes() const {
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(list, bytes).ok());
    return bytes;
  }
};

// "柳津 #01-004," in Shift-JIS and in UTF-8.
const std::string kSjisComment = "\x96\xf6\x92\xc3 #01-004,";
const std::string kUtf8Comment = "\xe6\x9f\xb3\xe6\xb4\xa5 #01-004,";
const std::string kFirstQso = "<CALL:6>JA1AAA<QSO_DATE:8>20240501<EOR>";

TEST_F(LogTallyCliTest, EveryWriterStyleFindsTheCodeAtTheQsosPlace) {
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"sjis_bytes.adi",
       "Exported\r\n<ADIF_VER:5>3.1.4<EOH>\r\n" + kFirstQso +
           "\r\n<CALL:6>JA1CCC<QSO_DATE:8>20240502<COMMENT:13>" + kSjisComment + "<EOR>\r\n"},
      // A length that counts characters: read byte-wise, the code's comma would be lost.
      {"sjis_chars.adi", kFirstQso + "<CALL:6>JA1CCC<QSO_DATE:8>20240502<COMMENT:11>" + kSjisComment + "<EOR>"},
      {"utf8_bom.adi",
       "\xef\xbb\xbf<EOH>\n" + kFirstQso + "\n<CALL:6>JA1CCC<QSO_DATE:8>20240502<COMMENT:15>" + kUtf8Comment +
           "<EOR>\n"},
      {"utf8_chars.txt",
       "<eoh>\n<call:6>JA1AAA<qso_date:8:D>20240501<eor>\n<Call:6:S>JA1CCC<Qso_Date:8>20240502<Comment:11>" +
           kUtf8Comment + "<Eor>\n"},
      {"latin1.adi", kFirstQso + "<CALL:6>JA1CCC<QSO_DATE:8>20240502<COMMENT:13>Caf\xe9 #01-004,<EOR>"},
      {"log.adx",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ADX><HEADER><ADIF_VER>3.1.4</ADIF_VER></HEADER><RECORDS>\n"
       "<RECORD><CALL>JA1AAA</CALL><QSO_DATE>20240501</QSO_DATE></RECORD>\n"
       "<RECORD><CALL>JA1CCC</CALL><QSO_DATE>20240502</QSO_DATE><COMMENT>" +
           kUtf8Comment + "</COMMENT></RECORD>\n</RECORDS></ADX>\n"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Run({"--write", list, WriteLog(c.name, c.bytes)}), tally_cli::kExitDone)
        << c.name << "\n" << err.str();
    EXPECT_EQ(Line(4), "#01-004,n4,01,x,JA1CCC<2>") << c.name << "\n" << err.str();
    EXPECT_EQ(Line(3), "#01-003,n3,01,x,") << c.name;
  }
}

// A Shift-JIS log whose only bytes above ASCII are half-width kana reads as Latin-1 unless
// the encoding is named.
TEST_F(LogTallyCliTest, TheEncodingNamedOverridesTheDetection) {
  std::vector<std::string> lines = {"Code,Name,Pref,City,Wkd,Award,,0"};
  for (int i = 1; i <= 9; ++i) lines.push_back("\xb1" "01-00" + std::to_string(i) + ",n,01,x");  // ｱ01-001
  targets::WriteListFile(list, lines);
  const std::string log =
      WriteLog("kana.adi", kFirstQso + "<CALL:6>JA1CCC<QSO_DATE:8>20240502<COMMENT:8>\xb1" "01-004,<EOR>");
  ASSERT_EQ(Run({"--write", list, log}), tally_cli::kExitDone);
  EXPECT_EQ(Line(4), "\xb1" "01-004,n,01,x");  // nothing worked: the list was not written
  for (const char* name : {"sjis", "Shift-JIS", "cp932"}) {
    ASSERT_EQ(Run({"--encoding", name, "--write", list, log}), tally_cli::kExitDone);
    EXPECT_EQ(Line(4), "\xb1" "01-004,n,01,x,JA1CCC<2>") << name;
  }
}

// A damaged record costs that record only, and is named with its line; the places after
// it stay those of the file (damaged records counted).
TEST_F(LogTallyCliTest, DamagedRecordsAreSkippedAndListed) {
  const std::string log = WriteLog("damaged.adi",
                                   "<EOH>\n" + kFirstQso + "\n<CALL:-5>JA3CC<EOR>\n<CALL:6>JA1CCC<QSO_DATE:8>20240502"
                                   "<COMMENT:8>#01-004,<EOR>\n<CALL:6>JA1DDD<QSO_DATE:8>20240503<COMMENT:99>#01-005,");
  ASSERT_EQ(Run({"--write", list, log}), tally_cli::kExitDone) << err.str();
  EXPECT_EQ(Line(4), "#01-004,n4,01,x,JA1CCC<3>");
  EXPECT_EQ(Line(5), "#01-005,n5,01,x,");
  EXPECT_NE(err.str().find(log + ": line 3: record skipped: "), std::string::npos) << err.str();
  EXPECT_NE(err.str().find(log + ": line 5: record skipped: "), std::string::npos) << err.str();
}

// A log with nothing to read is an error, and the list is left as it was.
TEST_F(LogTallyCliTest, ALogWithNothingToReadEndsWithCodeThree) {
  const std::string before = ListBytes();
  const std::pair<const char*, std::string> cases[] = {
      {"empty.adi", ""},
      {"blank.adi", "\r\n  \r\n"},
      {"header_only.adi", "Exported by a logger\r\n<ADIF_VER:5>3.1.4<EOH>\r\n"},
      {"binary.adi", std::string("<CALL:6>JA1AAA\0\x01\x02<EOR>", 19)},
      {"not_adif.txt", "CALL,DATE\r\nJA1AAA,20240501\r\n"},
      {"list.scsv", ListBytes()},
  };
  for (const auto& [name, bytes] : cases) {
    const std::string log = WriteLog(name, bytes);
    EXPECT_EQ(Run({"--write", list, log}), tally_cli::kExitDatabase) << name;
    EXPECT_NE(err.str().find("sorvano-tally: " + log + ": "), std::string::npos) << name << ": " << err.str();
    EXPECT_EQ(out.str(), "") << name;
  }
  EXPECT_EQ(ListBytes(), before);
}

// Sets a variable for the life of the object.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    Set(value.c_str());
  }
  ~ScopedVariable() { Set(old_ ? old_->c_str() : nullptr); }

 private:
  void Set(const char* value) {
#ifdef _WIN32
    _putenv_s(name_, value ? value : "");
#else
    if (value) {
      setenv(name_, value, 1);
    } else {
      unsetenv(name_);
    }
#endif
  }
  const char* name_;
  std::optional<std::string> old_;
};

// The tally reads the log where it lies: nothing goes to the temporary folder, and what
// a killed run of an older build left there (a converted copy of the log) goes.
TEST_F(LogTallyCliTest, NothingIsWrittenInTheTemporaryFolder) {
  const std::string temp = folder.Name("temp");
  std::filesystem::create_directory(temp);
  const std::string leftover = temp + "/sorvano-tally-999999999-1.mst";
  std::ofstream(leftover, std::ios::binary) << "left by a killed run";
  const ScopedVariable tmpdir("TMPDIR", temp), tmp("TMP", temp), temp_variable("TEMP", temp);
  const std::string log =
      WriteLog("log.adi", kFirstQso + "<CALL:6>JA1CCC<QSO_DATE:8>20240502<COMMENT:8>#01-004,<EOR>");
  ASSERT_EQ(Run({"--write", list, log}), tally_cli::kExitDone) << err.str();
  EXPECT_EQ(Line(4), "#01-004,n4,01,x,JA1CCC<2>");
  EXPECT_TRUE(std::filesystem::is_empty(temp));
}

// The settings name the award's code fields and which QSLs confirm; the command line
// overrides both.
TEST_F(LogTallyCliTest, CodeRulesComeFromTheSettingsAndTheCommandLine) {
  const std::string settings = folder.Name("sorvano.ini");
  ASSERT_TRUE(WriteFileAtomic(settings, "[AwardCode]\r\nAward.Field=POTA_REF\r\nAward.Confirm=0\r\n").ok());
  const std::string log = WriteLog(
      "pota.adi", "<CALL:6>JA1AAA<QSO_DATE:8>20240501<POTA_REF:15>#01-002,#01-003<LOTW_QSL_RCVD:1>Y<EOR>"
                  "<CALL:6>JA1BBB<QSO_DATE:8>20240502<SIG:4>POTA<SIG_INFO:7>#01-005<QSL_RCVD:1>Y<EOR>");
  ASSERT_EQ(Run({"--settings", settings, "--write", list, log}), tally_cli::kExitDone) << err.str();
  EXPECT_EQ(Line(2), "#01-002,n2,01,x,JA1AAA<1>");  // LoTW does not count for this award
  EXPECT_EQ(Line(3), "#01-003,n3,01,x,JA1AAA<1>");
  EXPECT_EQ(Line(5), "#01-005,n5,01,x,");
  ASSERT_EQ(Run({"--settings", settings, "--confirm", "lotw", "--write", list, log}), tally_cli::kExitDone);
  EXPECT_EQ(Line(2), "#01-002,n2,01,x,JA1AAA(1)");
  // A SIG alone reads SIG_INFO.
  ASSERT_EQ(Run({"--sig", "POTA", "--write", list, log}), tally_cli::kExitDone);
  EXPECT_EQ(Line(5), "#01-005,n5,01,x,JA1BBB(2)");
  EXPECT_EQ(Line(2), "#01-002,n2,01,x,");
  // Another SIG: nothing is worked, so the list is left as it was.
  ASSERT_EQ(Run({"--code-field", "SIG_INFO", "--sig", "WWFF", "--write", list, log}), tally_cli::kExitDone);
  EXPECT_NE(err.str().find("left as it was"), std::string::npos) << err.str();

  const std::vector<std::vector<std::string>> bad = {
      {"--confirm", "eqsl", list, log}, {"--encoding", "ebcdic", list, log}, {"--encoding"}};
  for (const auto& args : bad) EXPECT_EQ(Run(args), tally_cli::kExitUsage) << args[0] << " " << args[1 % args.size()];
}

// The settings' own log file is the source when none is named.
TEST_F(LogTallyCliTest, TheSettingsLogFileIsTheDefaultSource) {
  const std::string log =
      WriteLog("log.adi", kFirstQso + "<CALL:6>JA1CCC<QSO_DATE:8>20240502<COMMENT:8>#01-004,<EOR>");
  const std::string settings = folder.Name("sorvano.ini");
  ASSERT_TRUE(WriteFileAtomic(settings, "[LogSource]\r\nKind=1\r\nFile=" + log + "\r\n").ok());
  // The codes of a log are looked for in COMMENT, then NOTES, whatever --remarks says.
  ASSERT_EQ(Run({"--settings", settings, "--remarks", "2", "--write", list}), tally_cli::kExitDone) << err.str();
  EXPECT_EQ(Line(4), "#01-004,n4,01,x,JA1CCC<2>");
  EXPECT_NE(err.str().find("--remarks is for the database"), std::string::npos) << err.str();
  // A log-file source without a file is named as such.
  ASSERT_TRUE(WriteFileAtomic(settings, "[LogSource]\r\nKind=1\r\n").ok());
  EXPECT_EQ(Run({"--settings", settings, list}), tally_cli::kExitDatabase);
  EXPECT_NE(err.str().find("name none"), std::string::npos) << err.str();
}

#ifndef _WIN32
// The export workbook from a log file: the first QSO of every worked target from the file
// by its place, and the column "QSL" after "Mode" saying which source confirmed it.
TEST_F(LogTallyCliTest, TheWorkbookTakesEachFirstQsoFromTheLogWithItsQslSource) {
  const std::string log = WriteLog(
      "log.adi",
      "<EOH>\n<CALL:6>JA1AAA<QSO_DATE:8>20240501<TIME_ON:6>123000<FREQ:5>7.025<MODE:2>CW<COMMENT:8>#01-002,"
      "<QSL_RCVD:1>Y<EOR>\n"
      "<CALL:6>JA1BBB<QSO_DATE:8>20240502<TIME_ON:4>0905<FREQ:4>14.2<MODE:3>SSB<COMMENT:8>#01-003,"
      "<LOTW_QSL_RCVD:1>Y<EOR>\n"
      "<CALL:6>JA1CCC<QSO_DATE:8>20240503<TIME_ON:4>2359<FREQ:6>21.074<MODE:3>FT8<COMMENT:8>#01-004,<EOR>\n"
      "<CALL:6>JA1DDD<QSO_DATE:8>20240504<TIME_ON:4>0000<FREQ:6>21.074<MODE:3>FT8<COMMENT:8>#01-002,"
      "<QSL_RCVD:1>N<EQSL_QSL_RCVD:1>Y<EOR>\n");
  const std::string workbook = folder.Name("list.xlsx");
  ASSERT_EQ(Run({"--xlsx", workbook, list, log}), tally_cli::kExitDone) << err.str();
  const std::string tsv = folder.Name("expected.tsv");
  std::ofstream(tsv, std::ios::binary)
      << "tNo\ttCode\ttName\ttPref\ttCity\ttCall\ttDate\ttTime\ttFreq\ttMode\ttQSL\ttWkd\n"
         "n1\tt#01-001\ttn1\tt01\ttx\n"
         // the newest QSO comes first: JA1DDD's, confirmed by eQSL; JA1AAA's follows in L
         "n2\tt#01-002\ttn2\tt01\ttx\ttJA1DDD\td2024/05/04\th00:00\tt21.074\ttFT8\tteQSL\ttJA1AAA(1)\n"
         "n3\tt#01-003\ttn3\tt01\ttx\ttJA1BBB\td2024/05/02\th09:05\tt14.2\ttSSB\ttLoTW\n"
         "n4\tt#01-004\ttn4\tt01\ttx\ttJA1CCC\td2024/05/03\th23:59\tt21.074\ttFT8\n"
         "n5\tt#01-005\ttn5\tt01\ttx\n"
         "n6\tt#01-006\ttn6\tt01\ttx\n"
         "n7\tt#01-007\ttn7\tt01\ttx\n"
         "n8\tt#01-008\ttn8\tt01\ttx\n"
         "n9\tt#01-009\ttn9\tt01\ttx\n";
  const std::string check = SORVANO_PYTHON " " SORVANO_XLSX_CHECKER " --qsl '" + workbook + "' '" + tsv + "'";
  EXPECT_EQ(std::system(check.c_str()), 0);

  // A QSL that the award does not count leaves the entry worked and its QSL cell empty.
  ASSERT_EQ(Run({"--confirm", "paper", "--xlsx", workbook, list, log}), tally_cli::kExitDone);
  std::ofstream(tsv, std::ios::binary)
      << "tNo\ttCode\ttName\ttPref\ttCity\ttCall\ttDate\ttTime\ttFreq\ttMode\ttQSL\ttWkd\n"
         "n1\tt#01-001\ttn1\tt01\ttx\n"
         "n2\tt#01-002\ttn2\tt01\ttx\ttJA1DDD\td2024/05/04\th00:00\tt21.074\ttFT8\t\ttJA1AAA(1)\n"
         "n3\tt#01-003\ttn3\tt01\ttx\ttJA1BBB\td2024/05/02\th09:05\tt14.2\ttSSB\n"
         "n4\tt#01-004\ttn4\tt01\ttx\ttJA1CCC\td2024/05/03\th23:59\tt21.074\ttFT8\n"
         "n5\tt#01-005\ttn5\tt01\ttx\n"
         "n6\tt#01-006\ttn6\tt01\ttx\n"
         "n7\tt#01-007\ttn7\tt01\ttx\n"
         "n8\tt#01-008\ttn8\tt01\ttx\n"
         "n9\tt#01-009\ttn9\tt01\ttx\n";
  EXPECT_EQ(std::system(check.c_str()), 0);
}
#endif

}  // namespace
