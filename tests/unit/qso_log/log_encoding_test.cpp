// Telling a log file's encoding from its bytes, and the text in Shift-JIS afterwards.
#include <gtest/gtest.h>

#include <string>

#include "qso_log/log_encoding.h"

namespace {

using qso_log::LogEncoding;

TEST(LogEncodingTest, TellsTheEncodingFromTheBytes) {
  struct Case {
    std::string sample;
    LogEncoding expected;
  } cases[] = {
      {"<CALL:5>JA1AA<EOR>", LogEncoding::kShiftJis},                        // ASCII: any will do
      {"<COMMENT:4>\x96\xf6\x92\xc3<EOR>", LogEncoding::kShiftJis},          // 柳津
      {"<COMMENT:2>\xb1\xb2<EOR>", LogEncoding::kShiftJis},                 // ｱｲ: half-width katakana in a run
      {"<NAME:5>\xc9mile<EOR>", LogEncoding::kLatin1},                       // Émile: no lead byte 0x81-0x9F
      {"<COMMENT:6>\xe6\x9f\xb3\xe6\xb4\xa5<EOR>", LogEncoding::kUtf8},      // 柳津
      {"\xEF\xBB\xBF<CALL:5>JA1AA<EOR>", LogEncoding::kUtf8},                // the mark alone says it
      {"<NAME:4>Caf\xe9<EOR>", LogEncoding::kLatin1},                        // Café
      {"<COMMENT:3>\xe6\x9f", LogEncoding::kUtf8},                           // cut inside a character
  };
  for (const Case& c : cases) {
    EXPECT_EQ(qso_log::DetectLogEncoding(c.sample), c.expected) << c.sample;
  }
}

TEST(LogEncodingTest, TextComesOutInShiftJis) {
  EXPECT_EQ(qso_log::ToShiftJis("\xe6\x9f\xb3\xe6\xb4\xa5 #01", LogEncoding::kUtf8), "\x96\xf6\x92\xc3 #01");
  EXPECT_EQ(qso_log::ToShiftJis("\x96\xf6\x92\xc3", LogEncoding::kShiftJis), "\x96\xf6\x92\xc3");
  // Shift-JIS has no é: Windows writes its best fit, e, and iconv a '?'.
  const std::string cafe = qso_log::ToShiftJis("Caf\xe9", LogEncoding::kLatin1);
  EXPECT_TRUE(cafe == "Cafe" || cafe == "Caf?") << cafe;
  EXPECT_EQ(qso_log::ToShiftJis("\xb0", LogEncoding::kLatin1), "\x81\x8b");  // the degree sign
}

TEST(LogEncodingTest, NamesOnTheCommandLine) {
  LogEncoding encoding{};
  for (const char* name : {"sjis", "Shift_JIS", "CP932"}) {
    ASSERT_TRUE(qso_log::ParseEncodingName(name, encoding)) << name;
    EXPECT_EQ(encoding, LogEncoding::kShiftJis);
  }
  ASSERT_TRUE(qso_log::ParseEncodingName("utf8", encoding));
  EXPECT_EQ(encoding, LogEncoding::kUtf8);
  ASSERT_TRUE(qso_log::ParseEncodingName("ISO-8859-1", encoding));
  EXPECT_EQ(encoding, LogEncoding::kLatin1);
  EXPECT_FALSE(qso_log::ParseEncodingName("ebcdic", encoding));
  EXPECT_STREQ(qso_log::EncodingName(LogEncoding::kUtf8), "UTF-8");
}

}  // namespace
