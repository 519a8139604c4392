/*
 * Helpers for the installer tests: the build's two installer paths converted to Windows paths, a
 * process run with a time limit, and whole-file reads and writes in binary mode, so that CR LF
 * pairs and NUL bytes pass through unchanged.
 */
#include "installer_paths.h"

#include <windows.h>

#include <fstream>
#include <iterator>

#include "driver/build_paths.h"

namespace installer_test {

std::wstring Installer() { return e2e::UnixToWindowsPath(SORVANO_INSTALLER); }
std::wstring NextInstaller() { return e2e::UnixToWindowsPath(SORVANO_NEXT_INSTALLER); }

int RunAndWait(const std::wstring& command_line, int seconds) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  // CreateProcessW may write into its command-line buffer, so it gets a modifiable copy.
  std::wstring line = command_line;
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
    return -1;
  }
  CloseHandle(info.hThread);
  DWORD code = static_cast<DWORD>(-1);
  if (WaitForSingleObject(info.hProcess, static_cast<DWORD>(seconds) * 1000) == WAIT_OBJECT_0) {
    GetExitCodeProcess(info.hProcess, &code);
  } else {
    // A run past the limit is ended, and code keeps its initial all-ones value, which becomes -1
    // as an int.
    TerminateProcess(info.hProcess, 1);
  }
  CloseHandle(info.hProcess);
  return static_cast<int>(code);
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string ReadBytes(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::wstring& path, const std::string& bytes) {
  std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace installer_test
