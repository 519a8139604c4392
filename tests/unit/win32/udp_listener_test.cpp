// The UDP listener on a real Winsock socket on the loopback address: what a sender sends
// arrives whole and in order, Take never waits, and a port given back can be bound again.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <ws2tcpip.h>

#include <string>

#include "win32/udp_listener.h"

namespace {

class Sender {
 public:
  Sender() {
    WSAStartup(MAKEWORD(2, 2), &wsa_);
    socket_ = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  }
  ~Sender() {
    closesocket(socket_);
    WSACleanup();
  }
  void SendTo(std::uint16_t port, const std::string& bytes) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    ASSERT_EQ(sendto(socket_, bytes.data(), static_cast<int>(bytes.size()), 0,
                     reinterpret_cast<sockaddr*>(&to), sizeof to),
              static_cast<int>(bytes.size()));
  }

 private:
  WSADATA wsa_{};
  SOCKET socket_ = INVALID_SOCKET;
};

// Takes until `count` datagrams have come or a second has passed.
std::vector<services::Datagram> TakeAll(services::DatagramListener& listener, std::size_t count) {
  std::vector<services::Datagram> all;
  for (int tries = 0; all.size() < count && tries < 100; ++tries) {
    for (auto& datagram : listener.Take(count - all.size())) all.push_back(std::move(datagram));
    if (all.size() < count) Sleep(10);
  }
  return all;
}

TEST(UdpListenerTest, DatagramsArriveWholeAndInOrder) {
  auto listener = win32::MakeUdpListener();
  std::string error;
  ASSERT_TRUE(listener->Open({"127.0.0.1", 0, ""}, error)) << error;
  ASSERT_NE(listener->Port(), 0);
  EXPECT_TRUE(listener->Take(10).empty());  // nothing sent: back at once

  Sender sender;
  const std::string big(60000, 'x');
  for (const std::string& bytes : {std::string("<call:5>JA1AA<eor>"), std::string("\0\xad", 2), big}) {
    sender.SendTo(listener->Port(), bytes);
  }
  const auto first = TakeAll(*listener, 1);  // the limit holds the rest back
  const auto rest = TakeAll(*listener, 2);
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(rest.size(), 2u);
  EXPECT_EQ(first[0].bytes, "<call:5>JA1AA<eor>");
  EXPECT_EQ(first[0].sender.rfind("127.0.0.1:", 0), 0u);
  EXPECT_EQ(rest[0].bytes, std::string("\0\xad", 2));
  EXPECT_EQ(rest[1].bytes, big);
  EXPECT_EQ(listener->Dropped(), 0u);
}

TEST(UdpListenerTest, APortInUseOrABadAddressIsRefusedWithTheReason) {
  auto first = win32::MakeUdpListener();
  std::string error;
  ASSERT_TRUE(first->Open({"127.0.0.1", 0, ""}, error)) << error;
  const std::uint16_t port = first->Port();

  auto second = win32::MakeUdpListener();
  EXPECT_FALSE(second->Open({"127.0.0.1", port, ""}, error));
  EXPECT_NE(error.find("bind"), std::string::npos) << error;
  EXPECT_FALSE(second->Open({"localhost!", 2333, ""}, error));
  EXPECT_NE(error.find("localhost!"), std::string::npos) << error;

  first->Close();
  EXPECT_TRUE(second->Open({"127.0.0.1", port, ""}, error)) << error;
  EXPECT_EQ(second->Port(), port);
}

}  // namespace
