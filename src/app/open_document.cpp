#include "app/open_document.h"

#include "app/file_names.h"
#include "app/texts.h"
#include "base/text_file.h"
#include "ui/application.h"
#include "ui/message_box.h"

namespace app {

namespace {

constexpr char kFileNotFound[] =
    "\x8e\x9f\x82\xcc\x83t\x83@\x83" "C\x83\x8b\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81" "B";  // 次のファイルが見つかりません。
constexpr char kFileNotOpened[] =
    "\x8e\x9f\x82\xcc\x83t\x83@\x83" "C\x83\x8b\x82\xf0\x8aJ\x82\xaf\x82\xdc\x82\xb9\x82\xf1\x81" "B\x8aJ\x82\xad\x83v\x83\x8d\x83O\x83\x89\x83\x80\x82\xaa\x82\xc8\x82\xa2\x82\xa9\x81" "A\x8bN\x93\xae\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81" "B";  // 次のファイルを開けません。開くプログラムがないか、起動できませんでした。
constexpr char kFileNameLabel[] = "\x83t\x83@\x83" "C\x83\x8b\x96\xbc\x81" "F";  // ファイル名：
constexpr char kFolderLabel[] = "\x83t\x83H\x83\x8b\x83_\x81" "F";  // フォルダ：

}  // namespace

bool IsWebAddress(std::string_view target) {
  const size_t colon = target.find("://");
  // Two letters at least, so that a drive letter ("C:/") is never taken for a scheme.
  if (colon == std::string_view::npos || colon < 2) return false;
  for (size_t i = 0; i < colon; ++i) {
    const char c = target[i];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && !(i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))) return false;
  }
  return true;
}

std::string CannotOpenFileText(std::string_view path) {
  const std::string full = ExpandFileName(path);
  std::string text = FileExists(full) ? kFileNotOpened : kFileNotFound;
  text += "\r\r";
  text += kFileNameLabel + ExtractFileName(full) + "\r";
  text += kFolderLabel + ExtractFilePath(full);
  return text;
}

bool OpenDocument(std::string_view target) {
  if (ui::Application().backend().ShellOpen(target)) return true;
  // A page that does not open is most often a missing connection; a local file (the
  // help page, an exported workbook, a downloaded installer) has other causes, and the
  // operator needs to know which file and where it is.
  const std::string text = IsWebAddress(target) ? std::string(kTextCannotConnect) : CannotOpenFileText(target);
  ui::Application().ShowMessage(text, kAppTitle, ui::kMbOk | ui::kMbIconError);
  return false;
}

}  // namespace app
