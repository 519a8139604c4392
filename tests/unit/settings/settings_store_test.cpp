/*
 * Exercises TKrxIni, a settings store over an INI-style file. It loads the file when it is
 * constructed, serves ReadString and ReadInteger from memory and takes writes. It saves when it
 * goes out of scope, or earlier through SaveIfChanged, and only if the text changed. The fixture
 * writes each starting file with a time stamp an hour old, so Rewritten can tell an untouched file
 * from one written back with the same bytes. A saved file comes out canonical: CRLF line ends, a
 * blank line after each section, and no comments or lines before the first section.
 */
#include "settings/settings_store.h"

#include <gtest/gtest.h>

#include <chrono>

#include "support/temp_folder.h"

namespace {

class SettingsStore : public ::testing::Test {
 protected:
  // Puts `bytes` into the settings file with a time stamp an hour old, so that a
  // rewrite shows in the time stamp as well as in the bytes.
  void PutOldFile(const std::string& bytes) {
    PutBytes(file_, bytes);
    // Stepping back a full hour keeps the old stamp apart from any rewrite, even where the file
    // system stores times coarsely.
    std::filesystem::last_write_time(file_, std::filesystem::last_write_time(file_) -
                                                std::chrono::hours(1));
    // Read back rather than computed, because the file system may round the stamp it stores.
    old_time_ = std::filesystem::last_write_time(file_);
  }
  bool Rewritten() const { return std::filesystem::last_write_time(file_) != old_time_; }
  std::string FileText() const { return GetBytes(file_); }

