// The UDP messages of the digital-mode programs (WSJT-X, JTDX and the others that speak
// their protocol): a QDataStream of the magic number 0xadbccbda, a schema number (2 or 3),
// the message type and the sender's id, then the type's fields. Two types report a QSO
// that the operator logged: "QSO Logged" (5), read field by field into ADIF fields, and
// "Logged ADIF" (12), an ADIF record as text. Every other type (heartbeats, status,
// decodes) reports none and is no fault.
#pragma once

#include <string_view>

#include "live_feed/feed_qsos.h"

namespace live_feed {

inline constexpr std::uint32_t kWsjtxMagic = 0xadbccbdau;
inline constexpr std::uint32_t kWsjtxQsoLogged = 5;
inline constexpr std::uint32_t kWsjtxLoggedAdif = 12;

FeedQsos DecodeWsjtxDatagram(std::string_view datagram);

}  // namespace live_feed
