// The live feed in the main window: switched on in the settings, it marks the target that
// a logged QSO names, says so in the status line and leaves the list to be saved; what is
// not fit to read marks nothing.
#include <string>

#include "headless/fake_datagrams.h"
#include "live_feed/feed_receiver.h"
#include "support/feed_messages.h"
#include "support/station_fixture.h"
#include "targets/comma_text.h"

namespace {

const std::string kStation = "\x81\xa0";             // □ in Shift-JIS
const std::string kStationUtf8 = "\xe2\x96\xa1";     // □ in UTF-8
const std::string kYanaizu = "\x96\xf6\x92\xc3";     // 柳津
const std::string kAdded = ": \x8c\xf0\x90M\x8d\xcf\x82\xc9\x92\xc7\x89\xc1";  // : 交信済に追加

class StationFeedTest : public StationTest {
 protected:
  TStation& StartOnList(const std::string& settings) {
    WriteSettings(settings);
    // A list holds nine targets at the least.
    std::string list = "No,Name,Code,Place,Worked,\x93\xb9\x82\xcc\x89w\r\n" + kStation + "01-001," + kYanaizu + ",0101,x\r\n";
    for (int n = 2; n <= 9; ++n) list += kStation + "01-00" + std::to_string(n) + ",b,010" + std::to_string(n) + ",y\r\n";
    WriteFile(Path("list.scsv"), list);
    return Start({Path("list.scsv")});
  }

  std::string Worked(TStation& station, size_t line) {
    const std::vector<std::string> fields = targets::SplitCommaText(station.TargetLines[line]);
    return fields.size() > 4 ? fields[4] : "";
  }
};

TEST_F(StationFeedTest, ALoggedQsoMarksItsTargetAtOnce) {
  TStation& station = StartOnList("[LiveFeed]\r\nEnabled=1\r\n");
  ASSERT_TRUE(station.FeedTimer.IsEnabled());
  feed_messages::LoggedQso qso;
  qso.comments = "tnx " + kStationUtf8 + "01-001,";
  ASSERT_TRUE(services().datagrams.Send(2237, feed_messages::WsjtxQsoLogged(qso)));
  // The same QSO again as "Logged ADIF", as the digital-mode programs send it, adds no
  // second entry (the tally reads the later place first).
  ASSERT_TRUE(services().datagrams.Send(
      2237, feed_messages::WsjtxLoggedAdif("<call:6>JA1ABC<qso_date:8>20261213<time_on:4>1234<comment:10>" +
                                           kStationUtf8 + "01-001,<eor>")));
  station.FeedTimerTimer();
  EXPECT_EQ(Worked(station, 1), "JA1ABC<2>");
  EXPECT_EQ(Worked(station, 2), "");
  EXPECT_EQ(station.StatBar1.PanelText(1), kStation + "01-001 " + kYanaizu + kAdded);
  EXPECT_TRUE(station.Save1->Enabled());
  EXPECT_EQ(station.WorkedCount, 1);

  // Plain ADIF and the contest logger's XML on their own ports.
  ASSERT_TRUE(services().datagrams.Send(2333, "<call:6>JA2BBB<qso_date:8>20261213<comment:8>" + kStation + "01-002,<eor>"));
  station.FeedTimerTimer();
  EXPECT_EQ(Worked(station, 2), "JA2BBB<3>");
  ASSERT_TRUE(services().datagrams.Send(
      12060, feed_messages::N1mmContactInfo("JA3CCC", "2026-12-13 12:40:00", "702450", "CW", kStationUtf8 + "01-002,")));
  station.FeedTimerTimer();
  EXPECT_EQ(Worked(station, 2), "JA2BBB<3>:JA3CCC<4>");
}

// The tally dialog and the export work through the lines while timers run: what arrives
// meanwhile waits, and is marked once they are done.
TEST_F(StationFeedTest, QsosWaitWhileATallyOrAnExportWorksOnTheList) {
  TStation& station = StartOnList("[LiveFeed]\r\nEnabled=1\r\n");
  ASSERT_TRUE(services().datagrams.Send(2333, "<call:6>JA2BBB<qso_date:8>20261213<comment:8>" + kStation + "01-002,<eor>"));
  for (ui::Widget* busy : {static_cast<ui::Widget*>(station.SorvaB.get()), static_cast<ui::Widget*>(&station.Prog1)}) {
    busy->SetVisible(true);
    station.FeedTimerTimer();
    EXPECT_EQ(Worked(station, 2), "");
    busy->SetVisible(false);
  }
  station.FeedTimerTimer();
  EXPECT_EQ(Worked(station, 2), "JA2BBB<1>");
}

TEST_F(StationFeedTest, OffByDefaultAndBadDatagramsMarkNothing) {
  TStation& off = StartOnList("");
  EXPECT_FALSE(off.FeedTimer.IsEnabled());
  EXPECT_TRUE(services().datagrams.BoundPorts().empty());
  ui::Application().DestroyForms();

  TStation& station = StartOnList("[LiveFeed]\r\nEnabled=1\r\nAdifPort=0\r\nN1mmPort=\r\n");
  EXPECT_EQ(services().datagrams.BoundPorts(), (std::vector<std::uint16_t>{2237, 12060}));
  for (const std::string& bad : {std::string("hello"), std::string(100, '\0'),
                                 feed_messages::WsjtxLoggedAdif("<call:6>JA1ABC<comment:8>" + kStation + "01-001,")}) {
    services().datagrams.Send(2237, bad);
  }
  station.FeedTimerTimer();
  EXPECT_EQ(Worked(station, 1), "");
  EXPECT_FALSE(station.Save1->Enabled());
}

TEST_F(StationFeedTest, APortInUseIsToldAndTheOthersListen) {
  auto squatter = services().datagrams.MakeListener();
  std::string error;
  ASSERT_TRUE(squatter->Open({"127.0.0.1", 2333, ""}, error));
  TStation& station = StartOnList("[LiveFeed]\r\nEnabled=1\r\n");
  EXPECT_NE(station.StatBar1.PanelText(1).find("2333"), std::string::npos) << station.StatBar1.PanelText(1);
  EXPECT_TRUE(station.FeedTimer.IsEnabled());
}

}  // namespace
