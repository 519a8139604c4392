// The tally dialog's boxes on the real window under Wine: digits typed where a click put
// the caret, text pasted past the key filters, the hints its tooltip control holds, and
// Esc that backs out of changes.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "driver/app_process.h"
#include "driver/build_paths.h"
#include "driver/controls.h"
#include "driver/held_shift.h"
#include "driver/poll.h"
#include "driver/program_folder.h"
#include "driver/screen_capture.h"
#include "driver/test_folder.h"
#include "driver/text_codec.h"
#include "driver/top_windows.h"
#include "program_test.h"

namespace {

using e2e::AppProcess;
using e2e::TestFolder;

const std::wstring kDemoListName = L"\u9053\u306e\u99c5.scsv";  // 道の駅.scsv
const wchar_t kCloseCaption[] = L"Close(&X)";
const wchar_t kEditFontCaption[] = L"\u7de8\u96c6\u30d5\u30a9\u30f3\u30c8";  // 編集フォント
const wchar_t kListFontCaption[] = L"\u4e00\u89a7\u30d5\u30a9\u30f3\u30c8";  // 一覧フォント

struct EditSearch {
  std::string text;
  HWND found;
};

BOOL CALLBACK FindEdit(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<EditSearch*>(context);
  if (e2e::ClassNameOf(window) != L"Edit" || e2e::WindowTextUtf8(window) != search.text) return TRUE;
  search.found = window;
  return FALSE;
}

class TallyDialogTest : public e2e::ProgramTest {
 protected:
  std::unique_ptr<AppProcess> StartWith(const std::string& settings) {
    e2e::ProgramSetup setup;
    setup.settings = settings;
    setup.data_files.push_back({e2e::SourceFile("demo/" + e2e::WideToUtf8(kDemoListName)), kDemoListName});
    Install(setup);
    auto app = Start(folder());
    app->WaitMainWindow();
    return app;
  }

  // The start record box: the edit that the up-down arrows are the buddy of.
  static HWND StartRecordBox(HWND dialog) {
    HWND arrows = e2e::FindDescendant(dialog, UPDOWN_CLASSW);
    if (arrows == nullptr) throw e2e::E2eError("no up-down arrows in the dialog");
    return reinterpret_cast<HWND>(SendMessageW(arrows, UDM_GETBUDDY, 0, 0));
  }

  // An edit box of the dialog by its text (FindWindowEx does not see an edit's text).
  static HWND EditShowing(HWND dialog, const std::string& text) {
    EditSearch search{text, nullptr};
    EnumChildWindows(dialog, FindEdit, reinterpret_cast<LPARAM>(&search));
    return search.found;
  }

  // A click with the left button at a point of the window's client area.
  static void ClickAt(HWND window, int x, int y) {
    const LPARAM at = MAKELPARAM(x, y);
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(window, WM_LBUTTONUP, 0, at);
  }

  // A click just inside the left edge of character `index` of an edit box: the caret
  // goes before that character.
  static void ClickBeforeCharacter(HWND edit, int index) {
    const auto at = static_cast<DWORD>(SendMessageW(edit, EM_POSFROMCHAR, static_cast<WPARAM>(index), 0));
    ClickAt(edit, LOWORD(at) + 1, HIWORD(at) + 2);
  }

  // A click into the empty room right of the text: the caret goes to the end.
  static void ClickAfterText(HWND edit) {
    RECT client{};
    GetClientRect(edit, &client);
    ClickAt(edit, client.right - 3, client.bottom / 2);
  }

  static void Type(HWND edit, const std::wstring& keys) {
    for (wchar_t key : keys) PostMessageW(edit, WM_CHAR, key, 1);
  }

  static std::string TextOnceSettled(HWND edit, const std::string& expected) {
    e2e::PollUntil([&] { return e2e::WindowTextUtf8(edit) == expected; });
    return e2e::WindowTextUtf8(edit);
  }

  static void CloseWith(HWND dialog, const wchar_t* caption) {
    HWND button = e2e::FindDescendant(dialog, L"Button", caption);
    ASSERT_NE(button, nullptr);
    PostMessageW(button, BM_CLICK, 0, 0);
    e2e::WaitFor("the tally dialog closed", [&] { return !IsWindowVisible(dialog); });
  }

