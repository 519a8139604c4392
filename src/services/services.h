// The outside services the forms use, made once at start-up by the Windows layer (or by a
// test, with fakes) and handed to the main window, which hands each on to the form that
// needs it. A factory left empty stands for a service this machine does not have.
#pragma once

#include "services/automation.h"
#include "services/datagram_listener.h"
#include "services/http_down.h"

namespace services {

struct Services {
  update::HttpDownFactory http_down;            // the about dialog's version check
  spreadsheet::AutomationFactory automation;    // the spreadsheet export
  DatagramListenerFactory datagram_listener;    // the live QSO feed
};

}  // namespace services
