/*
 * Converts between Shift-JIS program text and UTF-16 through the platform layer's code page
 * functions, and warns the operator about file names that Shift-JIS cannot hold. NarrowExactly
 * converts a name and back and refuses it when the round trip changes it. A caller that gets
 * nothing from it passes the wide name to TellUnusableFileName, with the place it came from
 * choosing the message's wording.
 */
#include "win32/wide_text.h"

#include <windows.h>

#include "app/texts.h"
#include "base/platform.h"

namespace win32 {
namespace {

constexpr char kTextNameBefore[] = "\x83t\x83@\x83" "C\x83\x8b\x96\xbc\x81u";  // ファイル名「
constexpr char kTextFolderNameBefore[] = "\x83t\x83H\x83\x8b\x83_\x96\xbc\x81u";  // フォルダ名「
constexpr char kTextChooseAnother[] =
    "\x81v\x82\xc9\x82\xcd\x8eg\x82\xa6\x82\xc8\x82\xa2\x95\xb6\x8e\x9a\x82\xaa\x8a\xdc\x82\xdc\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81" "B\x95\xca\x82\xcc\x96\xbc\x91O\x82\xf0\x91I\x82\xf1\x82\xc5\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81" "B";  // 」には使えない文字が含まれています。別の名前を選んでください。
constexpr char kTextNotOpened[] =
    "\x81v\x82\xc9\x82\xcd\x8eg\x82\xa6\x82\xc8\x82\xa2\x95\xb6\x8e\x9a\x82\xaa\x8a\xdc\x82\xdc\x82\xea\x82\xc4\x82\xa2\x82\xe9\x82\xcc\x82\xc5\x8aJ\x82\xaf\x82\xdc\x82\xb9\x82\xf1\x81" "B";  // 」には使えない文字が含まれているので開けません。

}  // namespace

std::wstring Wide(std::string_view cp932_text) {
  const std::u16string utf16 = platform::Cp932ToUtf16(cp932_text);
  return std::wstring(utf16.begin(), utf16.end());
}

std::string Narrow(std::wstring_view wide_text) {
  const std::u16string utf16(wide_text.begin(), wide_text.end());
  return platform::Utf16ToCp932(utf16);
}

std::optional<std::string> NarrowExactly(std::wstring_view wide_name) {
  // Whatever came in place of a character (a look-alike, "?") reads back as another one.
  std::string narrow = Narrow(wide_name);
  // Exact only when converting back yields the same UTF-16, so any character replaced during
  // Narrow makes the comparison fail.
  if (Wide(narrow) != wide_name) return std::nullopt;
  return narrow;
}

void TellUnusableFileName(std::wstring_view wide_name, UnusableNameUse use) {
  const bool folder = use == UnusableNameUse::kChooseAnotherFolder;
  // Only kChooseAnotherFolder takes the folder prefix. kChooseAnother and kChooseAnotherFolder
  // share the ending that asks for another name, while kNotOpened takes the ending that says the
  // file is not opened.
  const std::wstring text = Wide(folder ? kTextFolderNameBefore : kTextNameBefore) +
                            std::wstring(wide_name) +
                            Wide(use == UnusableNameUse::kNotOpened ? kTextNotOpened
                                                                    : kTextChooseAnother);
  // Task-modal, with the active window as owner, so the warning blocks this thread's windows until
  // it is dismissed; the caption is the program's title.
  MessageBoxW(GetActiveWindow(), text.c_str(), Wide(app::kAppTitle).c_str(),
              MB_OK | MB_ICONWARNING | MB_TASKMODAL);
}

}  // namespace win32
