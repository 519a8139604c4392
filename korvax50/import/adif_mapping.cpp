/*
 * Turns the fields of one ADIF QSO into a database record and a time sort key. Take files each
 * named field's first value into an AdifQsoFields view, and also files the operator's chosen QTH
 * field. MapAdifQso then trims and checks the call and date, reformats date and time, converts
 * texts from the log's encoding to Shift-JIS, and falls back on BAND when FREQ is empty. The views
 * point into the caller's bytes, so those must outlive the MapAdifQso call.
 */
#include "adif_mapping.h"

#include <string_view>
#include <utility>

#include "text_convert.h"

namespace korvax {
namespace {

// True for an empty text; callers check the length first (8 for a date, 4 or 6 for a time).
bool AllDigits(std::string_view text) {
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// YYYYMMDD with a month of 01..12 and a day that month has (29 February in leap years).
bool IsCalendarDate(std::string_view date) {
  if (date.size() != 8 || !AllDigits(date)) return false;
  const auto number = [&](size_t at, size_t length) {
    int value = 0;
    // Reads `length` digits from `at`: "20210228" gives year 2021, month 2, day 28.
    for (size_t i = at; i < at + length; ++i) value = value * 10 + (date[i] - '0');
    return value;
  };
  const int year = number(0, 4);
  const int month = number(4, 2);
  const int day = number(6, 2);
  if (month < 1 || month > 12 || day < 1) return false;
  // February holds 29 here, so only day 29 needs the leap test: 19000229 fails (divisible by 100,
  // not 400), 20000229 passes.
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (month == 2 && day == 29) return leap;
  return day <= kDays[month - 1];
}

// Drops every byte at or below space, control bytes too; the unsigned compare keeps Shift-JIS
// bytes of 0x80 and above.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// Band name as a frequency text, for QSOs that carry BAND but no FREQ.
std::string_view BandFrequency(std::string_view band) {
  static constexpr std::pair<std::string_view, std::string_view> kBands[] = {
      {"160M", "1.9"}, {"80M", "3.5"},   {"40M", "7"},     {"30M", "10"},
      {"20M", "14"},   {"17M", "18"},    {"15M", "21"},    {"12M", "24"},
      {"10M", "28"},   {"6M", "50"},     {"2M", "144"},    {"70CM", "430"},
      {"23CM", "1200"}, {"13CM", "2400"}, {"6CM", "5600"},
  };
  // " 40m " matches "40M" and gives "7"; an unknown band gives an empty view, so the frequency
  // stays empty.
  std::string upper = UpperAscii(Trim(band));
  for (const auto& [name, frequency] : kBands) {
    if (upper == name) return frequency;
  }
  return {};
}

// The QTH code is the last part of the value after any ':' or ',' ("JA:1001" -> "1001").
std::string_view QthCode(std::string_view value) {
  value = Trim(value);
  // The last separator wins: "JA:10,1001" gives "1001"; a value with none is returned trimmed.
  size_t cut = value.find_last_of(":,");
  if (cut != std::string_view::npos) value = Trim(value.substr(cut + 1));
  return value;
}

}  // namespace

void AdifQsoFields::Take(std::string_view name, std::string_view value, const AdifMapping& mapping) {
  // A field set once keeps its first value; data() tells a field set to "" from none.
  const auto keep_first = [&](std::string_view& target) {
    // A default view has null data, so "set" means non-null; an empty value is stored as a
    // non-null "" so that a later field of the same name cannot replace it.
    if (target.data() == nullptr) target = value.data() == nullptr ? std::string_view("", 0) : value;
  };
  // The operator's QTH field may be any field, CALL or COMMENT too.
  if (name == mapping.qth_field) keep_first(qth);
  static constexpr std::pair<std::string_view, std::string_view AdifQsoFields::*> kFields[] = {
      {"CALL", &AdifQsoFields::call},         {"QSO_DATE", &AdifQsoFields::qso_date},
      {"TIME_ON", &AdifQsoFields::time_on},   {"QSL_RCVD", &AdifQsoFields::qsl_rcvd},
      {"FREQ", &AdifQsoFields::freq},         {"BAND", &AdifQsoFields::band},
      {"MODE", &AdifQsoFields::mode},         {"SUBMODE", &AdifQsoFields::submode},
      {"COMMENT", &AdifQsoFields::comment},   {"NOTES", &AdifQsoFields::notes},
  };
  // Names are compared exactly, so they must already be upper case; an unknown name changes
  // nothing.
  for (const auto& [field, member] : kFields) {
    if (name != field) continue;
    keep_first(this->*member);
    return;
  }
}

bool MapAdifQso(const AdifQsoFields& qso, qso_log::LogEncoding encoding, const AdifMapping& mapping,
                MstRecord* record, uint64_t* sort_key, std::string* why) {
  auto text = [&](std::string_view value) {
    std::string_view trimmed = Trim(value);
    // Shift-JIS leaves the switch and keeps the trimmed bytes unchanged.
    switch (encoding) {
      case qso_log::LogEncoding::kShiftJis:
        break;
      case qso_log::LogEncoding::kUtf8:
        return Utf8ToSjis(trimmed);
      case qso_log::LogEncoding::kLatin1:
        return qso_log::ToShiftJis(trimmed, encoding);
    }
    return std::string(trimmed);
  };
  std::string call = UpperAscii(Trim(qso.call));
  if (call.empty()) {
    *why = "no CALL";
    return false;
  }
  std::string_view date = Trim(qso.qso_date);
  if (!IsCalendarDate(date)) {
    *why = "no valid QSO_DATE";
    return false;
  }
  std::string_view time = Trim(qso.time_on);
  // A malformed time does not reject the QSO; it only leaves the time empty and zeroes its part of
  // the key.
  bool time_ok = (time.size() == 4 || time.size() == 6) && AllDigits(time);

  MstRecord out;
  out.call = call;
  // "20210102" becomes "21/01/02"; the century is dropped.
  out.date = std::string(date.substr(2, 2)) + "/" + std::string(date.substr(4, 2)) + "/" +
             std::string(date.substr(6, 2));
  // "123456" becomes "12:34"; seconds are dropped.
  if (time_ok) out.time = std::string(time.substr(0, 2)) + ":" + std::string(time.substr(2, 2));
  out.qth = text(QthCode(qso.qth));
  std::string received = UpperAscii(Trim(qso.qsl_rcvd));
  out.qsl_mark = received == "Y" || received == "V" ? mapping.qsl_mark : ' ';
  std::string_view frequency = Trim(qso.freq);
  out.frequency = std::string(frequency.empty() ? BandFrequency(qso.band) : frequency);
  std::string mode = UpperAscii(Trim(qso.mode));
  std::string submode = UpperAscii(Trim(qso.submode));
  // Only MFSK takes the submode ("FT4"); for every other mode SUBMODE is ignored.
  out.mode = mode == "MFSK" && !submode.empty() ? submode : mode;
  // A station that signs with a '/' (JA1ABC/1, JA1ABC/P, JD1/JA1ABC) is away from home.
  out.portable = call.find('/') != std::string::npos;
  out.remarks1 = text(qso.comment);
  out.remarks2 = text(qso.notes);
  *record = std::move(out);
  uint64_t key = 0;
  for (char c : date) key = key * 10 + static_cast<uint64_t>(c - '0');
  // Date 20210102 with time "1234" gives 20210102123400; with "123456", 20210102123456. Fourteen
  // digits fit easily in 64 bits.
  for (size_t i = 0; i < 6; ++i) key = key * 10 + (time_ok && i < time.size() ? static_cast<uint64_t>(time[i] - '0') : 0);
  *sort_key = key;
  return true;
}

}  // namespace korvax