  std::string SettingsFileAfterExit(AppProcess& app) {
    app.Close();
    EXPECT_EQ(app.WaitExit(), 0u);
    return folder().Read(L"Sorvano.ini").value_or("");
  }
};

TEST_F(TallyDialogTest, DigitsGoWhereTheClickPutTheCaret) {
  auto app = StartWith("[Set]\r\nRec=1\r\n");
  HWND dialog = e2e::OpenTallyDialog(*app);
  HWND record = StartRecordBox(dialog);
  HWND date = EditShowing(dialog, "00/00/00");
  ASSERT_NE(record, nullptr);
  ASSERT_NE(date, nullptr);
  ASSERT_EQ(e2e::WindowTextUtf8(record), "1");

  ClickAfterText(record);
  Type(record, L"5");
  EXPECT_EQ(TextOnceSettled(record, "15"), "15");
  ClickBeforeCharacter(record, 1);
  Type(record, L"7");
  EXPECT_EQ(TextOnceSettled(record, "17"), "17");  // the 5 after the caret is typed over

  ClickBeforeCharacter(date, 5);
  Type(date, L"3");
  EXPECT_EQ(TextOnceSettled(date, "00/00/30"), "00/00/30");
  ClickBeforeCharacter(date, 3);
  Type(date, L"12");
  EXPECT_EQ(TextOnceSettled(date, "00/12/30"), "00/12/30");

  CloseWith(dialog, kCloseCaption);
  const std::string settings = SettingsFileAfterExit(*app);
  EXPECT_NE(settings.find("Rec=17\r\n"), std::string::npos) << settings;
  EXPECT_NE(settings.find("Date=00/12/30\r\n"), std::string::npos) << settings;
}

// The tooltip control of the dialog, read through memory of the program's process: the
// tool messages carry pointers, which another process cannot pass.
std::multimap<std::wstring, HWND> HintsOf(DWORD process_id, HWND tooltip) {
  struct Remote {
    TTTOOLINFOW tool;
    wchar_t text[512];
  };
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process_id);
  if (process == nullptr) throw e2e::E2eError("cannot open the program's process");
  auto* remote = static_cast<Remote*>(VirtualAllocEx(process, nullptr, sizeof(Remote), MEM_COMMIT, PAGE_READWRITE));
  std::multimap<std::wstring, HWND> hints;
  const auto count = static_cast<int>(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0));
  for (int n = 0; n < count && remote != nullptr; ++n) {
    Remote local{};
    local.tool.cbSize = sizeof(local.tool);
    local.tool.lpszText = remote->text;
    WriteProcessMemory(process, remote, &local, sizeof(local), nullptr);
    if (!SendMessageW(tooltip, TTM_ENUMTOOLSW, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(remote))) continue;
    ReadProcessMemory(process, remote, &local, sizeof(local), nullptr);
    local.text[511] = L'\0';
    hints.emplace(local.text, reinterpret_cast<HWND>(local.tool.uId));
  }
  if (remote != nullptr) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
  return hints;
}

TEST_F(TallyDialogTest, TheDialogsTooltipHoldsTheHints) {
  auto app = StartWith("");
  HWND dialog = e2e::OpenTallyDialog(*app);
  HWND tooltip = nullptr;
  for (HWND window : e2e::TopLevelWindows(app->id(), TOOLTIPS_CLASSW)) {
    if (GetWindow(window, GW_OWNER) == dialog) tooltip = window;
  }
  ASSERT_NE(tooltip, nullptr) << "no tooltip control owned by the dialog";
  EXPECT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), 6);

  const auto hints = HintsOf(app->id(), tooltip);
  const std::wstring font_hint = L"Shift\uff0b\u30af\u30ea\u30c3\u30af\u3067\u30d5\u30a9\u30f3\u30c8\u521d\u671f\u5316";  // Shift＋クリックでフォント初期化
  for (const wchar_t* text : {L"\u96fb\u6ce2\u578b\u5f0f\u3092\u6307\u5b9a\u3057\u306a\u3044\u5834\u5408\u306f\u7a7a\u6b04",  // 電波型式を指定しない場合は空欄
                              L"\u4ea4\u4fe1\u6e08\u307f\u3092\u56f2\u307f\u307e\u3059",  // 交信済みを囲みます
                              L"QSL\u53d7\u9818\u6e08\u307f\u3092\u56f2\u307f\u307e\u3059",  // QSL受領済みを囲みます
                              L"QSL\u53d7\u9818\u3042\u304d\u3089\u3081\u30de\u30fc\u30af"}) {  // QSL受領あきらめマーク
    ASSERT_EQ(hints.count(text), 1u) << e2e::WideToUtf8(text);
    EXPECT_EQ(e2e::ClassNameOf(hints.find(text)->second), L"Edit");
  }
  std::vector<HWND> font_buttons;
  for (auto [at, end] = hints.equal_range(font_hint); at != end; ++at) font_buttons.push_back(at->second);
  std::sort(font_buttons.begin(), font_buttons.end());
  std::vector<HWND> expected = {e2e::FindButton(dialog, kEditFontCaption), e2e::FindButton(dialog, kListFontCaption)};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(font_buttons, expected);

  // The mouse resting on a font button shows its hint, for a person to look at. The mouse
  // goes back afterwards: the screen is the next test's too.
  POINT mouse{};
  GetCursorPos(&mouse);
  RECT button{};
  GetWindowRect(expected.front(), &button);
  SetCursorPos((button.left + button.right) / 2, (button.top + button.bottom) / 2);
  EXPECT_TRUE(e2e::PollUntil([&] { return IsWindowVisible(tooltip) != 0; }, e2e::Timeout{5000}))
      << "the hint did not show";
  EXPECT_TRUE(e2e::SavePicture(dialog, L"TallyDialogTest-hint.bmp"));
  SetCursorPos(mouse.x, mouse.y);

  CloseWith(dialog, kCloseCaption);
}

