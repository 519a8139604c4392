/*
 * An in-memory datagram network for tests: each bound port is an entry in the network's map,
 * holding a queue of waiting datagrams and a count of dropped ones. A listener binds a port with
 * Open and drains its queue with Take, while the test pushes datagrams with Send. Close erases the
 * entry, so waiting datagrams and the dropped count go with it.
 */
#include "headless/fake_datagrams.h"

#include <utility>

namespace headless {

class FakeDatagramListener : public services::DatagramListener {
 public:
  explicit FakeDatagramListener(FakeDatagramNetwork& network) : network_(network) {}
  ~FakeDatagramListener() override { Close(); }

  bool Open(const services::ListenAddress& where, std::string& error) override {
    // Reopening first releases any port this listener already holds, so one listener never holds
    // two entries.
    Close();
    std::uint16_t port = where.port;
    // Port 0 asks for a free port: the search starts at next_free_port_ (49152 at first) and skips
    // taken ports, e.g. with 49152 and 49153 bound it takes 49154 and leaves the counter at 49155.
    if (port == 0) {
      while (network_.ports_.count(network_.next_free_port_)) ++network_.next_free_port_;
      port = network_.next_free_port_++;
    }
    if (network_.ports_.count(port)) {
      error = "port " + std::to_string(port) + " in use";
      return false;
    }
    // Creates the port's empty entry; its presence is what makes Send deliver to this port.
    network_.ports_[port];
    port_ = port;
    return true;
  }
  std::uint16_t Port() const override { return port_; }

  std::vector<services::Datagram> Take(std::size_t limit) override {
    std::vector<services::Datagram> taken;
    auto found = network_.ports_.find(port_);
    // An unopened or closed listener has nothing to take and returns an empty vector.
    if (port_ == 0 || found == network_.ports_.end()) return taken;
    auto& waiting = found->second.waiting;
    while (!waiting.empty() && taken.size() < limit) {
      taken.push_back(std::move(waiting.front()));
      waiting.pop_front();
    }
    return taken;
  }
  std::size_t Dropped() const override {
    auto found = network_.ports_.find(port_);
    return found == network_.ports_.end() ? 0 : found->second.dropped;
  }
  void Close() override {
    if (port_ != 0) network_.ports_.erase(port_);
    port_ = 0;
  }

 private:
  FakeDatagramNetwork& network_;
  std::uint16_t port_ = 0;
};

// Returns true for an oversized datagram even though it is dropped: only its listener sees that,
// through Dropped.
bool FakeDatagramNetwork::Send(std::uint16_t port, std::string bytes, std::string sender) {
  auto found = ports_.find(port);
  if (found == ports_.end()) return false;
  if (bytes.size() > services::DatagramListener::kMaxDatagram) {
    ++found->second.dropped;
    return true;
  }
  found->second.waiting.push_back({std::move(bytes), std::move(sender)});
  return true;
}

std::unique_ptr<services::DatagramListener> FakeDatagramNetwork::MakeListener() {
  return std::make_unique<FakeDatagramListener>(*this);
}

// Ascending order, since the ports are the keys of a std::map.
std::vector<std::uint16_t> FakeDatagramNetwork::BoundPorts() const {
  std::vector<std::uint16_t> ports;
  for (const auto& [port, queue] : ports_) ports.push_back(port);
  return ports;
}

}  // namespace headless
