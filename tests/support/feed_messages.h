// Datagrams of the loggers' live feeds, written to the protocols' published layouts: for
// the decoders' tests, the benchmark and the end-to-end sender.
#pragma once

#include <cstdint>
#include <string>

namespace feed_messages {

// QDataStream, big-endian.
class QtStreamWriter {
 public:
  QtStreamWriter& U8(std::uint8_t value) { bytes_.push_back(static_cast<char>(value)); return *this; }
  QtStreamWriter& U32(std::uint32_t value) { return Big(value, 4); }
  QtStreamWriter& U64(std::uint64_t value) { return Big(value, 8); }
  QtStreamWriter& I64(std::int64_t value) { return Big(static_cast<std::uint64_t>(value), 8); }
  QtStreamWriter& Utf8(const std::string& text) { U32(static_cast<std::uint32_t>(text.size())); bytes_ += text; return *this; }
  QtStreamWriter& NullUtf8() { return U32(0xffffffffu); }
  // A UTC date-time: Julian day, milliseconds since midnight, clock kind 1 (UTC).
  QtStreamWriter& DateTime(std::int64_t julian_day, std::uint32_t milliseconds) {
    return I64(julian_day).U32(milliseconds).U8(1);
  }
  QtStreamWriter& Raw(const std::string& bytes) { bytes_ += bytes; return *this; }
  const std::string& bytes() const { return bytes_; }

 private:
  QtStreamWriter& Big(std::uint64_t value, int count) {
    for (int shift = (count - 1) * 8; shift >= 0; shift -= 8) bytes_.push_back(static_cast<char>(value >> shift));
    return *this;
  }
  std::string bytes_;
};

// Julian day of a civil date (the proleptic Gregorian calendar).
inline std::int64_t JulianDay(int year, int month, int day) {
  const int a = (14 - month) / 12;
  const std::int64_t y = year + 4800 - a;
  const std::int64_t m = month + 12 * a - 3;
  return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

inline QtStreamWriter WsjtxHeader(std::uint32_t type, std::uint32_t schema = 2) {
  QtStreamWriter out;
  out.U32(0xadbccbdau).U32(schema).U32(type).Utf8("WSJT-X");
  return out;
}

struct LoggedQso {
  std::string call = "JA1ABC";
  std::string grid = "PM95";
  std::uint64_t hertz = 7074000;
  std::string mode = "FT8";
  std::string comments;
  int year = 2026, month = 12, day = 13;
  int hour = 12, minute = 34;
};

// "QSO Logged" (type 5) with every field of schema 2/3, the newer ones included.
inline std::string WsjtxQsoLogged(const LoggedQso& qso, std::uint32_t schema = 2) {
  const std::int64_t day = JulianDay(qso.year, qso.month, qso.day);
  const std::uint32_t on = static_cast<std::uint32_t>((qso.hour * 60 + qso.minute) * 60) * 1000;
  QtStreamWriter out = WsjtxHeader(5, schema);
  out.DateTime(day, on + 60000).Utf8(qso.call).Utf8(qso.grid).U64(qso.hertz).Utf8(qso.mode)
      .Utf8("-10").Utf8("-12").Utf8("50").Utf8(qso.comments).Utf8("Taro").DateTime(day, on)
      .Utf8("").Utf8("JA9XYZ").Utf8("PM86").Utf8("").Utf8("").Utf8("");
  return out.bytes();
}

// "Logged ADIF" (type 12): the record as ADIF text.
inline std::string WsjtxLoggedAdif(const std::string& adif, std::uint32_t schema = 2) {
  return WsjtxHeader(12, schema).Utf8(adif).bytes();
}

// The contest logger's <contactinfo>; `frequency_tens_of_hertz` as it sends it ("352519").
inline std::string N1mmContactInfo(const std::string& call, const std::string& timestamp,
                                   const std::string& frequency_tens_of_hertz, const std::string& mode,
                                   const std::string& comment, const std::string& root = "contactinfo") {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<" + root + ">\r\n"
         "  <app>N1MM</app>\r\n  <contestname>DX</contestname>\r\n  <timestamp>" + timestamp + "</timestamp>\r\n"
         "  <mycall>JA9XYZ</mycall>\r\n  <band>7</band>\r\n  <rxfreq>" + frequency_tens_of_hertz + "</rxfreq>\r\n"
         "  <txfreq>" + frequency_tens_of_hertz + "</txfreq>\r\n  <operator></operator>\r\n  <mode>" + mode + "</mode>\r\n"
         "  <call>" + call + "</call>\r\n  <snt>599</snt>\r\n  <rcv>599</rcv>\r\n  <comment>" + comment + "</comment>\r\n"
         "  <ID>f9ba2e5fa4a14a1b8d2bbe55d6a91c8c</ID>\r\n</" + root + ">";
}

}  // namespace feed_messages
