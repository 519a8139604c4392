/*
 * Passes WM_COPYDATA messages between top-level windows for the second-start handshake.
 * FindTopWindow locates a window by class, and Send delivers a code and a byte block and returns
 * the receiver's answer. CopyDataOf unpacks a received message into ui::CopyData and marks whether
 * a second-start note came from this same program file.
 */
#include "win32/copy_data_channel.h"

#include <string>

#include "app/second_start.h"
#include "ui/application.h"
#include "win32/this_program.h"
#include "win32/win32_backend.h"

namespace win32 {

std::uintptr_t Win32CopyDataChannel::FindTopWindow(std::string_view class_name) {
  const std::string name(class_name);
  // Only children of the desktop, the top-level windows, are searched. The first match by class is
  // returned, and 0 when there is none.
  return reinterpret_cast<std::uintptr_t>(FindWindowExA(GetDesktopWindow(), nullptr, name.c_str(), nullptr));
}

std::intptr_t Win32CopyDataChannel::Send(std::uintptr_t to, std::uintptr_t from, std::uint32_t code,
                                         const void* data, std::size_t size) {
  HWND target = reinterpret_cast<HWND>(to);
  // A handle that has gone stale since FindTopWindow returns 0 without sending anything.
  if (target == nullptr || !IsWindow(target)) return 0;
  COPYDATASTRUCT block{};
  block.dwData = code;
  block.cbData = data != nullptr ? static_cast<DWORD>(size) : 0;
  block.lpData = const_cast<void*>(data);
  DWORD_PTR answer = 0;
  // SMTO_ABORTIFHUNG and the timeout keep a hung receiver from blocking this run. A timeout or any
  // failure reads as answer 0.
  if (!SendMessageTimeoutA(target, WM_COPYDATA, static_cast<WPARAM>(from),
                           reinterpret_cast<LPARAM>(&block), SMTO_NORMAL | SMTO_ABORTIFHUNG,
                           kAnswerTimeoutMs, &answer)) {
    return 0;
  }
  return static_cast<std::intptr_t>(answer);
}

void Win32CopyDataChannel::BringToFront(std::uintptr_t window) {
  SetForegroundWindow(reinterpret_cast<HWND>(window));
}

std::uintptr_t Win32CopyDataChannel::HandleOf(ui::WidgetId form) {
  return static_cast<std::uintptr_t>(ui::Application().backend().NativeHandle(form));
}

ui::CopyData CopyDataOf(WPARAM sender, LPARAM lparam) {
  ui::CopyData block;
  const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
  if (data == nullptr) return block;
  block.code = data->dwData;
  block.data = data->lpData;
  // A null lpData is given size 0, whatever cbData claims.
  block.size = data->lpData != nullptr ? data->cbData : 0;
  // Only a note from another run of this program file may open a list here.
  if (block.code == app::kSecondStartCode) {
    // sender is the sending window's handle, which Send passes as `from` in the WPARAM.
    block.from_this_program = IsWindowOfThisProgram(reinterpret_cast<HWND>(sender));
  }
  return block;
}

}  // namespace win32
