/*
 * Builds the service factories as lambdas that capture this, so each call reads http_down_factory,
 * the backend's spreadsheet and the datagram network as they are at that moment, not when
 * Services() ran.
 */
#include "headless/headless_services.h"

namespace headless {

services::Services HeadlessServices::Services() {
  services::Services made;
  made.http_down = [this](int slot) -> std::unique_ptr<update::THTTPDown> {
    return http_down_factory ? http_down_factory(slot) : nullptr;
  };
  made.automation = [this](std::string_view prog_id) -> std::unique_ptr<spreadsheet::AutomationObject> {
    // The automation factory hands out an application object only when a spreadsheet is installed
    // and the prog id matches exactly; anything else yields null.
    if (!backend_.spreadsheet || prog_id != "Excel.Application") return nullptr;
    return backend_.spreadsheet->Application();
  };
  made.datagram_listener = [this] { return datagrams.MakeListener(); };
  return made;
}

}  // namespace headless
