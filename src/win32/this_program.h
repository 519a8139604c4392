// Other runs of this same program file: telling their windows apart from other
// programs' windows by the process's image path.
#pragma once

#include "ui/not_in_core.h"

#include <windows.h>

namespace win32 {

// True when `window` belongs to another process started from this program's file.
bool IsWindowOfThisProgram(HWND window);

// The first top-level window of class `class_name` that belongs to another run of this
// program file; null when there is none.
HWND FindWindowOfThisProgram(const wchar_t* class_name);

}  // namespace win32
