// Korvax50.dll loaded at run time: from the program's folder first, then where Windows
// would look for it by name. A library that is there but cannot be loaded, or lacks one
// of the ten functions, is unusable; none of its functions is kept.
#include <windows.h>

#include <string>

#include "logging_library/korvax_binding.h"

namespace logging_library {
namespace {

constexpr wchar_t kLibraryName[] = L"Korvax50.dll";

std::wstring ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const size_t separator = path.find_last_of(L"\\/");
  return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator + 1);
}

// No "cannot find" or "bad image" box from the system: the program tells the operator
// itself.
HMODULE LoadQuietly(const std::wstring& name, DWORD& error) {
  const UINT previous_mode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  HMODULE module = LoadLibraryW(name.c_str());
  error = module == nullptr ? GetLastError() : 0;
  SetErrorMode(previous_mode);
  return module;
}

template <typename Function>
bool Resolve(HMODULE module, const char* name, Function& slot, std::string& missing) {
  FARPROC address = GetProcAddress(module, name);
  if (address == nullptr) {
    if (missing.empty()) missing = name;
    return false;
  }
  slot = reinterpret_cast<Function>(reinterpret_cast<void*>(address));
  return true;
}

}  // namespace

KorvaxLoadResult LoadKorvaxLibrary() {
  KorvaxLoadResult result;
  DWORD error = 0;
  HMODULE module = nullptr;
  const std::wstring beside_program = ProgramFolder() + kLibraryName;
  if (GetFileAttributesW(beside_program.c_str()) != INVALID_FILE_ATTRIBUTES) {
    module = LoadQuietly(beside_program, error);
  } else {
    module = LoadQuietly(kLibraryName, error);
    if (module == nullptr && (error == ERROR_MOD_NOT_FOUND || error == ERROR_FILE_NOT_FOUND ||
                              error == ERROR_PATH_NOT_FOUND)) {
      return result;  // absent
    }
  }
  if (module == nullptr) {
    result.state = KorvaxState::kUnusable;
    result.error_code = error;
    return result;
  }

  KorvaxFunctions& f = result.functions;
  std::string missing;
  Resolve(module, "GetKrdllVersion", f.GetKrdllVersion, missing);
  Resolve(module, "SetDbsShare", f.SetDbsShare, missing);
  Resolve(module, "KorvaxOpen", f.KorvaxOpen, missing);
  Resolve(module, "KRX_read", f.KRX_read, missing);
  Resolve(module, "KorvaxClose", f.KorvaxClose, missing);
  Resolve(module, "DateComp", f.DateComp, missing);
  Resolve(module, "FreqPCheck", f.FreqPCheck, missing);
  Resolve(module, "isPortable", f.isPortable, missing);
  Resolve(module, "ChosonCheck", f.ChosonCheck, missing);
  Resolve(module, "StrToLong", f.StrToLong, missing);
  if (!missing.empty()) {
    FreeLibrary(module);
    result.state = KorvaxState::kUnusable;
    result.functions = {};
    result.missing_function = missing;
    return result;
  }
  // The library stays loaded for the life of the process.
  result.state = KorvaxState::kBound;
  return result;
}

}  // namespace logging_library
