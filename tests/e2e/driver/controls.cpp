/*
 * Reads and waits on the controls of another process's windows. Status-bar panel text cannot come
 * back directly, because SB_GETTEXTW writes into the owner's memory, so StatusBarPanelText
 * allocates a buffer in that process, has the bar fill it, copies it back and frees it.
 */
#include "driver/controls.h"

#include <commctrl.h>
#include <cwchar>

#include "driver/poll.h"
#include "driver/text_codec.h"
#include "driver/top_windows.h"

namespace e2e {

HWND WaitButton(HWND parent, const wchar_t* caption) {
  HWND button = nullptr;
  // The lookup is redone on each poll until it finds the button.
  WaitFor("the button " + WideToUtf8(caption), [&] { return (button = FindButton(parent, caption)) != nullptr; });
  return button;
}

std::string StatusBarText(HWND window) {
  HWND status = FindWindowExW(window, nullptr, L"msctls_statusbar32", nullptr);
  return status ? WindowTextUtf8(status) : std::string();
}

std::string StatusBarPanelText(HWND window, int panel) {
  HWND status = FindWindowExW(window, nullptr, L"msctls_statusbar32", nullptr);
  if (status == nullptr) return {};
  // The low word of the reply is the text length in characters; the high word carries the drawing
  // style.
  const LRESULT length = LOWORD(SendMessageW(status, SB_GETTEXTLENGTHW, panel, 0));
  DWORD process_id = 0;
  GetWindowThreadProcessId(status, &process_id);
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process_id);
  if (process == nullptr) return {};
  // One more character holds the terminator: a length of 5 needs 12 bytes.
  const SIZE_T bytes = (static_cast<SIZE_T>(length) + 1) * sizeof(wchar_t);
  void* remote = VirtualAllocEx(process, nullptr, bytes, MEM_COMMIT, PAGE_READWRITE);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  if (remote != nullptr) {
    SendMessageW(status, SB_GETTEXTW, panel, reinterpret_cast<LPARAM>(remote));
    ReadProcessMemory(process, remote, text.data(), bytes, nullptr);
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  }
  CloseHandle(process);
  // Cuts the text at its first NUL, so a failed allocation leaves an all-zero buffer and returns
  // empty text.
  text.resize(wcsnlen(text.c_str(), text.size()));
  return WideToUtf8(text);
}

bool AnyDialogVisible(DWORD process_id) {
  for (HWND box : TopLevelWindows(process_id, L"#32770")) {
    if (IsWindowVisible(box)) return true;
  }
  return false;
}

}  // namespace e2e
