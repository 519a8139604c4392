// DatagramListener over a non-blocking Winsock UDP socket: Take reads what the socket
// holds and returns at once. The receive buffer is made large, so that a burst between
// two timer ticks waits in the socket rather than being lost.
#pragma once

#include "ui/not_in_core.h"

#include <memory>

#include "services/datagram_listener.h"

namespace win32 {

std::unique_ptr<services::DatagramListener> MakeUdpListener();

}  // namespace win32
