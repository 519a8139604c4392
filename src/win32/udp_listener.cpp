/*
 * Receives IPv4 UDP datagrams for the services layer through a non-blocking Winsock socket. Open
 * closes any earlier socket, binds to the given address and port, optionally joins a multicast
 * group, and records the port actually bound. Take then drains up to a limit of waiting datagrams
 * on each call without blocking, counting oversized ones in dropped_. Close may be called
 * repeatedly, and the destructor pairs WSAStartup with WSACleanup only when startup succeeded.
 */
#include "win32/udp_listener.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <string>
#include <vector>

namespace win32 {
namespace {

// Requested socket receive buffer: 8 * 1024 * 1024 bytes, that is 8 MiB.
constexpr int kReceiveBuffer = 8 * 1024 * 1024;

std::string SocketErrorText(const char* what) {
  return std::string(what) + " (Winsock " + std::to_string(WSAGetLastError()) + ")";
}

class UdpListener : public services::DatagramListener {
 public:
  // Each listener holds its own Winsock startup; started_ gates both Open and the matching
  // WSACleanup.
  UdpListener() { started_ = WSAStartup(MAKEWORD(2, 2), &wsa_) == 0; }
  ~UdpListener() override {
    Close();
    if (started_) WSACleanup();
  }

  bool Open(const services::ListenAddress& where, std::string& error) override {
    // Reopening closes the earlier socket first and resets the port to 0.
    Close();
    if (!started_) {
      error = "Winsock did not start";
      return false;
    }
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(where.port);
    if (inet_pton(AF_INET, where.address.c_str(), &local.sin_addr) != 1) {
      error = "not an IPv4 address: " + where.address;
      return false;
    }
    socket_ = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (socket_ == INVALID_SOCKET) return Fail(error, "socket");
    u_long non_blocking = 1;
    ioctlsocket(socket_, FIONBIO, &non_blocking);
    setsockopt(socket_, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&kReceiveBuffer),
               sizeof kReceiveBuffer);
    if (!where.multicast_group.empty()) {
      // Others on the machine listen to the same group and port.
      BOOL reuse = TRUE;
      setsockopt(socket_, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&reuse), sizeof reuse);
    }
    if (bind(socket_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) return Fail(error, "bind");
    if (!where.multicast_group.empty() && !JoinGroup(where, error)) return false;
    sockaddr_in bound{};
    int length = sizeof bound;
    // With port 0 asked for, the system picks a free port and getsockname reports it; if that call
    // fails, port_ stays 0.
    if (getsockname(socket_, reinterpret_cast<sockaddr*>(&bound), &length) == 0) port_ = ntohs(bound.sin_port);
    return true;
  }

  std::uint16_t Port() const override { return port_; }

  std::vector<services::Datagram> Take(std::size_t limit) override {
    std::vector<services::Datagram> taken;
    if (socket_ == INVALID_SOCKET) return taken;
    // One byte more than the largest datagram kept, so that a longer one shows itself.
    buffer_.resize(kMaxDatagram + 1);
    // Stops at the limit, or when recvfrom fails with anything but WSAEMSGSIZE, such as the
    // would-block error once the socket's queue is empty.
    while (taken.size() < limit) {
      sockaddr_in from{};
      int from_length = sizeof from;
      const int got = recvfrom(socket_, buffer_.data(), static_cast<int>(buffer_.size()), 0,
                               reinterpret_cast<sockaddr*>(&from), &from_length);
      if (got == SOCKET_ERROR) {
        // WSAEMSGSIZE: longer than the buffer; anything else: nothing more to read now.
        if (WSAGetLastError() == WSAEMSGSIZE) {
          ++dropped_;
          continue;
        }
        break;
      }
      // A datagram of exactly kMaxDatagram bytes is kept; one of kMaxDatagram + 1 bytes fills the
      // spare byte and is counted as dropped.
      if (static_cast<std::size_t>(got) > kMaxDatagram) {
        ++dropped_;
        continue;
      }
      char address[INET_ADDRSTRLEN] = "";
      inet_ntop(AF_INET, &from.sin_addr, address, sizeof address);
      taken.push_back({std::string(buffer_.data(), static_cast<std::size_t>(got)),
                       std::string(address) + ":" + std::to_string(ntohs(from.sin_port))});
    }
    return taken;
  }

  std::size_t Dropped() const override { return dropped_; }

  void Close() override {
    if (socket_ != INVALID_SOCKET) closesocket(socket_);
    socket_ = INVALID_SOCKET;
    port_ = 0;
  }

 private:
  // Sets error to the step's name plus the Winsock code and closes the socket, so a failed Open
  // leaves the listener closed with port 0.
  bool Fail(std::string& error, const char* what) {
    error = SocketErrorText(what);
    Close();
    return false;
  }

  bool JoinGroup(const services::ListenAddress& where, std::string& error) {
    ip_mreq request{};
    if (inet_pton(AF_INET, where.multicast_group.c_str(), &request.imr_multiaddr) != 1) {
      error = "not an IPv4 multicast group: " + where.multicast_group;
      Close();
      return false;
    }
    // INADDR_ANY lets the system choose the interface on which the group is joined.
    request.imr_interface.s_addr = htonl(INADDR_ANY);
    if (setsockopt(socket_, IPPROTO_IP, IP_ADD_MEMBERSHIP, reinterpret_cast<const char*>(&request),
                   sizeof request) != 0) {
      return Fail(error, "joining the multicast group");
    }
    return true;
  }

  WSADATA wsa_{};
  bool started_ = false;
  SOCKET socket_ = INVALID_SOCKET;
  std::uint16_t port_ = 0;
  std::size_t dropped_ = 0;
  std::vector<char> buffer_;
};

}  // namespace

// The only way to create a listener; the class itself is private to this file.
std::unique_ptr<services::DatagramListener> MakeUdpListener() { return std::make_unique<UdpListener>(); }

}  // namespace win32
