// Where the live feed listens: section "LiveFeed" of the program's settings file. Off
// until the operator switches it on; the loggers' own default ports, on this machine only.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class TKrxIni;

namespace live_feed {

enum class FeedProtocol { kAdif = 0, kWsjtx = 1, kN1mm = 2 };
inline constexpr std::size_t kFeedProtocols = 3;

struct FeedSettings {
  bool enabled = false;                 // "Enabled": 1 switches the feed on
  std::string address = "127.0.0.1";    // "Address": the local address to bind
  // "AdifPort", "WsjtxPort", "N1mmPort"; 0 leaves that protocol off.
  std::array<std::uint16_t, kFeedProtocols> ports{2333, 2237, 12060};
  std::string multicast_group;          // "Multicast": joined on every port when set
};

// A port outside 0..65535 or no number keeps its default.
FeedSettings LoadFeedSettings(const TKrxIni& store);

}  // namespace live_feed
