// Marks from a live feed: the feed's QSOs give their targets the tally's entries at once,
// named by their places in the feed, and a call that a target holds already adds nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tally/feed_marks.h"
#include "tally_test_support.h"

namespace {

const std::string kStation = "\x81\xa0";            // □
const std::string kAward = "\x93\xb9\x82\xcc\x89w";  // 道の駅

tally::FeedRecord Record(std::int64_t place, const std::string& call, const std::string& comment,
                         const std::string& qsl = "") {
  tally::FeedRecord record;
  record.encoding = qso_log::LogEncoding::kShiftJis;
  record.qso.number = place;
  record.qso.fields = {{"CALL", call}, {"QSO_DATE", "20261213"}, {"TIME_ON", "1234"}, {"FREQ", "7.074"},
                       {"MODE", "FT8"}, {"COMMENT", comment}};
  if (!qsl.empty()) record.qso.fields.push_back({"QSL_RCVD", qsl});
  return record;
}

class FeedMarksTest : public ::testing::Test {
 protected:
  FeedMarksTest() {
    options.AwardName = kAward;
    options.source_kind = tally::QsoSourceKind::kLogFile;
    options.AwardKeyword = kStation + "01";
  }

  std::vector<std::string> lines = {"No,Name,Code,Place,Worked," + kAward,
                                    kStation + "01-001,a,0101,x,JA1XX<5>",
                                    kStation + "01-002,b,0102,y,",
                                    kStation + "02-001,c,0201,z,"};
  tally::TallyOptions options;
};

TEST_F(FeedMarksTest, AQsoMarksItsTargetByItsPlaceInTheFeed) {
  const std::vector<tally::FeedMark> added =
      tally::MarkFeedQsos(lines, {Record(3, "JA1AA", "tnx " + kStation + "01-002,")}, options);
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0].line, 2u);
  EXPECT_EQ(added[0].entry, "JA1AA<3>");
  EXPECT_EQ(tally_test::WorkedFields(lines), (std::vector<std::string>{"JA1XX<5>", "JA1AA<3>", ""}));
}

TEST_F(FeedMarksTest, AnotherStationIsAddedAndAConfirmedQsoGetsTheConfirmedBrackets) {
  const std::vector<tally::FeedMark> added =
      tally::MarkFeedQsos(lines, {Record(1, "JA1BB", kStation + "01-001,", "Y")}, options);
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(tally_test::WorkedFields(lines), (std::vector<std::string>{"JA1XX<5>:JA1BB(1)", "", ""}));
}

// The same QSO twice (the digital-mode programs send it in two messages), or a station
// that the last tally counted for the target: nothing more.
TEST_F(FeedMarksTest, ACallTheTargetHoldsAddsNothing) {
  const std::vector<std::string> before = lines;
  EXPECT_TRUE(tally::MarkFeedQsos(lines, {Record(7, "JA1XX", kStation + "01-001,")}, options).empty());
  EXPECT_EQ(lines, before);
  EXPECT_EQ(tally::MarkFeedQsos(lines, {Record(8, "JA1AA", kStation + "01-002,"),
                                        Record(9, "JA1AA", kStation + "01-002,")},
                                options)
                .size(),
            1u);
  EXPECT_TRUE(tally::MarkFeedQsos(lines, {Record(10, "JA1AA", kStation + "01-002,")}, options).empty());
  // Within one batch the tally reads the newest first, as it reads a log file.
  EXPECT_EQ(tally_test::WorkedFields(lines), (std::vector<std::string>{"JA1XX<5>", "JA1AA<9>", ""}));
}

TEST_F(FeedMarksTest, QsosThatNameNoTargetChangeNothing) {
  const std::vector<std::string> before = lines;
  EXPECT_TRUE(tally::MarkFeedQsos(lines, {Record(1, "JA1AA", "no code"), Record(2, "JA1BB", kStation + "09-999,"),
                                          Record(3, "", kStation + "01-002,")},
                                  options)
                  .empty());
  EXPECT_TRUE(tally::MarkFeedQsos(lines, {}, options).empty());
  EXPECT_EQ(lines, before);
}

}  // namespace
