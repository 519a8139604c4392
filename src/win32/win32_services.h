// The outside services of a Windows machine: WinInet for HTTP, COM for the spreadsheet
// program, Winsock for the live QSO feed.
#pragma once

#include "ui/not_in_core.h"

#include "services/services.h"

namespace win32 {

services::Services MakeWin32Services();

}  // namespace win32
