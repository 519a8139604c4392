#include "win32/startup_environment.h"

#include <windows.h>
#include <shellapi.h>

#include <optional>

#include "app/second_start.h"
#include "win32/this_program.h"
#include "win32/wide_text.h"

namespace win32 {

std::string Win32StartupEnvironment::ProgramPath() const {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      return Narrow(path);
    }
    path.resize(path.size() * 2);
  }
}

std::vector<std::string> Win32StartupEnvironment::Arguments() const {
  if (arguments_) return *arguments_;
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> result;
  for (int n = 1; arguments && n < count; ++n) {
    std::optional<std::string> argument = NarrowExactly(arguments[n]);
    if (!argument) {
      // Opened under a look-alike name, it would be another list, and saving it would
      // write over that one: the program starts as without arguments instead.
      TellUnusableFileName(arguments[n], UnusableNameUse::kNotOpened);
      result.clear();
      break;
    }
    result.push_back(std::move(*argument));
  }
  LocalFree(arguments);
  arguments_ = result;
  return result;
}

bool Win32StartupEnvironment::AcquireInstanceLock(const std::string& name) {
  // The handle stays open for the life of the process; Windows releases it at the end.
  HANDLE mutex = CreateMutexW(nullptr, FALSE, Wide(name).c_str());
  if (mutex == nullptr) return true;
  // An abandoned mutex or a failed wait also count as ours.
  return WaitForSingleObject(mutex, 0) != WAIT_TIMEOUT;
}

app::LibraryAtStart Win32StartupEnvironment::FindLibrary() { return app::FindLibraryThroughBinding(); }

void Win32StartupEnvironment::WakeRunningInstance(const std::string& list_file) {
  // The running instance takes its lock before its window exists: give it a moment.
  HWND running = nullptr;
  for (int attempt = 0; attempt < 50 && running == nullptr; ++attempt) {
    running = FindWindowOfThisProgram(L"TStation");
    if (running == nullptr) Sleep(100);
  }
  if (running == nullptr) return;
  // The running instance may take the foreground that this start was given.
  DWORD process_id = 0;
  GetWindowThreadProcessId(running, &process_id);
  AllowSetForegroundWindow(process_id);
  // A window of ours to name as the sender, which the receiver checks.
  HWND sender = CreateWindowExW(0, L"STATIC", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  const std::string note = app::SecondStartNote(list_file);
  COPYDATASTRUCT block{};
  block.dwData = app::kSecondStartCode;
  block.cbData = static_cast<DWORD>(note.size());
  block.lpData = const_cast<char*>(note.data());
  DWORD_PTR answer = 0;
  SendMessageTimeoutW(running, WM_COPYDATA, reinterpret_cast<WPARAM>(sender),
                      reinterpret_cast<LPARAM>(&block), SMTO_NORMAL | SMTO_ABORTIFHUNG, 10000,
                      &answer);
  if (sender != nullptr) DestroyWindow(sender);
}

}  // namespace win32
