/*
 * Checks the Qt data stream reader against the test writer in feed_messages, which writes the same
 * layout. Also checks the conversion from Julian day numbers to calendar dates.
 */
#include "live_feed/qt_stream.h"

#include <gtest/gtest.h>

#include "support/feed_messages.h"

namespace live_feed {
namespace {

TEST(CivilFromJulianDayTest, KnownDaysAndTheEdgesOfTheCalendar) {
  struct Case {
    std::int64_t julian_day;
    bool ok;
    int year, month, day;
  };
  // Day 2440588 is 1970-01-01. The accepted range runs from 1721426 (year 1, January 1) to 5373484
  // (9999-12-31). One day outside either end fails, as does a negative day.
  const Case cases[] = {
      {2440588, true, 1970, 1, 1},    {2451545, true, 2000, 1, 1},   {2451604, true, 2000, 2, 29},
      {2461388, true, 2026, 12, 13},  {1721426, true, 1, 1, 1},       {5373484, true, 9999, 12, 31},
      {1721425, false, 0, 0, 0},      {5373485, false, 0, 0, 0},      {-1, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    int year = 0, month = 0, day = 0;
    EXPECT_EQ(CivilFromJulianDay(c.julian_day, year, month, day), c.ok) << c.julian_day;
    if (c.ok) {
      EXPECT_EQ(year, c.year);
      EXPECT_EQ(month, c.month);
      EXPECT_EQ(day, c.day);
      // Converting back must give the same day number.
      EXPECT_EQ(feed_messages::JulianDay(year, month, day), c.julian_day);
    }
  }
}

TEST(QtStreamReaderTest, ReadsWhatQtWritesAndStopsAtTheEnd) {
  feed_messages::QtStreamWriter out;
  // 45296000 ms is 12 h 34 min 56 s after midnight: 43200000 + 2040000 + 56000.
  out.U32(7).Utf8("JA1ABC").NullUtf8().DateTime(feed_messages::JulianDay(2026, 12, 13), 45296000).U8(1);
  QtStreamReader in(out.bytes());
  std::uint32_t number = 0;
  std::string call = "x", null_text = "x";
  QtDateTime at;
  ASSERT_TRUE(in.U32(number) && in.Utf8(call) && in.Utf8(null_text) && in.DateTime(at));
  EXPECT_EQ(number, 7u);
  EXPECT_EQ(call, "JA1ABC");
  // A null string reads as empty and replaces the "x".
  EXPECT_EQ(null_text, "");
  ASSERT_TRUE(at.valid);
  EXPECT_EQ(at.year * 10000 + at.month * 100 + at.day, 20261213);
  EXPECT_EQ(at.hour * 10000 + at.minute * 100 + at.second, 123456);
  bool flag = false;
  EXPECT_TRUE(in.Bool(flag));
  EXPECT_TRUE(flag);
  // All bytes are used up, so a further read fails and leaves the reader not ok.
  EXPECT_FALSE(in.U8(*reinterpret_cast<std::uint8_t*>(&number)));
  EXPECT_FALSE(in.ok());
}

TEST(QtStreamReaderTest, LengthsBeyondTheBytesAndBadTimeSpecsFail) {
  // A byte array that claims more bytes than follow.
  const std::string long_bytes = feed_messages::QtStreamWriter().U32(0x7fffffff).Raw("abc").bytes();
  QtStreamReader long_array(long_bytes);
  std::string text;
  EXPECT_FALSE(long_array.Utf8(text));
  // A clock kind that Qt never writes.
  const std::string bad_clock_bytes = feed_messages::QtStreamWriter().I64(2461388).U32(0).U8(9).bytes();
  QtStreamReader bad_clock(bad_clock_bytes);
  QtDateTime at;
  EXPECT_FALSE(bad_clock.DateTime(at));
  // A time of "none" (all ones) is read, but is no valid date-time.
  const std::string no_time_bytes = feed_messages::QtStreamWriter().I64(2461388).U32(0xffffffffu).U8(1).bytes();
  QtStreamReader no_time(no_time_bytes);
  EXPECT_TRUE(no_time.DateTime(at));
  EXPECT_FALSE(at.valid);
}

}  // namespace
}  // namespace live_feed
