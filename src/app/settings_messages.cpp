#include "app/settings_messages.h"

#include <string>
#include <string_view>

#include "app/texts.h"
#include "settings/settings_store.h"
#include "ui/application.h"
#include "ui/message_box.h"

namespace app {

namespace {

// "次のファイルが書き込めません！ ファイル属性を確認してください"
constexpr std::string_view kCannotWriteText =
    "\x8e\x9f\x82\xcc\x83t\x83@\x83" "C\x83\x8b\x82\xaa\x8f\x91\x82\xab\x8d\x9e\x82\xdf\x82\xdc"
    "\x82\xb9\x82\xf1\x81I \x83t\x83@\x83" "C\x83\x8b\x91\xae\x90\xab\x82\xf0\x8am\x94" "F\x82\xb5"
    "\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2";
constexpr std::string_view kChangesLostText =
    "\x8d\xa1\x89\xf1\x82\xcc\x95\xcf\x8dX\x82\xcd\x82\xb1\x82\xcc\x83t\x83@\x83" "C\x83\x8b\x82\xc9\x95\xdb\x91\xb6\x82\xb3\x82\xea\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81" "B";  // 今回の変更はこのファイルに保存されませんでした。
constexpr std::string_view kReasonLabel = "\x97\x9d\x97R\x81" "F";  // 理由：

}  // namespace

bool TellIfUnreadable(const TKrxIni& settings) {
  if (settings.LoadStatus().ok()) return true;
  ui::Application().ShowMessage(settings.LoadStatus().message(), kAppTitle, ui::kMbOk | ui::kMbIconError);
  return false;
}

bool SaveSettings(TKrxIni& settings) {
  const Status saved = settings.SaveIfChanged();
  if (saved.ok()) return true;
  // The file, that this run's changes are gone, and why (read-only, a full disk, a file
  // that could not be read at the start and is left alone).
  std::string text(kCannotWriteText);
  text += "\r\r";
  text += settings.FileName();
  text += "\r\r";
  text += kChangesLostText;
  text += "\r";
  text += kReasonLabel;
  text += saved.message();
  ui::Application().ShowMessage(text, kAppTitle, ui::kMbOk | ui::kMbIconError);
  return false;
}

}  // namespace app