  TempFolder folder_;
  // Declared after folder_ so that the folder exists when its Name is asked for; members are built
  // in declaration order.
  std::string file_ = folder_.Name("Sorvano.ini");
  std::filesystem::file_time_type old_time_;
};

TEST_F(SettingsStore, AFileOnlyReadIsNotRewrittenAndAChangedOneIsWrittenInCanonicalForm) {
  const std::string original =
      "stray before any section\r\n"
      "; comment\r\n"
      "[Main]\r"
      "Pos=1,2\n"
      "\r\n"
      "File=a.scsv\r\n"
      "[Set]\r\n"
      ";Akiram=1\r\n"
      "Rmks=0";
  PutOldFile(original);
  {
    TKrxIni settings(file_);
    EXPECT_EQ(settings.ReadString("Main", "File", ""), "a.scsv");
    settings.WriteString("Set", "Rmks", "0");  // the same value again
  }
  EXPECT_FALSE(Rewritten());
  EXPECT_EQ(FileText(), original);
  {
    TKrxIni settings(file_);
    settings.WriteString("Set", "Rmks", "1");
  }
  // One real change rewrites the whole file: the stray line, both comments and the empty line go,
  // every line ends in CRLF, and every section ends with a blank line.
  EXPECT_EQ(FileText(),
            "[Main]\r\nPos=1,2\r\nFile=a.scsv\r\n\r\n"
            "[Set]\r\nRmks=1\r\n\r\n");
}

TEST_F(SettingsStore, AByteOrderMarkBeforeTheFirstSectionIsReadOverAndKept) {
  PutOldFile("\xef\xbb\xbf[Tools]\r\nURL1=a\r\n\r\n[Main]\r\nPos=1\r\n\r\n");
  {
    TKrxIni settings(file_);
    EXPECT_EQ(settings.ReadString("Tools", "URL1", ""), "a");
    settings.WriteString("Main", "Pos", "2");
  }
  // The byte order mark is read over when the first header is matched, and it is written back in
  // front of that header.
  EXPECT_EQ(FileText(), "\xef\xbb\xbf[Tools]\r\nURL1=a\r\n\r\n[Main]\r\nPos=2\r\n\r\n");
}

TEST_F(SettingsStore, KeysThatWouldReadBackAsAHeaderOrACommentAreNotWritten) {
  PutOldFile("[Main]\r\nPos=1\r\nFile=a\r\n\r\n");
  {
    TKrxIni settings(file_);
    // A key starting with '[' or ';' would read back as a header or a comment, so the write is
    // dropped. Nothing changes, and the file keeps its stamp.
    for (const char* key : {"[Set]", ";x", "[", ";"}) {
      settings.WriteString("Main", key, "v");
      EXPECT_EQ(settings.ReadString("Main", key, "none"), "none") << key;
    }
    EXPECT_EQ(settings.ReadString("Main", "File", ""), "a");
  }
  EXPECT_FALSE(Rewritten());
}

TEST_F(SettingsStore, ACanonicalFileWithoutChangesIsNotRewritten) {
  const std::string canonical = "[Main]\r\nPos=1\r\n\r\n[]\r\n\r\n";
  PutOldFile(canonical);
  {
    TKrxIni settings(file_);
    settings.WriteString("Main", "Pos", "1");  // the same value again
  }
  EXPECT_FALSE(Rewritten());
  EXPECT_EQ(FileText(), canonical);
}

TEST_F(SettingsStore, AMissingFileIsCreatedOnlyWhenSomethingWasWritten) {
  { TKrxIni untouched(file_); }
  EXPECT_FALSE(std::filesystem::exists(file_));

  {
    TKrxIni settings(file_);
    settings.WriteString("URL1", "3", "C:\\Ham\\Sorvano.exe");
    settings.WriteInteger("Main", "Pos", -5);
  }
  EXPECT_EQ(FileText(), "[URL1]\r\n3=C:\\Ham\\Sorvano.exe\r\n\r\n[Main]\r\nPos=-5\r\n\r\n");
}

TEST_F(SettingsStore, OnlyTheFirstOfTwoSectionsIsReadAndWritten) {
  PutOldFile("[Set]\r\nRmks=1\r\n\r\n[SET]\r\nRmks=2\r\nDate=x\r\n\r\n");
  {
    TKrxIni settings(file_);
    // Section names match ignoring case, but only the first [Set] is seen. Date in the second
    // section stays unread, and the write lands in the first.
    EXPECT_EQ(settings.ReadString("set", "Rmks", ""), "1");
    EXPECT_EQ(settings.ReadString("Set", "Date", "none"), "none");
    settings.WriteString("Set", "Date", "y");
  }
  EXPECT_EQ(FileText(), "[Set]\r\nRmks=1\r\nDate=y\r\n\r\n[SET]\r\nRmks=2\r\nDate=x\r\n\r\n");
}

TEST_F(SettingsStore, KeysMatchIgnoringCaseButNotBlanks) {
  PutOldFile("[Main]\r\nPos=1\r\nFile =a\r\n\r\n");
  {
    TKrxIni settings(file_);
    EXPECT_EQ(settings.ReadString("MAIN", "pos", ""), "1");
    EXPECT_EQ(settings.ReadString("Main", "File", "none"), "none");
    settings.WriteString("main", "POS", "2");  // replaced in place, with the new case
    settings.WriteString("Main", "File", "b");
  }
  // The blank in "File =a" makes that key differ from "File", so File=b is appended at the end of
  // the section. POS replaces Pos where it stood.
  EXPECT_EQ(FileText(), "[Main]\r\nPOS=2\r\nFile =a\r\nFile=b\r\n\r\n");
}

TEST_F(SettingsStore, AKeyHoldingEqualsIsNeverFoundNorWritten) {
  PutOldFile("[Hist]\r\nC:\\a=b\\x.scsv=3\r\n\r\n");
  {
    TKrxIni settings(file_);
    EXPECT_EQ(settings.ReadInteger("Hist", "C:\\a=b\\x.scsv", 1), 1);
    settings.WriteInteger("Hist", "C:\\a=b\\x.scsv", 7);
    settings.WriteInteger("Hist", "C:\\a=b\\x.scsv", 8);
    // A line splits at its first '=', so this line's key is "C:\a" and a key holding '=' can never
    // match. Both writes are dropped, and the file stays as it was.
    EXPECT_EQ(settings.ReadString("Hist", "C:\\a", ""), "b\\x.scsv=3");
  }
  EXPECT_FALSE(Rewritten());
}

TEST_F(SettingsStore, ValuesLoseTrailingBlanksOnlyWhenRead) {
  TKrxIni settings(file_);
  settings.WriteString("Set", "WkdChr", "  <> \t");
  settings.WriteString("Set", "Empty", "");
  // The value is stored as given, trailing blanks and tab included, and trimmed only when read;
  // leading blanks stay.
  EXPECT_EQ(settings.ReadString("Set", "WkdChr", ""), "  <>");
  EXPECT_EQ(settings.ReadString("Set", "Empty", "default"), "");
  EXPECT_EQ(settings.Text(), "[Set]\r\nWkdChr=  <> \t\r\nEmpty=\r\n\r\n");
}

TEST_F(SettingsStore, ReadIntegerGivesZeroForMalformedAndTheDefaultForMissing) {
  PutOldFile("[Set]\r\nLetters=abc\r\nEmpty=\r\nHex=$10\r\nNumber= -12  \r\n\r\n");
  TKrxIni settings(file_);
  struct Case {
    const char* key;
    int expected;
  };
  // "$10" reads as hex 16, and " -12  " reads as -12 despite its blanks. Text that is no number,
  // even an empty value, gives 0; only a missing key or section gives the default.
  const Case cases[] = {{"Letters", 0}, {"Empty", 0}, {"Hex", 16}, {"Number", -12}, {"Missing", 42}};
  for (const Case& c : cases) EXPECT_EQ(settings.ReadInteger("Set", c.key, 42), c.expected) << c.key;
  EXPECT_EQ(settings.ReadInteger("Nowhere", "Rec", -3), -3);
}

TEST_F(SettingsStore, BracketLinesThatAreNotHeadersBelongToTheSection) {
  const std::string canonical = "[Main]\r\n[Open=1\r\n [Set]\r\n[x]y\r\n\r\n";
  PutOldFile(canonical);
  {
    TKrxIni settings(file_);
    // Only a whole line "[name]" is a header. "[Open=1" is a key with value 1. " [Set]", with its
    // leading blank, and "[x]y", with text after the bracket, stay inside [Main].
    EXPECT_EQ(settings.ReadString("Main", "[Open", ""), "1");
    EXPECT_EQ(settings.ReadString("Set", "[Open", "none"), "none");
  }
  EXPECT_FALSE(Rewritten());
}

TEST_F(SettingsStore, EraseAndDeleteReachOnlyTheFirstMatch) {
  PutOldFile("[Hist]\r\nA=1\r\nB=2\r\nA=3\r\n\r\n[Set]\r\nRmks=1\r\n\r\n[hist]\r\nC=4\r\n\r\n");
  {
    TKrxIni settings(file_);
    settings.DeleteKey("HIST", "a");
    settings.DeleteKey("Nowhere", "A");
    settings.WriteOrDelete("Set", "Rmks", "");
    settings.WriteOrDelete("Set", "Akiram", "1");
    settings.EraseSection("Hist");
    settings.EraseSection("Nowhere");
  }
  // DeleteKey removes only the first A of the first [Hist], the empty WriteOrDelete removes Rmks,
  // and the other WriteOrDelete writes Akiram. EraseSection drops that first [Hist] along with its
  // second A and leaves [hist]. Names that exist nowhere change nothing.
  EXPECT_EQ(FileText(), "[Set]\r\nAkiram=1\r\n\r\n[hist]\r\nC=4\r\n\r\n");
}

TEST_F(SettingsStore, LongValuesAreCappedWhenReadButKeptWhole) {
  const std::string long_value(100000, 'x');
  // 65533 single bytes, then 表 on bytes 65534 and 65535, then ア across the cap.
  const std::string double_byte_at_cap = std::string(65533, 'y') + "\x95\x5c" + "\x83\x41";
  PutOldFile("[Set]\r\nLong=" + long_value + "\r\nCut=" + double_byte_at_cap + "\r\n\r\n");
  {
    TKrxIni settings(file_);
    // Reads stop at 65535 bytes. For Cut the cap falls just after the first double-byte pair
    // (65533 + 2), so that pair is kept and the next one dropped, while the file keeps both values
    // whole.
    EXPECT_EQ(settings.ReadString("Set", "Long", ""), long_value.substr(0, 65535));
    EXPECT_EQ(settings.ReadString("Set", "Cut", ""), std::string(65533, 'y') + "\x95\x5c");
    settings.WriteString("Set", "Rmks", "1");
  }
  EXPECT_EQ(FileText(), "[Set]\r\nLong=" + long_value + "\r\nCut=" + double_byte_at_cap +
                            "\r\nRmks=1\r\n\r\n");
  const std::string cap_cuts_character = std::string(65534, 'y') + "\x83\x41";
  TKrxIni settings(std::string{});
  settings.WriteString("Set", "Cut", cap_cuts_character);
  // Here the cap falls between a lead byte and its trail byte (65534 + 1), so the lead byte goes
  // too and 65534 bytes remain.
  EXPECT_EQ(settings.ReadString("Set", "Cut", ""), std::string(65534, 'y'));
}

TEST_F(SettingsStore, LineBreaksInWrittenTextsCannotSplitTheFile) {
  {
    TKrxIni settings(file_);
    settings.WriteString("Main", "File", "a.scsv\r\n[Set]\r\nRmks=9");
  }
  // CR and LF each become a blank, so "\r\n" turns into two blanks and the value cannot start a
  // section of its own.
  EXPECT_EQ(FileText(), "[Main]\r\nFile=a.scsv  [Set]  Rmks=9\r\n\r\n");
  TKrxIni settings(file_);
  EXPECT_EQ(settings.ReadString("Set", "Rmks", "none"), "none");
}

TEST_F(SettingsStore, AFailedWriteIsReportedOnceAndKeepsTheOldFile) {
  PutOldFile("[Main]\r\nPos=1\r\n\r\n");
  MakeReadOnly(file_);
  const std::string targets[] = {file_, folder_.Name("missing/Korvaxw.ini")};
  for (const std::string& target : targets) {
    TKrxIni settings(target);
    settings.WriteString("Main", "Pos", "2");
    // The first save reports the failure. The second returns ok because the change is not tried
    // again, so the old file stays and nothing is created under the missing folder.
    EXPECT_FALSE(settings.SaveIfChanged().ok()) << target;
    EXPECT_TRUE(settings.SaveIfChanged().ok()) << target;  // once only; the release does not try again
  }
  EXPECT_EQ(FileText(), "[Main]\r\nPos=1\r\n\r\n");
  EXPECT_EQ(folder_.Entries(), std::vector<std::string>{"Sorvano.ini"});
}

TEST_F(SettingsStore, AFileHoldingNulIsNotOpenedAndNotTouched) {
  const std::string binary =
      "[Main]\r\nPos=1\r\n" + std::string("\0\x01\x02", 3) + "[Set]\r\n";
  PutOldFile(binary);
  {
    TKrxIni settings(file_);
    // "ﾌｧｲﾙ <name> は開けません"
    EXPECT_EQ(settings.LoadStatus().message(),
              "\xcc\xa7\xb2\xd9 " + file_ + " \x82\xcd\x8a" "J\x82\xaf\x82\xdc\x82\xb9\x82\xf1");
    settings.WriteString("Main", "Pos", "2");
    // Nothing is written over it, and the change that is lost is not called a success.
    EXPECT_EQ(settings.SaveIfChanged().message(), settings.LoadStatus().message());
  }
  EXPECT_EQ(FileText(), binary);
  EXPECT_FALSE(Rewritten());
}

// The limit of what is read: 10 MB of settings load; a file over 16 MiB is not read
// (bounded memory) and never written over. Natively only: the limit is the same code on
// both platforms (the list file test checks the Windows side), and writing 26 MB under
// Wine would slow the end-to-end tests that run beside it.
#ifndef _WIN32
TEST_F(SettingsStore, TenMegabytesLoadAndAFileOverTheLimitIsLeftAlone) {
  const std::string filler = "[Big]\r\n" + std::string(10u << 20, 'x') + "=1\r\n\r\n";
  PutOldFile(filler + "[Main]\r\nPos=1\r\n\r\n");
  {
    TKrxIni settings(file_);
    EXPECT_TRUE(settings.LoadStatus().ok());
    EXPECT_EQ(settings.ReadInteger("Main", "Pos", 0), 1);
  }
  EXPECT_FALSE(Rewritten());
  // 16u << 20 semicolons plus the 15-byte head make a file 15 bytes over 16 MiB. It is not loaded,
  // and the write that follows is not saved.
  const std::string huge = "[Main]\r\nPos=1\r\n" + std::string(16u << 20, ';');
  PutOldFile(huge);
  {
    TKrxIni settings(file_);
    EXPECT_FALSE(settings.LoadStatus().ok());
    settings.WriteString("Main", "Pos", "2");
  }
  EXPECT_FALSE(Rewritten());
  EXPECT_EQ(FileText().size(), huge.size());
}
#endif

TEST_F(SettingsStore, AReadOnlyStoreReadsTheFileAndNeverWritesIt) {
  PutOldFile("[Set]\r\nRmks=1\r\n");
  {
    TKrxIni settings(file_, TKrxIni::ReadOnly{});
    EXPECT_EQ(settings.ReadInteger("Set", "Rmks", 0), 1);
    settings.WriteString("Set", "Rmks", "2");
    // Later reads in memory see the write, and SaveIfChanged reports ok although nothing is
    // written.
    EXPECT_EQ(settings.ReadInteger("Set", "Rmks", 0), 2);
    EXPECT_TRUE(settings.SaveIfChanged().ok());
  }
  EXPECT_EQ(FileText(), "[Set]\r\nRmks=1\r\n");
  EXPECT_FALSE(Rewritten());
}

TEST_F(SettingsStore, AStoreWithoutAFileNameIsNeverWritten) {
  {
    TKrxIni settings(std::string{});
    settings.WriteString("Main", "Pos", "1");
    EXPECT_EQ(settings.ReadString("Main", "Pos", ""), "1");
  }
  EXPECT_TRUE(folder_.Entries().empty());
}

}  // namespace
