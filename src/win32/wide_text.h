// Shift-JIS program text to and from the UTF-16 that the W functions take. Everything
// shown, typed or named goes through here, so Japanese shows on any Windows.
#pragma once

#include "ui/not_in_core.h"

#include <optional>
#include <string>
#include <string_view>

namespace win32 {

std::wstring Wide(std::string_view cp932_text);
std::string Narrow(std::wstring_view wide_text);

// The Shift-JIS form of a file name, or nothing when Shift-JIS cannot hold it exactly.
// Narrow would put a look-alike in place of such a character ("café" becomes "cafe"),
// and that names another file.
std::optional<std::string> NarrowExactly(std::wstring_view wide_name);

// Where a name that NarrowExactly refused came from, for the operator's message.
enum class UnusableNameUse {
  kChooseAnother,        // a file dialog, which comes back
  kChooseAnotherFolder,  // the folder dialog, which comes back
  kNotOpened,            // the command line: the program starts without it
};
// Tells the operator that the name holds a character this program cannot use.
void TellUnusableFileName(std::wstring_view wide_name, UnusableNameUse use);

}  // namespace win32
