// The live feed's receiving end: a listener for each protocol the settings name, drained
// by the window's timer. It never waits. Every datagram is decoded by its port's protocol;
// what is not fit to read is counted and dropped, and each QSO that arrives gets the next
// place in the feed (1 for the first since the start), which names it in the list.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "live_feed/feed_qsos.h"
#include "live_feed/feed_settings.h"
#include "services/datagram_listener.h"

namespace live_feed {

struct FeedQso {
  qso_log::LogQso qso;  // qso.number: its place in the feed
  qso_log::LogEncoding encoding = qso_log::LogEncoding::kUtf8;
};

struct FeedCounts {
  std::size_t datagrams = 0;  // read, of every kind
  std::size_t qsos = 0;       // QSOs handed on
  std::size_t dropped = 0;    // malformed, or too long for any protocol
};

class FeedReceiver {
 public:
  explicit FeedReceiver(services::DatagramListenerFactory make_listener);

  // Opens a listener for each protocol whose port is not 0. Returns why the others could
  // not open (Shift-JIS, one line each); the ones that opened listen all the same.
  std::vector<std::string> Open(const FeedSettings& settings);
  bool Listening() const;
  // The QSOs that arrived since the last call, in the order they came, at most
  // `datagram_limit` datagrams from each listener (the rest wait for the next call).
  std::vector<FeedQso> Take(std::size_t datagram_limit);
  FeedCounts Counts() const;

 private:
  services::DatagramListenerFactory make_listener_;
  std::array<std::unique_ptr<services::DatagramListener>, kFeedProtocols> listeners_;
  FeedCounts counts_;
  std::int64_t next_place_ = 1;
};

}  // namespace live_feed
