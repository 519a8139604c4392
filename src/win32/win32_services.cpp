/*
 * Fills one services::Services with the Windows makers for HTTP downloads, automation objects and
 * the UDP datagram listener.
 */
#include "win32/win32_services.h"

#include "win32/com_automation.h"
#include "win32/udp_listener.h"
#include "win32/wininet_http_down.h"

namespace win32 {

services::Services MakeWin32Services() {
  services::Services made;
  made.http_down = MakeWinInetHttpDown;
  made.automation = CreateAutomationObject;
  made.datagram_listener = MakeUdpListener;
  return made;
}

}  // namespace win32
