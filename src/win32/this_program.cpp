/*
 * Finds windows of other running processes started from the same executable file as this one.
 * FindWindowOfThisProgram walks the top-level windows with EnumWindows; CheckWindow filters each
 * by class name and then asks IsWindowOfThisProgram, which opens the window's process and compares
 * its image path with ours, ignoring case.
 */
#include "win32/this_program.h"

#include <string>

namespace win32 {
namespace {

std::wstring ImagePathOf(HANDLE process) {
  std::wstring path(MAX_PATH, L'\0');
  // Up to six tries, doubling the buffer from MAX_PATH each time it is too short; any other
  // failure gives an empty path.
  for (int attempt = 0; attempt < 6; ++attempt) {
    DWORD length = static_cast<DWORD>(path.size());
    if (QueryFullProcessImageNameW(process, 0, path.data(), &length)) {
      path.resize(length);
      return path;
    }
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) break;
    path.resize(path.size() * 2);
  }
  return {};
}

bool SamePath(const std::wstring& a, const std::wstring& b) {
  // An empty path never matches, so two processes whose paths could not be read are not taken for
  // the same program.
  return !a.empty() &&
         CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

struct Search {
  const wchar_t* class_name;
  HWND found;
};

BOOL CALLBACK CheckWindow(HWND window, LPARAM search_address) {
  auto* search = reinterpret_cast<Search*>(search_address);
  wchar_t class_name[64] = {};
  GetClassNameW(window, class_name, static_cast<int>(std::size(class_name)));
  if (lstrcmpW(class_name, search->class_name) != 0 || !IsWindowOfThisProgram(window)) return TRUE;
  search->found = window;
  // Returning FALSE stops EnumWindows at the first match, so found holds the first window in
  // enumeration order.
  return FALSE;
}

}  // namespace

bool IsWindowOfThisProgram(HWND window) {
  DWORD process_id = 0;
  // Windows of this very process are excluded: only another run of the same file counts.
  if (window == nullptr || !GetWindowThreadProcessId(window, &process_id) ||
      process_id == GetCurrentProcessId()) {
    return false;
  }
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id);
  if (process == nullptr) return false;
  const std::wstring other = ImagePathOf(process);
  CloseHandle(process);
  return SamePath(other, ImagePathOf(GetCurrentProcess()));
}

HWND FindWindowOfThisProgram(const wchar_t* class_name) {
  Search search{class_name, nullptr};
  EnumWindows(CheckWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace win32
