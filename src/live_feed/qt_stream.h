// Reads what Qt's QDataStream writes, big-endian, as far as the loggers' UDP messages use
// it: fixed-size integers, byte arrays (UTF-8 strings), and date-times. Every read checks
// the bytes that are left; after the first failure every read fails.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace live_feed {

struct QtDateTime {
  bool valid = false;
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0;
};

class QtStreamReader {
 public:
  explicit QtStreamReader(std::string_view bytes) : bytes_(bytes) {}

  bool U8(std::uint8_t& value);
  bool U32(std::uint32_t& value);
  bool I32(std::int32_t& value);
  bool U64(std::uint64_t& value);
  bool I64(std::int64_t& value);
  bool Bool(bool& value);
  // A byte array: a 32-bit length, then the bytes; the length 0xffffffff is a null array,
  // read as empty.
  bool Utf8(std::string& value);
  // A date (Julian day, 64 bits), a time (milliseconds since midnight, 32 bits; all ones
  // for none) and what the time is counted in (local time, UTC, an offset in seconds, or a
  // time zone by name).
  // The time is taken as it stands: the loggers send UTC.
  bool DateTime(QtDateTime& value);

  bool ok() const { return ok_; }
  std::size_t left() const { return ok_ ? bytes_.size() - pos_ : 0; }

 private:
  bool Take(std::size_t count, std::string_view& out);
  bool Fail() { ok_ = false; return false; }

  std::string_view bytes_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

// The civil date of a Julian day number (the proleptic Gregorian calendar); false for a
// day outside the years 1 to 9999.
bool CivilFromJulianDay(std::int64_t julian_day, int& year, int& month, int& day);

}  // namespace live_feed
