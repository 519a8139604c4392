// What the installer tests work with: the installers the build made, and the places an
// installation touches in a clean prefix.
#pragma once

#include <string>

namespace installer_test {

// This build's installer, and the newer build's (which always runs silently).
std::wstring Installer();
std::wstring NextInstaller();

// The logging program's folder, where the installer goes by default once the logging
// program's settings file is there.
inline constexpr wchar_t kLoggerFolder[] = L"C:\\Korvax";

// Runs `command_line` and waits for its end; the exit code, or -1 when it did not start
// or did not end within `seconds`.
int RunAndWait(const std::wstring& command_line, int seconds = 60);

// Whether a file or folder exists.
bool Exists(const std::wstring& path);
// A whole file's bytes ("" when it cannot be read).
std::string ReadBytes(const std::wstring& path);
void WriteBytes(const std::wstring& path, const std::string& bytes);

}  // namespace installer_test
