// The Help menu's items open their pages through the shell.
#include "app/open_document.h"
#include "support/station_fixture.h"
#include "ui/message_box.h"
#include "update/web_pages.h"

namespace {

// Each test starts the station on a list file from ListText(20) written into the fixture's folder.
class HelpMenuTest : public StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    WriteFile(Path("list.scsv"), ListText(20));
    Start({Path("list.scsv")});
  }
};

// Help1 opens the local page in the fixture folder; every other item opens its own entry of
// kWebPages, and each click opens exactly one target.
TEST_F(HelpMenuTest, EveryItemOpensItsPage) {
  struct Case {
    ui::TMenuItem* item;
    std::string opened;
  };
  TStation& station = *station_;
  const Case cases[] = {
      {station.Help1.get(), Path("sorvano.html")},
      {station.N2.get(), std::string(update::kWebPages[0])},
      {station.N3.get(), std::string(update::kWebPages[1])},
      {station.N14.get(), std::string(update::kWebPages[2])},
      {station.ZA1.get(), std::string(update::kWebPages[3])},
      {station.G1.get(), std::string(update::kWebPages[4])},
      {station.H2.get(), std::string(update::kWebPages[5])},
  };
  for (const Case& c : cases) {
    // Clearing before each click compares each item's opens on their own, and the item's Tag names
    // the failing case.
    backend().shell_opens.clear();
    c.item->Click();
    EXPECT_EQ(backend().shell_opens, std::vector<std::string>{c.opened}) << c.item->Tag;
  }
}

TEST_F(HelpMenuTest, WebSearchForTheLineAboveTheGrid) {
  station_->Edit2.SetText("\x81\xa0" "01,Kamome,0101,Place");
  station_->Go1->Click();
  station_->Edit2.SetText("A-1,Two");
  station_->Go1->Click();
  // Only one search opens across both clicks, and its query names Kamome from the first text, with
  // nothing from the second.
  EXPECT_EQ(backend().shell_opens,
            std::vector<std::string>{"https://www.google.com/search?q=%e9%81%93%e3%81%ae%e9%a7%85Kamome"});
}

// A web page that does not open is a connection problem; the local help page that does
// not open is named with its folder, and whether it is missing or has no program to show it.
TEST_F(HelpMenuTest, AFailedOpenSaysWhatAndWhere) {
  // The expected texts are compared byte for byte in the program's own code page.
  const std::string kCannotConnect =
      "\x83" "C\x83\x93\x83^\x81[\x83l\x83" "b\x83g\x82\xc9\x90\xda\x91\xb1\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1";  // インターネットに接続できません
  const std::string kNotFound =
      "\x8e\x9f\x82\xcc\x83t\x83@\x83" "C\x83\x8b\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81" "B";  // 次のファイルが見つかりません。
  const std::string kNotOpened =
      "\x8e\x9f\x82\xcc\x83t\x83@\x83" "C\x83\x8b\x82\xf0\x8aJ\x82\xaf\x82\xdc\x82\xb9\x82\xf1\x81" "B\x8aJ\x82\xad\x83v\x83\x8d\x83O\x83\x89\x83\x80\x82\xaa\x82\xc8\x82\xa2\x82\xa9\x81" "A\x8bN\x93\xae\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81" "B";  // 次のファイルを開けません。開くプログラムがないか、起動できませんでした。
  // The local page's messages go on with two carriage returns, a file-name line and a folder line
  // that ends in the fixture folder.
  const std::string where = "\r\r\x83t\x83@\x83" "C\x83\x8b\x96\xbc\x81" "F" "sorvano.html\r"  // ファイル名：
                            "\x83t\x83H\x83\x8b\x83_\x81" "F" + Path("");                    // フォルダ：
  // Every shell open fails from here on, so each click must raise exactly one error box.
  backend().shell_open_succeeds = false;
  struct Case {
    ui::TMenuItem* item;
    bool help_page_there;
    std::string text;
  };
  const Case cases[] = {
      {station_->H2.get(), false, kCannotConnect},
      {station_->Help1.get(), false, kNotFound + where},
      {station_->Help1.get(), true, kNotOpened + where},
  };
  for (const Case& c : cases) {
    // The third case writes the page before clicking, so the same failure gives the "cannot open"
    // text instead of "not found"; the file stays, so the order of cases matters.
    if (c.help_page_there) WriteFile(Path("sorvano.html"), "<html></html>");
    backend().message_boxes.clear();
    c.item->Click();
    ASSERT_EQ(backend().message_boxes.size(), 1u);
    EXPECT_EQ(backend().message_boxes[0].text, c.text);
    EXPECT_EQ(backend().message_boxes[0].caption, "Sorvano");
    EXPECT_EQ(backend().message_boxes[0].flags, ui::kMbOk | ui::kMbIconError);
  }
}

TEST(OpenDocument, TellsWebAddressesFromFiles) {
  const std::pair<const char*, bool> cases[] = {
      {"https://example.com/a", true}, {"http://x", true},       {"HTTPS://X", true},
      {"C:\\help\\sorvano.html", false}, {"C://x/y.html", false}, {"sorvano.html", false},
      {"//server/share/x.xlsx", false}, {"a b://x", false},    {"", false},
  };
  // Only http and https count as web addresses, in either case; drive paths, a server share, a
  // scheme with a space and an empty string do not.
  for (const auto& [target, web] : cases) EXPECT_EQ(app::IsWebAddress(target), web) << target;
}

}  // namespace