// Esc backs out: what was typed is not written, neither now nor when the program ends.
TEST_F(TallyDialogTest, EscBacksOutOfTheChanges) {
  auto app = StartWith("[Set]\r\nRec=1\r\n");
  HWND dialog = e2e::OpenTallyDialog(*app);
  HWND record = StartRecordBox(dialog);
  ClickAfterText(record);
  Type(record, L"42");
  ASSERT_EQ(TextOnceSettled(record, "142"), "142");
  PostMessageW(record, WM_KEYDOWN, VK_ESCAPE, 1);
  PostMessageW(record, WM_KEYUP, VK_ESCAPE, 0xC0000001);
  e2e::WaitFor("the tally dialog closed by Esc", [&] { return !IsWindowVisible(dialog); });

  dialog = e2e::OpenTallyDialog(*app);
  EXPECT_EQ(e2e::WindowTextUtf8(StartRecordBox(dialog)), "1");
  CloseWith(dialog, L"\u30ad\u30e3\u30f3\u30bb\u30eb");  // キャンセル
  const std::string settings = SettingsFileAfterExit(*app);
  EXPECT_EQ(settings.find("Rec=142"), std::string::npos) << settings;
}

// Puts `text` on the clipboard as the operator's copy from another program would.
void CopyToClipboard(const std::wstring& text) {
  ASSERT_TRUE(e2e::PollUntil([] { return OpenClipboard(nullptr) != 0; }, e2e::Timeout{5000}));
  EmptyClipboard();
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  std::copy(text.c_str(), text.c_str() + text.size() + 1, static_cast<wchar_t*>(GlobalLock(memory)));
  GlobalUnlock(memory);
  SetClipboardData(CF_UNICODETEXT, memory);
  CloseClipboard();
}

// Text pasted into the date box or the start record box (Shift+Insert, or Paste in the
// box's menu) passes no key filter. Whatever is pasted, the date box keeps the yy/mm/dd
// form and the record box digits only, and what the box showed is what the next show
// gives (a saved date that is no date is read back as "no date", a record that is no
// number as 1).
TEST_F(TallyDialogTest, PastedTextKeepsTheDateAndRecordBoxesInForm) {
  const auto is_date = [](const std::string& text) {
    return text.size() == 8 && text[2] == '/' && text[5] == '/' &&
           text.find_first_not_of("0123456789/") == std::string::npos;
  };
  const auto is_number = [](const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
  };
  struct Case {
    bool date_box;
    std::wstring pasted;
  };
  const Case cases[] = {
      {true, L"2021/4/1"}, {true, L"abc"}, {true, L"21/04/01 extra"}, {false, L"abc"}, {false, L"-3"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE((test.date_box ? "date box: " : "record box: ") + e2e::WideToUtf8(test.pasted));
    auto app = StartWith("[Set]\r\nDate=20/01/01\r\nRec=15\r\n");
    HWND dialog = e2e::OpenTallyDialog(*app);
    HWND box = test.date_box ? EditShowing(dialog, "20/01/01") : StartRecordBox(dialog);
    ASSERT_NE(box, nullptr);
    const std::string before = e2e::WindowTextUtf8(box);
    CopyToClipboard(test.pasted);
    ClickAfterText(box);
    {
      e2e::HeldShift shift(dialog);
      PostMessageW(box, WM_KEYDOWN, VK_INSERT, 1);
      PostMessageW(box, WM_KEYUP, VK_INSERT, 0xC0000001);
      e2e::PollUntil([&] { return e2e::WindowTextUtf8(box) != before; }, e2e::Timeout{2000});
    }
    const std::string shown = e2e::WindowTextUtf8(box);
    EXPECT_TRUE(test.date_box ? is_date(shown) : is_number(shown)) << "the box shows " << shown;
    CloseWith(dialog, kCloseCaption);
    dialog = e2e::OpenTallyDialog(*app);
    if (test.date_box) {
      EXPECT_NE(EditShowing(dialog, shown), nullptr) << "the box showed " << shown << " before";
    } else {
      EXPECT_EQ(e2e::WindowTextUtf8(StartRecordBox(dialog)), shown);
    }
    CloseWith(dialog, L"\u30ad\u30e3\u30f3\u30bb\u30eb");  // キャンセル
    SettingsFileAfterExit(*app);
  }
}

}  // namespace
