/*
 * Decodes one digital-mode datagram into FeedQsos. DecodeWsjtxDatagram checks the size and the
 * header through a QtStreamReader. It then either reads a "QSO Logged" message with ReadQsoLogged,
 * which turns the stream fields into ADIF name and value pairs, or hands the "Logged ADIF" text to
 * DecodeAdifDatagram. The result starts out malformed and is cleared only at the end, so every
 * early return reports a broken datagram. Any other type gives no QSOs and no fault.
 */
#include "live_feed/wsjtx_decoder.h"

#include <cstdio>
#include <string>

#include "live_feed/adif_datagram.h"
#include "live_feed/qt_stream.h"

namespace live_feed {
namespace {

constexpr std::uint32_t kLowestSchema = 2;
constexpr std::uint32_t kHighestSchema = 3;

void Add(qso_log::LogQso& qso, const char* name, std::string value) {
  // Empty values are left out, so the record holds only the fields the message filled.
  if (!value.empty()) qso.fields.push_back({name, std::move(value)});
}

std::string DateText(const QtDateTime& at) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", at.year, at.month, at.day);
  return text;
}

std::string TimeText(const QtDateTime& at) {
  char text[16];
  // For 12:34:56 this gives "123456", as ADIF's TIME_ON and TIME_OFF expect.
  std::snprintf(text, sizeof text, "%02d%02d%02d", at.hour, at.minute, at.second);
  return text;
}

// Hz as ADIF's MHz with six decimals ("7.074000").
std::string MegahertzText(std::uint64_t hertz) {
  char text[32];
  // Whole megahertz, then the remainder padded to six digits: 14074000 Hz gives "14.074000".
  std::snprintf(text, sizeof text, "%llu.%06llu", static_cast<unsigned long long>(hertz / 1000000),
                static_cast<unsigned long long>(hertz % 1000000));
  return text;
}

// "QSO Logged": the fields in the order the program sends them. Fields that newer
// versions add at the end are optional; a message cut before its mode is broken.
bool ReadQsoLogged(QtStreamReader& in, qso_log::LogQso& qso) {
  QtDateTime off, on;
  std::string call, grid, mode, sent, received, power, comments, name;
  std::uint64_t hertz = 0;
  if (!in.DateTime(off) || !in.Utf8(call) || !in.Utf8(grid) || !in.U64(hertz) || !in.Utf8(mode) ||
      !in.Utf8(sent) || !in.Utf8(received) || !in.Utf8(power) || !in.Utf8(comments) || !in.Utf8(name) ||
      !in.DateTime(on)) {
    return false;
  }
  // A QSO without a call cannot be recorded, so the message counts as broken.
  if (call.empty()) return false;
  std::string operator_call, my_call, my_grid, exchange_sent, exchange_received, propagation;
  // Bytes left mean the newer trailing fields. The chain stops at the first short read, and ok()
  // then reports the whole message as broken.
  if (in.left() > 0) {
    in.Utf8(operator_call) && in.Utf8(my_call) && in.Utf8(my_grid) && in.Utf8(exchange_sent) &&
        in.Utf8(exchange_received) && in.Utf8(propagation);
    if (!in.ok()) return false;
  }
  // When the start time is missing, the end time stands in for it, so QSO_DATE and TIME_ON still
  // come out.
  const QtDateTime& start = on.valid ? on : off;
  Add(qso, "CALL", call);
  if (start.valid) {
    Add(qso, "QSO_DATE", DateText(start));
    Add(qso, "TIME_ON", TimeText(start));
  }
  if (off.valid) {
    Add(qso, "QSO_DATE_OFF", DateText(off));
    Add(qso, "TIME_OFF", TimeText(off));
  }
  // A frequency of zero is taken as none and gets no FREQ field.
  if (hertz > 0) Add(qso, "FREQ", MegahertzText(hertz));
  Add(qso, "MODE", mode);
  Add(qso, "GRIDSQUARE", grid);
  Add(qso, "RST_SENT", sent);
  Add(qso, "RST_RCVD", received);
  Add(qso, "TX_PWR", power);
  Add(qso, "COMMENT", comments);
  Add(qso, "NAME", name);
  Add(qso, "OPERATOR", operator_call);
  Add(qso, "STATION_CALLSIGN", my_call);
  Add(qso, "MY_GRIDSQUARE", my_grid);
  Add(qso, "STX_STRING", exchange_sent);
  Add(qso, "SRX_STRING", exchange_received);
  Add(qso, "PROP_MODE", propagation);
  return true;
}

}  // namespace

FeedQsos DecodeWsjtxDatagram(std::string_view datagram) {
  FeedQsos result;
  result.malformed = true;
  // An oversized datagram is refused before any parsing.
  if (datagram.size() > kMaxFeedDatagram) return result;
  QtStreamReader in(datagram);
  std::uint32_t magic = 0, schema = 0, type = 0;
  std::string id;
  // The short-circuit order makes each check see only fields that were read and passed the checks
  // before it.
  if (!in.U32(magic) || magic != kWsjtxMagic || !in.U32(schema) || schema < kLowestSchema ||
      schema > kHighestSchema || !in.U32(type) || !in.Utf8(id)) {
    return result;
  }
  if (type == kWsjtxQsoLogged) {
    qso_log::LogQso qso;
    if (!ReadQsoLogged(in, qso)) return result;
    // The message holds exactly one QSO, which gets number 1.
    qso.number = 1;
    result.qsos.push_back(std::move(qso));
  } else if (type == kWsjtxLoggedAdif) {
    std::string adif;
    if (!in.Utf8(adif)) return result;
    FeedQsos records = DecodeAdifDatagram(adif);
    // A broken ADIF payload makes the whole datagram malformed. Otherwise its QSOs and their
    // encoding are passed on.
    if (records.malformed) return result;
    result.qsos = std::move(records.qsos);
    result.encoding = records.encoding;
  }
  // Also reached for every other message type: no QSOs and no fault.
  result.malformed = false;
  return result;
}

}  // namespace live_feed
