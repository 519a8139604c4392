// A loopback network in memory for tests: listeners bind ports on it, and the test sends
// datagrams to a port by hand. What a real socket would drop (a datagram too long, a
// port nobody listens on) is dropped here too.
#pragma once

#include "ui/not_in_core.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/datagram_listener.h"

namespace headless {

class FakeDatagramNetwork {
 public:
  // Delivers `bytes` to the listener bound to `port`; false when none is.
  bool Send(std::uint16_t port, std::string bytes, std::string sender = "127.0.0.1:50000");
  std::unique_ptr<services::DatagramListener> MakeListener();
  // The ports that listeners hold now.
  std::vector<std::uint16_t> BoundPorts() const;

 private:
  friend class FakeDatagramListener;
  struct Port {
    std::deque<services::Datagram> waiting;
    std::size_t dropped = 0;
  };
  std::map<std::uint16_t, Port> ports_;
  std::uint16_t next_free_port_ = 49152;
};

}  // namespace headless
