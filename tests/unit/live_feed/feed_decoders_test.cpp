/*
 * Checks the three datagram decoders (WSJT-X, plain ADIF and N1MM XML), each returning a FeedQsos
 * with the records found, a malformed flag and, for ADIF, the detected encoding. The datagrams
 * come from feed_messages helpers, so the expected values follow from those helpers' defaults.
 * Every broken or unrelated input must yield no records. Only broken inputs set malformed;
 * messages of other kinds are passed over quietly.
 */
#include <gtest/gtest.h>

#include <string>

#include "live_feed/adif_datagram.h"
#include "live_feed/n1mm_decoder.h"
#include "live_feed/wsjtx_decoder.h"
#include "support/feed_messages.h"

namespace live_feed {
namespace {

using feed_messages::LoggedQso;

// Joins every field in order, so one comparison checks the names, the values, their order and that
// nothing extra was added.
std::string Fields(const qso_log::LogQso& qso) {
  std::string out;
  for (const qso_log::LogField& field : qso.fields) out += field.name + "=" + field.value + ";";
  return out;
}

TEST(WsjtxDecoderTest, QsoLoggedBecomesAnAdifRecord) {
  LoggedQso qso;
  qso.comments = "ZA 0105";
  // Schemas 2 and 3 must decode to the same fields; 1 and 4 count as malformed further down.
  for (std::uint32_t schema : {2u, 3u}) {
    const FeedQsos decoded = DecodeWsjtxDatagram(feed_messages::WsjtxQsoLogged(qso, schema));
    ASSERT_FALSE(decoded.malformed);
    ASSERT_EQ(decoded.qsos.size(), 1u);
    EXPECT_EQ(Fields(decoded.qsos[0]),
              "CALL=JA1ABC;QSO_DATE=20261213;TIME_ON=123400;QSO_DATE_OFF=20261213;TIME_OFF=123500;"
              "FREQ=7.074000;MODE=FT8;GRIDSQUARE=PM95;RST_SENT=-10;RST_RCVD=-12;TX_PWR=50;COMMENT=ZA 0105;"
              "NAME=Taro;STATION_CALLSIGN=JA9XYZ;MY_GRIDSQUARE=PM86;");
  }
}

TEST(WsjtxDecoderTest, OlderSendersWithoutTheLaterFieldsAreRead) {
  // Before the operator's call and the exchanges were added, the message ended after
  // the start time.
  const std::int64_t day = feed_messages::JulianDay(2026, 1, 2);
  // Message type 5 carrying only the fields up to the start time; a start time of 0 ms after
  // midnight comes out as TIME_ON 000000.
  const std::string old = feed_messages::WsjtxHeader(5)
                              .DateTime(day, 0).Utf8("JR2AAA").Utf8("").U64(14074000).Utf8("FT4")
                              .Utf8("").Utf8("").Utf8("").Utf8("").Utf8("").DateTime(day, 0).bytes();
  const FeedQsos decoded = DecodeWsjtxDatagram(old);
  ASSERT_FALSE(decoded.malformed);
  ASSERT_EQ(decoded.qsos.size(), 1u);
  EXPECT_EQ(decoded.qsos[0].Get("CALL"), "JR2AAA");
  // 14074000 Hz is written in MHz with six decimals.
  EXPECT_EQ(decoded.qsos[0].Get("FREQ"), "14.074000");
  EXPECT_EQ(decoded.qsos[0].Get("TIME_ON"), "000000");
}

// Fields before <EOH> stay out of the record, and lower-case tags are read under upper-case names.
TEST(WsjtxDecoderTest, LoggedAdifCarriesItsRecords) {
  const FeedQsos decoded = DecodeWsjtxDatagram(feed_messages::WsjtxLoggedAdif(
      "<adif_ver:5>3.1.0<programid:6>WSJT-X<EOH>\n<call:6>JA1ABC <band:3>40m <mode:3>FT8 "
      "<qso_date:8>20261213 <time_on:6>123400 <comment:7>ZA 0105 <eor>"));
  ASSERT_FALSE(decoded.malformed);
  ASSERT_EQ(decoded.qsos.size(), 1u);
  EXPECT_EQ(decoded.qsos[0].Get("CALL"), "JA1ABC");
  EXPECT_EQ(decoded.qsos[0].Get("COMMENT"), "ZA 0105");
}

TEST(WsjtxDecoderTest, OtherMessagesReportNothingAndBrokenOnesAreMalformed) {
  struct Case {
    const char* name;
    std::string datagram;
    bool malformed;
  };
  const std::string good = feed_messages::WsjtxQsoLogged(LoggedQso{});
  LoggedQso without_call;
  without_call.call.clear();
  std::string wrong_magic = good;
  wrong_magic[0] = 0x00;
  // Heartbeat (type 0) and status (type 1) are well-formed but log nothing. The rest are broken: a
  // changed first byte, truncation at 10 bytes, at 60 bytes or 3 bytes short of the end, a length
  // of 0xfffffff0 far beyond the bytes that follow, and 70000 blanks before a record.
  const Case cases[] = {
      {"heartbeat", feed_messages::WsjtxHeader(0).U32(3).Utf8("2.6.1").Utf8("").bytes(), false},
      {"status", feed_messages::WsjtxHeader(1).U64(7074000).Utf8("FT8").bytes(), false},
      {"wrong magic", wrong_magic, true},
      {"schema 1", feed_messages::WsjtxQsoLogged(LoggedQso{}, 1), true},
      {"schema 4", feed_messages::WsjtxQsoLogged(LoggedQso{}, 4), true},
      {"cut in the header", good.substr(0, 10), true},
      {"cut before the mode", good.substr(0, 60), true},
      {"cut inside the later fields", good.substr(0, good.size() - 3), true},
      {"no call", feed_messages::WsjtxQsoLogged(without_call), true},
      {"a huge length", feed_messages::WsjtxHeader(12).U32(0xfffffff0u).Raw("<call:1>A<eor>").bytes(), true},
      {"ADIF without a record", feed_messages::WsjtxLoggedAdif("no tags at all"), true},
      {"empty", "", true},
      {"oversized", feed_messages::WsjtxLoggedAdif(std::string(70000, ' ') + "<call:1>A<eor>"), true},
  };
  for (const Case& c : cases) {
    const FeedQsos decoded = DecodeWsjtxDatagram(c.datagram);
    EXPECT_EQ(decoded.malformed, c.malformed) << c.name;
    EXPECT_TRUE(decoded.qsos.empty()) << c.name;
  }
}

TEST(AdifDatagramTest, RecordsInEitherEncodingAndDamageCostsOnlyItself) {
  // Records follow one another without separators, and both are kept in order.
  const FeedQsos two = DecodeAdifDatagram("<call:6>JA1ABC<comment:4>0105<eor><call:6>JA2BBB<eor>");
  ASSERT_FALSE(two.malformed);
  ASSERT_EQ(two.qsos.size(), 2u);
  EXPECT_EQ(two.qsos[1].Get("CALL"), "JA2BBB");

  // 柳津 in Shift-JIS and in UTF-8.
  const FeedQsos sjis = DecodeAdifDatagram("<call:6>JA1ABC<comment:4>\x96\xf6\x92\xc3<eor>");
  EXPECT_EQ(sjis.encoding, qso_log::LogEncoding::kShiftJis);
  // The leading EF BB BF is the UTF-8 byte-order mark; it selects UTF-8 and is not part of the
  // first value.
  const FeedQsos utf8 = DecodeAdifDatagram("\xef\xbb\xbf<call:6>JA1ABC<comment:6>\xe6\x9f\xb3\xe6\xb4\xa5<eor>");
  EXPECT_EQ(utf8.encoding, qso_log::LogEncoding::kUtf8);
  ASSERT_EQ(utf8.qsos.size(), 1u);
  EXPECT_EQ(utf8.qsos[0].Get("COMMENT"), "\xe6\x9f\xb3\xe6\xb4\xa5");

  // A length that is not a number costs the first record only; the second is still read.
  const FeedQsos damaged = DecodeAdifDatagram("<call:x>JA1ABC<eor><call:6>JA2BBB<eor>");
  ASSERT_EQ(damaged.qsos.size(), 1u);
  EXPECT_EQ(damaged.qsos[0].Get("CALL"), "JA2BBB");

  // Each of these fails: empty text, no tags at all, a length of 9 with only 8 bytes ("JA1<eor>")
  // left, and a good record followed by 70000 blanks.
  for (const std::string& bad : {std::string(), std::string("hello"), std::string("<call:9>JA1<eor>"),
                                 std::string("<call:6>JA1ABC<eor>") + std::string(70000, ' ')}) {
    EXPECT_TRUE(DecodeAdifDatagram(bad).malformed) << bad.substr(0, 20);
  }
}

TEST(N1mmDecoderTest, ContactInfoBecomesAnAdifRecord) {
  for (const char* root : {"contactinfo", "contactreplace"}) {
    // Both root names give the same record: the timestamp splits into QSO_DATE 20261213 and
    // TIME_ON 123456, and the frequency 702450 is written as 7.02450.
    const FeedQsos decoded = DecodeN1mmDatagram(
        feed_messages::N1mmContactInfo("JA1ABC", "2026-12-13 12:34:56", "702450", "CW", "ZA 0105", root));
    ASSERT_FALSE(decoded.malformed) << root;
    ASSERT_EQ(decoded.qsos.size(), 1u) << root;
    EXPECT_EQ(Fields(decoded.qsos[0]),
              "CALL=JA1ABC;QSO_DATE=20261213;TIME_ON=123456;FREQ=7.02450;MODE=CW;RST_SENT=599;RST_RCVD=599;"
              "COMMENT=ZA 0105;STATION_CALLSIGN=JA9XYZ;CONTEST_ID=DX;APP_N1MM_ID=f9ba2e5fa4a14a1b8d2bbe55d6a91c8c;");
  }
}

TEST(N1mmDecoderTest, OtherDocumentsReportNothingAndBrokenOnesAreMalformed) {
  struct Case {
    const char* name;
    std::string datagram;
    bool malformed;
  };
  // Radio info and a delete are not contacts and are not malformed. These are malformed: an entity
  // table that would inflate the call, 2000 nested opening brackets, an unclosed root, and ADIF
  // text in place of XML.
  const Case cases[] = {
      {"radio info", "<?xml version=\"1.0\"?><RadioInfo><Freq>702450</Freq></RadioInfo>", false},
      {"delete", "<contactdelete><call>JA1ABC</call></contactdelete>", false},
      {"not XML", "<call:6>JA1ABC<eor>", true},
      {"unclosed", "<contactinfo><call>JA1ABC</call>", true},
      {"no call", feed_messages::N1mmContactInfo("", "2026-12-13 12:34:56", "702450", "CW", ""), true},
      {"bad timestamp", feed_messages::N1mmContactInfo("JA1ABC", "13/12/2026", "702450", "CW", ""), true},
      {"entities", "<!DOCTYPE x [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
                   "<contactinfo><call>&b;</call></contactinfo>", true},
      {"deep", std::string(2000, '<').append("x>"), true},
      {"empty", "", true},
  };
  for (const Case& c : cases) {
    const FeedQsos decoded = DecodeN1mmDatagram(c.datagram);
    EXPECT_EQ(decoded.malformed, c.malformed) << c.name;
    EXPECT_TRUE(decoded.qsos.empty()) << c.name;
  }
  // A frequency that is no number leaves FREQ out, and the QSO stands.
  const FeedQsos no_frequency =
      DecodeN1mmDatagram(feed_messages::N1mmContactInfo("JA1ABC", "2026-12-13 12:34:56", "abc", "CW", ""));
  ASSERT_EQ(no_frequency.qsos.size(), 1u);
  // Get gives the empty string for a field the record lacks.
  EXPECT_EQ(no_frequency.qsos[0].Get("FREQ"), "");
}

}  // namespace
}  // namespace live_feed
