// The contest logger's UDP messages: XML documents, one a datagram. A logged QSO comes as
// <contactinfo>, an edited one as <contactreplace> (the same fields); both are read into
// ADIF fields. Other documents (radio and spot news, deletions) report no QSO and are
// no fault. A document type declaration is refused: the feed never needs one, and its
// entities are the usual way to make a parser do endless work.
#pragma once

#include <string_view>

#include "live_feed/feed_qsos.h"

namespace live_feed {

FeedQsos DecodeN1mmDatagram(std::string_view datagram);

}  // namespace live_feed
