// A run of the installer or the uninstaller, driven as an operator drives it: its wizard
// window (the pages, the Next/Cancel/Back buttons), its message boxes, its exit code.
#pragma once

#include <windows.h>

#include <string>

#include "driver/message_box.h"
#include "driver/poll.h"

namespace installer_test {

// The wizard's buttons.
inline constexpr int kNext = 1;
inline constexpr int kCancel = 2;
inline constexpr int kBack = 3;

class SetupProcess {
 public:
  // Starts `command_line` (an installer); throws when it cannot.
  explicit SetupProcess(const std::wstring& command_line);
  // Runs the uninstaller at `path` with `arguments`. It copies itself to the temporary
  // folder, starts the copy and ends at once: the object follows the copy.
  static SetupProcess Uninstaller(const std::wstring& path, const std::wstring& arguments = L"");
  SetupProcess(SetupProcess&& other) noexcept;
  SetupProcess& operator=(SetupProcess&&) = delete;
  // A run still going is ended.
  ~SetupProcess();

  DWORD id() const { return id_; }

  // The wizard window (a top-level dialog of the run with the Next button).
  HWND WaitWizard(e2e::Timeout timeout = e2e::kDefaultTimeout);
  // Waits until a visible control of the wizard shows a text that contains `text`
  // (UTF-16); throws naming `page` otherwise. Returns that control.
  HWND WaitPage(const std::wstring& page, const std::wstring& text, e2e::Timeout timeout = e2e::kDefaultTimeout);
  // A visible control of the wizard whose text contains `text`, or nullptr.
  HWND FindText(const std::wstring& text);
  // One of the wizard's buttons, once it is visible and enabled.
  HWND WaitEnabled(int button, e2e::Timeout timeout = e2e::kDefaultTimeout);
  // Presses one of the wizard's buttons once it is enabled.
  void Press(int button, e2e::Timeout timeout = e2e::kDefaultTimeout);
  // A visible message box of the run (not the wizard).
  e2e::MessageBoxView WaitMessageBox(e2e::Timeout timeout = e2e::kDefaultTimeout);

  // The exit code; throws when the run does not end in time.
  DWORD WaitExit(e2e::Timeout timeout = e2e::kDefaultTimeout);

 private:
  SetupProcess(HANDLE process, DWORD id) : process_(process), id_(id) {}

  HANDLE process_ = nullptr;
  DWORD id_ = 0;
  HWND wizard_ = nullptr;
};

// Presses a message box's button by its id, whichever it is (Retry included).
void PressButton(const e2e::MessageBoxView& box, int id);

// The checked state of a check box of another process, and a click on it.
bool IsChecked(HWND box);
void Click(HWND button);

}  // namespace installer_test
