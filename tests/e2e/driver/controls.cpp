#include "driver/controls.h"

#include "driver/poll.h"
#include "driver/text_codec.h"
#include "driver/top_windows.h"

namespace e2e {

HWND WaitButton(HWND parent, const wchar_t* caption) {
  HWND button = nullptr;
  WaitFor("the button " + WideToUtf8(caption), [&] { return (button = FindButton(parent, caption)) != nullptr; });
  return button;
}

std::string StatusBarText(HWND window) {
  HWND status = FindWindowExW(window, nullptr, L"msctls_statusbar32", nullptr);
  return status ? WindowTextUtf8(status) : std::string();
}

bool AnyDialogVisible(DWORD process_id) {
  for (HWND box : TopLevelWindows(process_id, L"#32770")) {
    if (IsWindowVisible(box)) return true;
  }
  return false;
}

}  // namespace e2e
