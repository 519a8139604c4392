/*
 * Drives an installer or uninstaller run from outside through Win32 messages. SetupProcess owns
 * the run's process handle and finds the run's windows among the process's top-level dialogs. It
 * posts or sends button messages to those windows and re-checks them through e2e::WaitFor until a
 * timeout. The wizard handle is cached once found. For the uninstaller, the object follows the
 * child process that the started copy launches, found through a process snapshot.
 */
#include "setup_process.h"

#include <tlhelp32.h>

#include <chrono>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "driver/text_codec.h"
#include "driver/top_windows.h"

namespace installer_test {
namespace {

// Any dialog with a child of this id counts as a message box, and such dialogs are never taken for
// the wizard.
constexpr int kMessageTextId = 0xFFFF;

bool IsMessageBox(HWND window) { return GetDlgItem(window, kMessageTextId) != nullptr; }

// The first top-level dialog of `process_id` that `wanted` accepts, visible.
template <class Wanted>
HWND FindDialog(DWORD process_id, Wanted&& wanted) {
  for (HWND window : e2e::TopLevelWindows(process_id, L"#32770")) {
    if (IsWindowVisible(window) && wanted(window)) return window;
  }
  return nullptr;
}

std::wstring WindowText(HWND window) {
  wchar_t text[1024] = {};
  DWORD_PTR copied = 0;
  // The 5-second limit keeps a hung window from blocking the test. The buffer holds at most 1023
  // characters, so longer texts are cut.
  if (!SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 5000, &copied)) {
    return L"";
  }
  return std::wstring(text, copied);
}

struct TextSearch {
  std::wstring_view text;
  HWND found = nullptr;
};

// Returning FALSE stops the enumeration at the first visible descendant whose text contains the
// search text, so found holds the first match in enumeration order.
BOOL CALLBACK MatchText(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<TextSearch*>(context);
  if (IsWindowVisible(window) && WindowText(window).find(search.text) != std::wstring::npos) {
    search.found = window;
    return FALSE;
  }
  return TRUE;
}

// The process that `parent_id` started, or 0.
DWORD ChildOf(DWORD parent_id) {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  DWORD child = 0;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
    // The first match in snapshot order is taken, so a parent with several children yields
    // whichever is listed first. Entries naming themselves as parent are skipped.
    if (entry.th32ParentProcessID == parent_id && entry.th32ProcessID != parent_id) {
      child = entry.th32ProcessID;
      break;
    }
  }
  CloseHandle(snapshot);
  return child;
}

}  // namespace

SetupProcess::SetupProcess(const std::wstring& command_line) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  std::wstring line = command_line;
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
    throw e2e::E2eError("cannot start " + e2e::WideToUtf8(command_line) + " (error " +
                        std::to_string(GetLastError()) + ")");
  }
  CloseHandle(info.hThread);
  process_ = info.hProcess;
  id_ = info.dwProcessId;
}

SetupProcess SetupProcess::Uninstaller(const std::wstring& path, const std::wstring& arguments) {
  // The path is quoted so that spaces do not split it, and empty arguments add no trailing space.
  SetupProcess original(L"\"" + path + L"\"" + (arguments.empty() ? L"" : L" " + arguments));
  // The copy is looked for while the original runs and a little after: a process that
  // has ended keeps its entry in the list only while a handle holds it, and ours does.
  DWORD copy = 0;
  const bool found = e2e::PollUntil(
      [&] {
        copy = ChildOf(original.id());
        return copy != 0;
      },
      std::chrono::seconds(20));
  if (!found) throw e2e::E2eError("the uninstaller started no copy of itself");
  // The handle is opened before waiting on the original. SYNCHRONIZE lets WaitExit wait on the
  // copy, and PROCESS_TERMINATE lets the destructor end it.
  const HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE, FALSE, copy);
  if (process == nullptr) {
    throw e2e::E2eError("cannot follow the uninstaller's copy (error " + std::to_string(GetLastError()) + ")");
  }
  if (original.WaitExit() != 0) throw e2e::E2eError("the uninstaller did not start its copy");
  return SetupProcess(process, copy);
}

