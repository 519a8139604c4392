// The forms' side of the settings store: what the operator is told when the settings
// file cannot be read or written.
#include "app/settings_messages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "headless/headless_app.h"
#include "settings/settings_store.h"
#include "support/temp_folder.h"
#include "ui/message_box.h"

namespace {

// "次のファイルが書き込めません！ ファイル属性を確認してください"
const std::string kCannotWrite =
    "\x8e\x9f\x82\xcc\x83t\x83@\x83" "C\x83\x8b\x82\xaa\x8f\x91\x82\xab\x8d\x9e\x82\xdf\x82\xdc"
    "\x82\xb9\x82\xf1\x81I \x83t\x83@\x83" "C\x83\x8b\x91\xae\x90\xab\x82\xf0\x8am\x94" "F\x82\xb5"
    "\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2";

// 今回の変更はこのファイルに保存されませんでした。, then 理由： before the reason.
const std::string kChangesLost =
    "\r\r\x8d\xa1\x89\xf1\x82\xcc\x95\xcf\x8dX\x82\xcd\x82\xb1\x82\xcc\x83t\x83@\x83" "C\x83\x8b\x82\xc9\x95\xdb\x91\xb6\x82\xb3\x82\xea\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81" "B"
    "\r\x97\x9d\x97R\x81" "F";

// A settings file that cannot be written, whatever the cause, is named, with the news
// that this run's changes are lost and why; once, and the file stays as it was.
TEST(SettingsMessages, AFailedWriteIsToldOnceNamingTheFileAndTheLoss) {
  headless::ScopedHeadlessApp app;
  TempFolder folder;
  const std::string read_only = folder.WriteBytes("Sorvano.ini", "[Main]\r\nPos=1\r\n\r\n");
  MakeReadOnly(read_only);
  const std::string targets[] = {folder.Name("missing/Korvaxw.ini"), read_only};
  for (const std::string& target : targets) {
    app.backend().message_boxes.clear();
    {
      TKrxIni settings(target);
      settings.WriteString("Main", "Pos", "3");
      app::SaveSettings(settings);
    }  // the release does not try again
    ASSERT_EQ(app.backend().message_boxes.size(), 1u) << target;
    const auto& box = app.backend().message_boxes.front();
    const std::string head = kCannotWrite + "\r\r" + target + kChangesLost;
    EXPECT_EQ(box.text.substr(0, head.size()), head);
    EXPECT_GT(box.text.size(), head.size()) << "no reason given";
    EXPECT_EQ(box.caption, "Sorvano");
    EXPECT_EQ(box.flags, ui::kMbOk | ui::kMbIconError);
  }
  EXPECT_EQ(GetBytes(read_only), "[Main]\r\nPos=1\r\n\r\n");
}

TEST(SettingsMessages, AnUnreadableFileIsToldAndLeftAlone) {
  headless::ScopedHeadlessApp app;
  TempFolder folder;
  const std::string binary = "[Main]\r\n" + std::string("\0", 1);
  const std::string file = folder.WriteBytes("Sorvano.ini", binary);
  {
    TKrxIni settings(file);
    EXPECT_FALSE(app::TellIfUnreadable(settings));
    settings.WriteString("Main", "Pos", "1");
    app::SaveSettings(settings);
  }
  // Told at the start, and at the end that the run's changes were not saved there.
  const std::string cannot_open = "\xcc\xa7\xb2\xd9 " + file + " \x82\xcd\x8a" "J\x82\xaf\x82\xdc\x82\xb9\x82\xf1";
  ASSERT_EQ(app.backend().message_boxes.size(), 2u);
  EXPECT_EQ(app.backend().message_boxes[0].text, cannot_open);
  EXPECT_EQ(app.backend().message_boxes[1].text, kCannotWrite + "\r\r" + file + kChangesLost + cannot_open);
  EXPECT_EQ(GetBytes(file), binary);
}

// A folder where the settings file should be is called a folder, at the start and at the
// end, and is left alone.
TEST(SettingsMessages, AFolderInPlaceOfTheFileIsCalledAFolder) {
  headless::ScopedHeadlessApp app;
  TempFolder folder;
  const std::string file = folder.Name("Sorvano.ini");
  std::filesystem::create_directory(file);
  {
    TKrxIni settings(file);
    EXPECT_FALSE(app::TellIfUnreadable(settings));
    settings.WriteString("Main", "Pos", "1");
    app::SaveSettings(settings);
  }
  const std::string is_a_folder = "\x83t\x83H\x83\x8b\x83_\x82\xc5\x82\xb7";  // フォルダです
  ASSERT_EQ(app.backend().message_boxes.size(), 2u);
  for (const auto& box : app.backend().message_boxes) {
    EXPECT_NE(box.text.find(file), std::string::npos) << box.text;
    EXPECT_NE(box.text.find(is_a_folder), std::string::npos) << box.text;
  }
  EXPECT_TRUE(std::filesystem::is_directory(file));
}

}  // namespace
