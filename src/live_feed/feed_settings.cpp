/*
 * Reads section "LiveFeed" into FeedSettings. Each value that is missing, empty or unusable leaves
 * the default from the struct in place.
 */
#include "live_feed/feed_settings.h"

#include "settings/settings_store.h"

namespace live_feed {
namespace {

constexpr char kSection[] = "LiveFeed";
constexpr const char* kPortKeys[kFeedProtocols] = {"AdifPort", "WsjtxPort", "N1mmPort"};

}  // namespace

FeedSettings LoadFeedSettings(const TKrxIni& store) {
  FeedSettings settings;
  // Only exactly 1 switches the feed on; any other number leaves it off.
  settings.enabled = store.ReadInteger(kSection, "Enabled", 0) == 1;
  const std::string address = store.ReadString(kSection, "Address", "");
  if (!address.empty()) settings.address = address;
  for (std::size_t i = 0; i < kFeedProtocols; ++i) {
    const std::string text = store.ReadString(kSection, kPortKeys[i], "");
    // Allowing at most five digits keeps stol in range; "70000" passes this check but fails the
    // next one, so the default port stays.
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) continue;
    const long port = std::stol(text);
    if (port <= 65535) settings.ports[i] = static_cast<std::uint16_t>(port);
  }
  settings.multicast_group = store.ReadString(kSection, "Multicast", "");
  return settings;
}

}  // namespace live_feed
