// The live feed under Wine: a sender on the loopback address sends one QSO in each of the
// loggers' protocols while the program runs; the grid marks the targets, the status line
// names the last one, and a save writes the entries.
#include <gtest/gtest.h>

#include <winsock2.h>

#include <memory>
#include <string>

#include "app/command_ids.h"
#include "driver/app_process.h"
#include "driver/build_paths.h"
#include "driver/controls.h"
#include "driver/poll.h"
#include "driver/program_folder.h"
#include "driver/screen_capture.h"
#include "driver/test_folder.h"
#include "driver/text_codec.h"
#include "program_test.h"
#include "support/feed_messages.h"

namespace {

using e2e::TestFolder;

const std::wstring kDemoListName = L"\u9053\u306e\u99c5.scsv";  // 道の駅.scsv
// Ports of our own, so that a logger on the test machine does not get in the way.
constexpr unsigned short kAdifPort = 52333;
constexpr unsigned short kWsjtxPort = 52237;
constexpr unsigned short kN1mmPort = 52060;

const std::string kStationUtf8 = "\xe2\x96\xa1";  // □
const std::string kAddedUtf8 = ": \xe4\xba\xa4\xe4\xbf\xa1\xe6\xb8\x88\xe3\x81\xab\xe8\xbf\xbd\xe5\x8a\xa0";  // : 交信済に追加
const std::string kStationSjis = "\x81\xa0";

// One datagram from a socket of the sender's own, as a logger sends it.
void SendDatagram(unsigned short port, const std::string& bytes) {
  SOCKET sender = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  ASSERT_NE(sender, INVALID_SOCKET);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(sendto(sender, bytes.data(), static_cast<int>(bytes.size()), 0, reinterpret_cast<sockaddr*>(&to), sizeof to),
            static_cast<int>(bytes.size()));
  closesocket(sender);
}

class LiveFeedTest : public e2e::ProgramTest {
 protected:
  void SetUp() override {
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
  }
  void TearDown() override {
    WSACleanup();
    e2e::ProgramTest::TearDown();
  }
};

TEST_F(LiveFeedTest, EachProtocolMarksItsTargetAndASaveWritesTheEntries) {
  e2e::ProgramSetup setup;
  setup.settings = "[LiveFeed]\r\nEnabled=1\r\nAdifPort=" + std::to_string(kAdifPort) +
                   "\r\nWsjtxPort=" + std::to_string(kWsjtxPort) + "\r\nN1mmPort=" + std::to_string(kN1mmPort) + "\r\n";
  setup.data_files.push_back({e2e::SourceFile("demo/" + e2e::WideToUtf8(kDemoListName)), kDemoListName});
  TestFolder& folder = Install(setup);
  auto app = Start(folder);
  HWND window = app->WaitMainWindow();

  feed_messages::LoggedQso digital;
  digital.call = "JR1FT8";
  digital.comments = kStationUtf8 + "01-002,";
  SendDatagram(kWsjtxPort, feed_messages::WsjtxQsoLogged(digital));
  e2e::WaitFor("the digital-mode QSO in the status line",
               [&] { return e2e::StatusBarPanelText(window, 1).find(kAddedUtf8) != std::string::npos; });
  EXPECT_NE(e2e::StatusBarPanelText(window, 1).find(kStationUtf8 + "01-002 "), std::string::npos);

  SendDatagram(kAdifPort, "<call:6>JA2ADI<qso_date:8>20261213<time_on:4>1300<mode:2>CW<comment:8>" + kStationSjis +
                              "01-003,<eor>");
  e2e::WaitFor("the ADIF QSO in the status line",
               [&] { return e2e::StatusBarPanelText(window, 1).find(kStationUtf8 + "01-003 ") != std::string::npos; });
  SendDatagram(kN1mmPort, feed_messages::N1mmContactInfo("JA3XML", "2026-12-13 13:10:00", "702450", "CW",
                                                         kStationUtf8 + "01-004,"));
  e2e::WaitFor("the contest logger's QSO in the status line",
               [&] { return e2e::StatusBarPanelText(window, 1).find(kStationUtf8 + "01-004 ") != std::string::npos; });
  EXPECT_TRUE(e2e::SavePicture(window, L"LiveFeedTest-marked.bmp"));

  const std::string before = *folder.Read(kDemoListName);
  app->PostCommand(app::kCmdSave1);
  e2e::WaitFor("the list saved", [&] { return folder.Read(kDemoListName) != before; });
  const std::string saved = *folder.Read(kDemoListName);
  for (const char* entry : {"JR1FT8<1>", "JA2ADI<2>", "JA3XML<3>"}) {
    EXPECT_NE(saved.find(entry), std::string::npos) << entry;
  }
  app->Close();
  EXPECT_EQ(app->WaitExit(), 0u);
}

}  // namespace
