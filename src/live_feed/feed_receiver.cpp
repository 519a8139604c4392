/*
 * Keeps one listener per protocol, indexed by the protocol's enum value, and drains each of them
 * on Take. Every datagram is decoded by the decoder for its slot, and each QSO that survives gets
 * a running place number. Counts adds the drops that the listeners report to those counted here.
 */
#include "live_feed/feed_receiver.h"

#include "live_feed/adif_datagram.h"
#include "live_feed/n1mm_decoder.h"
#include "live_feed/wsjtx_decoder.h"

namespace live_feed {
namespace {

// Chooses the decoder from the slot the datagram came in on.
FeedQsos Decode(FeedProtocol protocol, std::string_view bytes) {
  switch (protocol) {
    case FeedProtocol::kAdif:
      return DecodeAdifDatagram(bytes);
    case FeedProtocol::kWsjtx:
      return DecodeWsjtxDatagram(bytes);
    case FeedProtocol::kN1mm:
      return DecodeN1mmDatagram(bytes);
  }
  // Not reached for any of the three enum values; gives a result that is not malformed and holds
  // no QSO.
  return {};
}

}  // namespace

FeedReceiver::FeedReceiver(services::DatagramListenerFactory make_listener)
    : make_listener_(std::move(make_listener)) {}

std::vector<std::string> FeedReceiver::Open(const FeedSettings& settings) {
  std::vector<std::string> errors;
  for (std::size_t i = 0; i < kFeedProtocols; ++i) {
    // The old listener of every slot is released first, so a slot whose port is now 0, or whose
    // listener fails to open, is left closed.
    listeners_[i].reset();
    // A null listener from the factory is skipped without an error message; only a failed Open
    // reports one.
    if (settings.ports[i] == 0 || !make_listener_) continue;
    std::unique_ptr<services::DatagramListener> listener = make_listener_();
    if (listener == nullptr) continue;
    std::string error;
    if (listener->Open({settings.address, settings.ports[i], settings.multicast_group}, error)) {
      listeners_[i] = std::move(listener);
    } else {
      errors.push_back(error);
    }
  }
  return errors;
}

bool FeedReceiver::Listening() const {
  for (const auto& listener : listeners_) {
    if (listener != nullptr) return true;
  }
  return false;
}

std::vector<FeedQso> FeedReceiver::Take(std::size_t datagram_limit) {
  std::vector<FeedQso> arrived;
  for (std::size_t i = 0; i < kFeedProtocols; ++i) {
    if (listeners_[i] == nullptr) continue;
    for (services::Datagram& datagram : listeners_[i]->Take(datagram_limit)) {
      ++counts_.datagrams;
      // The array index is cast back to the protocol, so the order of listeners_ has to match the
      // values of FeedProtocol.
      FeedQsos decoded = Decode(static_cast<FeedProtocol>(i), datagram.bytes);
      if (decoded.malformed) {
        ++counts_.dropped;
        continue;
      }
      for (qso_log::LogQso& qso : decoded.qsos) {
        // Place numbers continue across calls and protocols and are never reused; the decoder's
        // own number is overwritten.
        qso.number = next_place_++;
        arrived.push_back({std::move(qso), decoded.encoding});
        ++counts_.qsos;
      }
    }
  }
  return arrived;
}

FeedCounts FeedReceiver::Counts() const {
  FeedCounts counts = counts_;
  for (const auto& listener : listeners_) {
    // Datagrams that the listeners themselves dropped are added here and never enter counts_.
    if (listener != nullptr) counts.dropped += listener->Dropped();
  }
  return counts;
}

}  // namespace live_feed
