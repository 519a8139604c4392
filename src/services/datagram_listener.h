// Datagrams that other programs on this machine send us: the loggers that broadcast each
// QSO they log. The listener never waits: the window takes what has arrived from a timer,
// so a burst of datagrams can never hold the window. The Windows layer implements it over
// a UDP socket; tests use a fake they feed by hand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace services {

struct Datagram {
  std::string bytes;
  std::string sender;  // "address:port", for the status bar and the log
};

struct ListenAddress {
  std::string address = "127.0.0.1";  // the local address to bind
  std::uint16_t port = 0;             // 0: any free port (tests)
  std::string multicast_group;        // joined when not empty
};

class DatagramListener {
 public:
  virtual ~DatagramListener() = default;
  // Binds to `where`; false with the reason in `error` (Shift-JIS) when it cannot.
  virtual bool Open(const ListenAddress& where, std::string& error) = 0;
  // The port bound, once open (the one chosen when port 0 was asked for).
  virtual std::uint16_t Port() const = 0;
  // What has arrived since the last call, oldest first, at most `limit` datagrams; never
  // waits. A datagram longer than `kMaxDatagram` is dropped and counted.
  virtual std::vector<Datagram> Take(std::size_t limit) = 0;
  // Datagrams dropped since opening because they were too long.
  virtual std::size_t Dropped() const = 0;
  virtual void Close() = 0;

  static constexpr std::size_t kMaxDatagram = 64 * 1024;
};

using DatagramListenerFactory = std::function<std::unique_ptr<DatagramListener>()>;

}  // namespace services
