/*
 * Implements the QtStreamReader reads. Each typed read gets its bytes from Take, which checks how
 * many are left. On a short buffer it calls Fail, so ok_ stays false and every later read fails
 * too. Integers are built big-endian by BigEndian, and the signed reads keep the bits of the
 * unsigned ones. Utf8 and DateTime are built on the integer reads, and DateTime turns its Julian
 * day into a civil date with CivilFromJulianDay.
 */
#include "live_feed/qt_stream.h"

namespace live_feed {

bool QtStreamReader::Take(std::size_t count, std::string_view& out) {
  // Compared as count against what is left rather than pos_ + count against the size: pos_ never
  // passes bytes_.size(), so the subtraction cannot wrap, even for a huge length read from the
  // stream.
  if (!ok_ || count > bytes_.size() - pos_) return Fail();
  out = bytes_.substr(pos_, count);
  pos_ += count;
  return true;
}

namespace {

// What a date-time's time is counted in: local time (0), UTC (1), an offset from UTC in
// seconds that follows (2), or a time zone whose name follows (3).
constexpr std::uint8_t kOffsetFromUtc = 2;
constexpr std::uint8_t kNamedZone = 3;

std::uint64_t BigEndian(std::string_view bytes) {
  std::uint64_t value = 0;
  // Most significant byte first: the bytes 00 00 01 02 give 0x0102, that is 258.
  for (char byte : bytes) value = (value << 8) | static_cast<unsigned char>(byte);
  return value;
}

}  // namespace

bool QtStreamReader::U8(std::uint8_t& value) {
  std::string_view raw;
  if (!Take(1, raw)) return false;
  value = static_cast<std::uint8_t>(raw[0]);
  return true;
}

bool QtStreamReader::U32(std::uint32_t& value) {
  std::string_view raw;
  if (!Take(4, raw)) return false;
  value = static_cast<std::uint32_t>(BigEndian(raw));
  return true;
}

bool QtStreamReader::I32(std::int32_t& value) {
  std::uint32_t raw = 0;
  if (!U32(raw)) return false;
  // Keeps the bits, so on two's-complement targets 0xffffffff reads as -1.
  value = static_cast<std::int32_t>(raw);
  return true;
}

bool QtStreamReader::U64(std::uint64_t& value) {
  std::string_view raw;
  if (!Take(8, raw)) return false;
  value = BigEndian(raw);
  return true;
}

bool QtStreamReader::I64(std::int64_t& value) {
  std::uint64_t raw = 0;
  if (!U64(raw)) return false;
  value = static_cast<std::int64_t>(raw);
  return true;
}

bool QtStreamReader::Bool(bool& value) {
  std::uint8_t raw = 0;
  if (!U8(raw)) return false;
  value = raw != 0;
  return true;
}

bool QtStreamReader::Utf8(std::string& value) {
  std::uint32_t length = 0;
  if (!U32(length)) return false;
  value.clear();
  // A null array uses up only its four length bytes and leaves the string empty.
  if (length == 0xffffffffu) return true;
  std::string_view raw;
  if (!Take(length, raw)) return false;
  value.assign(raw);
  return true;
}

bool QtStreamReader::DateTime(QtDateTime& value) {
  value = QtDateTime{};
  std::int64_t julian_day = 0;
  std::uint32_t milliseconds = 0;
  std::uint8_t counted_in = 0;
  // Read in stream order. The short-circuit stops at the first short read, leaving ok_ false.
  if (!I64(julian_day) || !U32(milliseconds) || !U8(counted_in)) return false;
  // The offset and the zone name are read only to step past them; their values are dropped because
  // the time is taken as it stands.
  if (counted_in == kOffsetFromUtc) {
    std::int32_t offset = 0;
    if (!I32(offset)) return false;
  } else if (counted_in == kNamedZone) {
    std::string zone;
    if (!Utf8(zone)) return false;
  } else if (counted_in > kNamedZone) {
    // A value above 3 is not a known kind, so the stream fails rather than reading on out of step.
    return Fail();
  }
  constexpr std::uint32_t kDay = 24u * 60 * 60 * 1000;
  // kDay is 86,400,000. The all-ones "no time" is above it, so the read succeeds but value stays
  // invalid.
  if (milliseconds >= kDay) return true;  // no time (or none that a day holds): not valid
  if (!CivilFromJulianDay(julian_day, value.year, value.month, value.day)) return true;
  // For example, 45,296,789 ms gives 45296 s, which is 12:34:56.
  const std::uint32_t seconds = milliseconds / 1000;
  value.hour = static_cast<int>(seconds / 3600);
  value.minute = static_cast<int>(seconds / 60 % 60);
  value.second = static_cast<int>(seconds % 60);
  value.valid = true;
  return true;
}

bool CivilFromJulianDay(std::int64_t julian_day, int& year, int& month, int& day) {
  // Julian day 1721426 is 0001-01-01, 5373484 is 9999-12-31.
  if (julian_day < 1721426 || julian_day > 5373484) return false;
  // Days since 0000-03-01, then eras of 400 years (Howard Hinnant's civil_from_days).
  const std::int64_t z = julian_day - 2440588 + 719468;
  // The range check keeps z non-negative, so the integer divisions round down. Trace for Julian
  // day 2440588: z = 719468, era 4, doe 135080, yoe 369, doy 306, mp 10, giving day 1, month 1,
  // year 1970.
  const std::int64_t era = z / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // mp counts months from March, so 10 and 11 are January and February, which belong to the next
  // year.
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
  return true;
}

}  // namespace live_feed
