// Plain ADIF over UDP: one datagram holds one record or several (a header is allowed and
// skipped), in UTF-8 or Shift-JIS like a log file.
#pragma once

#include <string_view>

#include "live_feed/feed_qsos.h"

namespace live_feed {

// A datagram with no ADIF tag, or whose records are all damaged, is malformed; damaged
// records beside good ones cost only themselves.
FeedQsos DecodeAdifDatagram(std::string_view datagram);

}  // namespace live_feed
