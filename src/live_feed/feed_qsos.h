// What one datagram of a logger's live feed holds: the QSOs it reports, as records of
// ADIF fields like a log file's, or the news that it was not fit to read.
#pragma once

#include <vector>

#include "qso_log/adif_scanner.h"
#include "qso_log/log_encoding.h"

namespace live_feed {

struct FeedQsos {
  std::vector<qso_log::LogQso> qsos;  // field values in `encoding`
  qso_log::LogEncoding encoding = qso_log::LogEncoding::kUtf8;
  // Not a message of the protocol, or a broken one: dropped and counted, never read in part.
  bool malformed = false;
};

// Every decoder refuses a datagram longer than this before it reads a byte of it.
inline constexpr std::size_t kMaxFeedDatagram = 64 * 1024;

}  // namespace live_feed
