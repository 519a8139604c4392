/*
 * Skips a leading byte order mark, detects the encoding from the rest and collects every record
 * the scanner completes; an oversized datagram, or one that yields no record, is malformed.
 */
#include "live_feed/adif_datagram.h"

namespace live_feed {

FeedQsos DecodeAdifDatagram(std::string_view datagram) {
  FeedQsos result;
  if (datagram.size() > kMaxFeedDatagram) {
    result.malformed = true;
    return result;
  }
  const std::string_view body = datagram.substr(qso_log::ByteOrderMarkLength(datagram));
  result.encoding = qso_log::DetectLogEncoding(body);
  qso_log::AdifScanner scanner(result.encoding, [&](const qso_log::LogQso& qso) { result.qsos.push_back(qso); });
  scanner.Feed(body);
  scanner.Finish();
  if (result.qsos.empty()) {
    result.malformed = true;
  }
  return result;
}

}  // namespace live_feed
