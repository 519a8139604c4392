// What the Win32 backend does to real controls that another process cannot see: the
// selection in bytes of code page 932, the hint in the form's tooltip control, and an
// edit box without an input context.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <imm.h>

#include <string>

#include "ui/application.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "win32/win32_backend.h"

namespace {

// Each test installs a real Win32 backend for its own lifetime and clears it afterwards, so
// controls created in a test get native windows.
class Win32ControlsTest : public ::testing::Test {
 protected:
  Win32ControlsTest() { ui::Application().SetBackend(&backend_); }
  ~Win32ControlsTest() override { ui::Application().SetBackend(nullptr); }

  // Goes through the installed backend, so it works only while backend_ is set, that is, inside a
  // test.
  static HWND Handle(const ui::Widget& widget) { return reinterpret_cast<HWND>(ui::Application().backend().NativeHandle(widget.Id())); }

  win32::Win32Backend backend_{GetModuleHandleW(nullptr)};
};

// "ab漢字c": the edit counts 5 UTF-16 units, the program 7 bytes.
TEST_F(Win32ControlsTest, SelectionIsCountedInBytes) {
  ui::TForm form("TTestForm");
  ui::TEdit edit(form);
  edit.SetText("ab\x8a\xbf\x8e\x9a" "c");
  // Bytes 2 to 6 cover the two double-byte characters. Each of them is one UTF-16 unit, so the
  // edit reports units 2 to 4.
  edit.SetSelection({2, 6});
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(Handle(edit), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 2u);
  EXPECT_EQ(end, 4u);
  SendMessageW(Handle(edit), EM_SETSEL, 5, 3);  // dragged from the end backwards
  // Units 3 to 5 map back to bytes 4 to 7, and the reversed pair comes back with its start first.
  EXPECT_EQ(edit.Selection(), (ui::TextSelection{4, 7}));
  edit.SetCaret(4);
  EXPECT_EQ(edit.Selection(), (ui::TextSelection{4, 4}));
}

// Each control with a hint is one tool of a tooltip owned by the form. A second SetHint replaces
// the text rather than adding a tool, and an empty hint removes the tool.
TEST_F(Win32ControlsTest, HintsGoIntoTheFormsTooltip) {
  ui::TForm form("TTestForm");
  ui::TEdit edit(form);
  ui::TButton button(form);
  edit.SetHint("\x8c\xf0\x90M");  // 交信
  button.SetHint("first");
  button.SetHint("second");
  HWND tooltip = nullptr;
  // The tooltip is a top-level window, so it is picked from all tooltip windows by its owner.
  for (HWND window = FindWindowExW(nullptr, nullptr, TOOLTIPS_CLASSW, nullptr); window != nullptr;
       window = FindWindowExW(nullptr, window, TOOLTIPS_CLASSW, nullptr)) {
    if (GetWindow(window, GW_OWNER) == Handle(form)) tooltip = window;
  }
  ASSERT_NE(tooltip, nullptr);
  ASSERT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), 2);
  for (const auto& [control, text] : {std::pair{Handle(edit), std::wstring(L"\u4ea4\u4fe1")},
                                      std::pair{Handle(button), std::wstring(L"second")}}) {
    wchar_t buffer[80] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    // The lookup keys a tool by the control's parent and the control handle as id, which must
    // match how each tool was added for the text to be found.
    tool.hwnd = GetParent(control);
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = buffer;
    SendMessageW(tooltip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&tool));
    EXPECT_EQ(std::wstring(buffer), text);
  }
  button.SetHint("");
  EXPECT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), 1);
}

// Turning the input method off detaches the edit's input context, and turning it on again gives
// the edit one back. Each context obtained is released.
TEST_F(Win32ControlsTest, AnEditWithoutInputMethodHasNoInputContext) {
  ui::TForm form("TTestForm");
  ui::TEdit plain(form);
  ui::TEdit latin_only(form);
  latin_only.SetInputMethodEnabled(false);
  HIMC context = ImmGetContext(Handle(plain));
  EXPECT_NE(context, nullptr);
  if (context != nullptr) ImmReleaseContext(Handle(plain), context);
  EXPECT_EQ(ImmGetContext(Handle(latin_only)), nullptr);
  latin_only.SetInputMethodEnabled(true);
  context = ImmGetContext(Handle(latin_only));
  EXPECT_NE(context, nullptr);
  if (context != nullptr) ImmReleaseContext(Handle(latin_only), context);
}

}  // namespace
