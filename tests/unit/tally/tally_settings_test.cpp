// The tally settings model: defaults, the "Rmks" and "Band" tables, and the rules that
// every path (the dialog, the settings file, the command line) shares.
#include <gtest/gtest.h>

#include <string>

#include "settings/settings_store.h"
#include "tally/tally_settings.h"

namespace {

using tally::TallySettings;

TallySettings LoadFrom(const std::string& set_lines) {
  TKrxIni store{std::string()};
  size_t start = 0;
  while (start < set_lines.size()) {
    const size_t end = set_lines.find('\n', start);
    const std::string line = set_lines.substr(start, end - start);
    const size_t equals = line.find('=');
    store.WriteString("Set", line.substr(0, equals), line.substr(equals + 1));
    start = end == std::string::npos ? set_lines.size() : end + 1;
  }
  return tally::LoadTallySettings(store);
}

TEST(TallySettings, DefaultsComeBackFromAnEmptyFileAndAreWrittenOnce) {
  const TallySettings loaded = LoadFrom("");
  EXPECT_EQ(loaded.RmksBits(), 337);
  EXPECT_EQ(loaded.BandBits(), 0x8000);
  EXPECT_EQ(loaded.start_record, 1);
  EXPECT_EQ(loaded.start_date, "00/00/00");
  EXPECT_EQ(loaded.WkdChars, "<>");
  EXPECT_EQ(loaded.CfmChars, "()");
  EXPECT_EQ(loaded.Remarks(), tally::RemarksChoice::kRemarks2Only);
  EXPECT_EQ(loaded.Portable(), tally::PortableChoice::kBoth);

  TKrxIni store{std::string()};
  tally::SaveTallySettings(loaded, store, true);
  EXPECT_EQ(store.Text(), "[Set]\r\nRmks=337\r\nBand=32768\r\nRec=1\r\nWkdChr=<>\r\nCfmChr=()\r\nDate=00/00/00\r\n\r\n");
  EXPECT_EQ(tally::QsoDatabasePath(store), "Korvax.mst");
}

TEST(TallySettings, RmksAndBandBitsGoBothWays) {
  TallySettings settings;
  const int every_bit = 2 | 0x3FF8;
  settings.SetRmksBits(every_bit);
  EXPECT_EQ(settings.RmksBits(), every_bit);
  EXPECT_EQ(settings.Portable(), tally::PortableChoice::kFixedOnly);  // grayed wins
  // Korvax.mst without sending the code and QTH is dropped.
  settings.SetRmksBits(1 << 11);
  EXPECT_FALSE(settings.use_korvax_mst);
  EXPECT_EQ(settings.RmksBits(), 0);

  // Only a value of 0 is taken as AllBand. One that holds only the Check17/Check18 bits
  // sets no band box and goes back as it came; the tally counts all bands for it.
  settings.SetBandBits(1 << 16 | 1 << 17);
  EXPECT_EQ(settings.bands, 0u);
  EXPECT_TRUE(settings.excel_table && settings.no_duplicates);
  EXPECT_EQ(settings.BandBits(), 1 << 16 | 1 << 17);
  EXPECT_EQ(settings.BandMask(), tally::kAllBands);
  settings.SetBandBits(0);
  EXPECT_EQ(settings.BandBits(), 0x8000);
  settings.SetBandBits(4 | 1);
  EXPECT_EQ(settings.BandBits(), 5);
  EXPECT_EQ(settings.BandMask(), 5u);

  // The first of Radio3, Radio4, Radio5, Radio8 names the remarks field.
  settings.SetRmksBits(1 << 3 | 1 << 9);
  EXPECT_EQ(settings.Remarks(), tally::RemarksChoice::kRemarks1First);
  settings.SetRemarks(tally::RemarksChoice::kRemarks2First);
  EXPECT_EQ(settings.RmksBits(), 1 << 3);
}

// "A北海道" cut to 6 bytes would end in the lead byte of 道, which then matched any
// character that shares it ("A北海島02").
TEST(TallySettings, KeywordsFromTheFileAreCutOnACharacterBoundary) {
  const TallySettings loaded = LoadFrom("Awd0=A\x96k\x8a" "C\x93\xb9\nAwd23=  JCC-12345 ");
  EXPECT_EQ(loaded.AwdKeywords[0], "A\x96k\x8a" "C");
  EXPECT_EQ(loaded.AwdKeywords[23], "JCC-12");
  EXPECT_EQ(loaded.Slots()[24], "\x82\xd0-\x96k");  // ひ-北
  EXPECT_EQ(tally::AwardKeywordOf("\x82\xd0-\x96k\x8a" "C\x93\xb9"), "\x82\xd0-\x96k");
}

TEST(TallySettings, BracketsFollowOneRuleWhereverTheyComeFrom) {
  struct Case {
    const char* wkd;
    const char* loaded;
  };
  const Case cases[] = {
      {"[]", "[]"},
      {"{", "{ "},
      {"\x81s\x81t", "<>"},  // 《》: double-byte
      {"  ", "<>"},
      {"1>", "<>"},
      {"<A", "<>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LoadFrom(std::string("WkdChr=") + c.wkd).WkdChars, c.loaded) << c.wkd;
  }
  EXPECT_EQ(LoadFrom("CfmChr=\x81i\x81j").CfmChars, "()");  // （）
}

TEST(TallySettings, OnlyAWholeDateIsAStartDate) {
  EXPECT_EQ(LoadFrom("Date=21/03/04").start_date, "21/03/04");
  for (const char* damaged : {"2021/01/01", "21/1/1", "21-03-04", "ab/cd/ef"}) {
    EXPECT_EQ(LoadFrom(std::string("Date=") + damaged).start_date, "00/00/00") << damaged;
  }
  const TallySettings settings = LoadFrom("Date=21/03/04");
  EXPECT_EQ(tally::StartDateFor(settings, "22/01/01"), "22/01/01");  // the list's own wins
  EXPECT_EQ(tally::StartDateFor(settings, "22/1/1"), "21/03/04");
}

TEST(TallySettings, OptionsForATally) {
  TallySettings settings = LoadFrom("Rmks=128\nMode=cw\nAkiram= N \nAwd3=ABC");
  tally::AwardState award;
  award.AwardName = "Award";
  award.AwardOptions = 1;
  award.AwardKeyword = "\x81\xa0" "01-001";
  award.ListStartDate = "";
  const tally::TallyOptions options = tally::MakeTallyOptions(settings, award);
  EXPECT_EQ(options.remarks, tally::RemarksChoice::kRemarks1Only);
  EXPECT_EQ(options.ModeFilter, "cw");  // as stored; the dialog upper-cases what it takes
  EXPECT_EQ(options.GiveUpMarks, "N");
  EXPECT_EQ(options.AwdKeywords[3], "ABC");
  EXPECT_EQ(options.AwdKeywords[24], "\x82\xd0-\x96k");
  EXPECT_EQ(options.AwardKeyword, "\x81\xa0" "01-0");
  EXPECT_EQ(options.AwardOptions, 1);
  EXPECT_EQ(tally::ModeFilterOf("cw ssb"), "CW SSB");
}

}  // namespace

namespace {

// The log source and the award's code rules come back as they were saved; an operator
// who never chose a log file gets no section for it, and bad values give the defaults.
TEST(TallySettings, LogSourceAndAwardCodeRulesRoundTrip) {
  TKrxIni store{std::string()};
  tally::QsoSourceChoice choice;
  tally::SaveQsoSourceChoice(choice, store);
  EXPECT_EQ(store.Text(), "");

  choice.kind = tally::QsoSourceKind::kLogFile;
  for (const char* path : {"C:\\a.adi", "C:\\b.adx", "c:\\A.ADI", "C:\\c.adi", "C:\\d.adi", "C:\\e.adi", "C:\\f.adi"}) {
    choice.Remember(path);
  }
  // The same file in another case is one file; only the five newest stay.
  EXPECT_EQ(choice.recent, (std::vector<std::string>{"C:\\f.adi", "C:\\e.adi", "C:\\d.adi", "C:\\c.adi", "c:\\A.ADI"}));
  choice.log_file = "C:\\f.adi";
  choice.encoding = "utf8";
  tally::SaveQsoSourceChoice(choice, store);
  const tally::QsoSourceChoice loaded = tally::LoadQsoSourceChoice(store);
  EXPECT_EQ(loaded.kind, tally::QsoSourceKind::kLogFile);
  EXPECT_EQ(loaded.log_file, choice.log_file);
  EXPECT_EQ(loaded.recent, choice.recent);
  EXPECT_EQ(loaded.Encoding(), qso_log::LogEncoding::kUtf8);

  store.WriteString("LogSource", "Encoding", "EBCDIC");
  store.WriteString("LogSource", "Kind", "7");
  EXPECT_FALSE(tally::LoadQsoSourceChoice(store).Encoding());
  EXPECT_EQ(tally::LoadQsoSourceChoice(store).kind, tally::QsoSourceKind::kDatabase);

  // Per award; a name with bytes that would break a key still finds its own rules.
  const std::string award = "POTA=[JA];";
  tally::AwardCodeRules rules;
  rules.fields = " pota_ref, SIG_INFO ";
  rules.sig = "POTA";
  rules.confirm = tally::ConfirmRule::kPaperAndLotw;
  tally::SaveAwardCodeRules(rules, store, award);
  const tally::AwardCodeRules back = tally::LoadAwardCodeRules(store, award);
  EXPECT_EQ(back.FieldNames(), (std::vector<std::string>{"POTA_REF", "SIG_INFO"}));
  EXPECT_EQ(back.sig, "POTA");
  EXPECT_EQ(back.confirm, tally::ConfirmRule::kPaperAndLotw);
  EXPECT_TRUE(tally::LoadAwardCodeRules(store, "other").FieldNames().empty());
  EXPECT_EQ(tally::LoadAwardCodeRules(store, "other").confirm, tally::ConfirmRule::kAny);
}

TEST(TallySettings, ConfirmationMarksFollowTheAwardsRule) {
  using tally::ConfirmRule;
  struct Case {
    const char* qsl;
    const char* lotw;
    const char* eqsl;
    ConfirmRule rule;
    char mark;
  };
  const Case cases[] = {
      {"Y", "", "", ConfirmRule::kPaperOnly, 'Y'},  {"v", "Y", "Y", ConfirmRule::kPaperOnly, 'V'},
      {"N", "Y", "Y", ConfirmRule::kPaperOnly, ' '}, {"R", "y", "", ConfirmRule::kPaperAndLotw, 'L'},
      {"", "N", "Y", ConfirmRule::kPaperAndLotw, ' '}, {"", "N", " Y ", ConfirmRule::kAny, 'E'},
      {"YES", "", "", ConfirmRule::kAny, ' '},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tally::ConfirmationMark(c.qsl, c.lotw, c.eqsl, c.rule), c.mark) << c.qsl << c.lotw << c.eqsl;
  }
}

}  // namespace
