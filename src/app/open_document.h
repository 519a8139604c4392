// Opening a file or URL through the shell. A failure is told to the operator: a web page
// that does not open as a failed connection, a local file with its name and folder.
#pragma once

#include "ui/not_in_core.h"

#include <string>
#include <string_view>

namespace app {

// Opens `target` (a URL, or a Shift-JIS file path) through the shell. True when the
// shell opened it; false after the failure has been shown.
bool OpenDocument(std::string_view target);

// True for "<scheme>://...", which the shell hands to the browser; false for a file path.
bool IsWebAddress(std::string_view target);

// The message for a local file that the shell could not open: whether it is there at
// all, then its name and its folder on lines of their own.
std::string CannotOpenFileText(std::string_view path);

}  // namespace app