// The moved-from object is left with a null handle, so its destructor neither ends nor closes the
// run.
SetupProcess::SetupProcess(SetupProcess&& other) noexcept
    : process_(std::exchange(other.process_, nullptr)), id_(other.id_), wizard_(other.wizard_) {}

SetupProcess::~SetupProcess() {
  if (process_ == nullptr) return;
  // A zero wait only checks whether the run has ended. A run still going is terminated with code 1
  // and given up to 5 seconds before the handle is closed.
  if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
    TerminateProcess(process_, 1);
    WaitForSingleObject(process_, 5000);
  }
  CloseHandle(process_);
}

HWND SetupProcess::WaitWizard(e2e::Timeout timeout) {
  // IsWindow drops a cached handle whose window has been destroyed, sending the search back to the
  // process's dialogs.
  if (wizard_ != nullptr && IsWindow(wizard_)) return wizard_;
  e2e::WaitFor("the wizard window of process " + std::to_string(id_), [&] {
    wizard_ = FindDialog(id_, [](HWND window) { return !IsMessageBox(window) && GetDlgItem(window, kNext) != nullptr; });
    return wizard_ != nullptr;
  }, timeout);
  return wizard_;
}

HWND SetupProcess::FindText(const std::wstring& text) {
  TextSearch search{text};
  // Searching goes through WaitWizard first, so it may wait for the wizard up to the default
  // timeout.
  EnumChildWindows(WaitWizard(), MatchText, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND SetupProcess::WaitPage(const std::wstring& page, const std::wstring& text, e2e::Timeout timeout) {
  HWND found = nullptr;
  e2e::WaitFor("the page " + e2e::WideToUtf8(page) + " showing \"" + e2e::WideToUtf8(text) + "\"", [&] {
    found = FindText(text);
    return found != nullptr;
  }, timeout);
  return found;
}

HWND SetupProcess::WaitEnabled(int button, e2e::Timeout timeout) {
  const HWND wizard = WaitWizard();
  HWND control = nullptr;
  e2e::WaitFor("the wizard's button " + std::to_string(button) + " enabled", [&] {
    control = GetDlgItem(wizard, button);
    return control != nullptr && IsWindowVisible(control) && IsWindowEnabled(control);
  }, timeout);
  return control;
}

void SetupProcess::Press(int button, e2e::Timeout timeout) {
  const HWND control = WaitEnabled(button, timeout);
  // Posted: a page may answer with a message box, which must not hold us.
  PostMessageW(WaitWizard(), WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

e2e::MessageBoxView SetupProcess::WaitMessageBox(e2e::Timeout timeout) {
  HWND box = nullptr;
  e2e::WaitFor("a message box of process " + std::to_string(id_), [&] {
    box = FindDialog(id_, IsMessageBox);
    return box != nullptr;
  }, timeout);
  return e2e::MessageBoxView(box);
}

DWORD SetupProcess::WaitExit(e2e::Timeout timeout) {
  if (WaitForSingleObject(process_, static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0) {
    throw e2e::E2eError("process " + std::to_string(id_) + " did not end in time");
  }
  DWORD code = 0;
  GetExitCodeProcess(process_, &code);
  return code;
}

void PressButton(const e2e::MessageBoxView& box, int id) {
  const HWND button = GetDlgItem(box.handle(), id);
  if (button == nullptr || !IsWindowVisible(button)) {
    throw e2e::E2eError("the message box has no button " + std::to_string(id));
  }
  PostMessageW(box.handle(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

bool IsChecked(HWND box) {
  DWORD_PTR state = 0;
  // A failed or timed-out send leaves state at 0, so an unresponsive check box reads as unchecked.
  SendMessageTimeoutW(box, BM_GETCHECK, 0, 0, SMTO_NORMAL, 5000, &state);
  return state == BST_CHECKED;
}

void Click(HWND button) {
  DWORD_PTR result = 0;
  // BM_CLICK is sent rather than posted, so the call returns once the button has handled the
  // click, or throws after 5 seconds.
  if (!SendMessageTimeoutW(button, BM_CLICK, 0, 0, SMTO_NORMAL, 5000, &result)) {
    throw e2e::E2eError("the button does not answer a click");
  }
}

}  // namespace installer_test
