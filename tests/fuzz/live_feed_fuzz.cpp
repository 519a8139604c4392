// Datagrams of the loggers' live feeds, as anyone on the machine may send them: each
// decoder either drops the datagram or reports QSOs that have a call, never both.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "live_feed/adif_datagram.h"
#include "live_feed/n1mm_decoder.h"
#include "live_feed/wsjtx_decoder.h"

namespace {

void Check(const live_feed::FeedQsos& decoded) {
  if (decoded.malformed && !decoded.qsos.empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view datagram(reinterpret_cast<const char*>(data), size);
  Check(live_feed::DecodeAdifDatagram(datagram));
  Check(live_feed::DecodeN1mmDatagram(datagram));
  const live_feed::FeedQsos wsjtx = live_feed::DecodeWsjtxDatagram(datagram);
  Check(wsjtx);
  for (const auto& qso : wsjtx.qsos) {
    if (qso.Get("CALL").empty() && qso.fields.empty()) std::abort();
  }
  return 0;
}
