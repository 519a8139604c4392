#include "export/cell_types.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "export/sheet_writer.h"

namespace spreadsheet {

namespace {

constexpr int kMaxNumberDigits = 11;  // more, and a general cell shows it with an exponent
constexpr double kSecondsPerDay = 86400;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The value of `count` digits at `at`, or -1.
int Digits(std::string_view text, size_t at, size_t count) {
  if (at + count > text.size()) return -1;
  int value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (!IsDigit(text[i])) return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// Days from 1970/01/01 to a date of the proleptic Gregorian calendar, and back.
long DaysFromCivil(long year, int month, int day) {
  year -= month <= 2;
  const long era = (year >= 0 ? year : year - 399) / 400;
  const long year_of_era = year - era * 400;
  const long day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

void CivilFromDays(long days, int& year, int& month, int& day) {
  days += 719468;
  const long era = (days >= 0 ? days : days - 146096) / 146097;
  const long day_of_era = days - era * 146097;
  const long year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const long day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const long month_index = (5 * day_of_year + 2) / 153;
  day = static_cast<int>(day_of_year - (153 * month_index + 2) / 5 + 1);
  month = static_cast<int>(month_index < 10 ? month_index + 3 : month_index - 9);
  year = static_cast<int>(year_of_era + era * 400 + (month <= 2));
}

const long kSerialZero = DaysFromCivil(1899, 12, 30);

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// "yyyy/mm/dd", a real day from 1901 (before March 1900 the spreadsheet's own calendar
// differs by a day).
bool ReadDate(std::string_view text, double& serial) {
  if (text.size() != 10 || text[4] != '/' || text[7] != '/') return false;
  const int year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
  if (year < 1901 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return false;
  serial = DateSerial(year, month, day);
  return true;
}

// "hh:mm" or "hh:mm:ss", a time of day.
bool ReadTime(std::string_view text, double& serial) {
  if ((text.size() != 5 && text.size() != 8) || text[2] != ':' || (text.size() == 8 && text[5] != ':')) {
    return false;
  }
  const int hour = Digits(text, 0, 2), minute = Digits(text, 3, 2);
  const int second = text.size() == 8 ? Digits(text, 6, 2) : 0;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return false;
  serial = TimeSerial(hour, minute, second);
  return true;
}

// A decimal number that a general cell shows exactly as written.
bool ReadPlainNumber(std::string_view text, double& value) {
  size_t i = text.size() > 0 && text[0] == '-' ? 1 : 0;
  const size_t integer_start = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  const size_t integer_digits = i - integer_start;
  if (integer_digits == 0 || (integer_digits > 1 && text[integer_start] == '0')) return false;
  size_t fraction_digits = 0;
  if (i < text.size() && text[i] == '.') {
    const size_t fraction_start = ++i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    fraction_digits = i - fraction_start;
    if (fraction_digits == 0 || text[i - 1] == '0') return false;
  }
  if (i != text.size() || integer_digits + fraction_digits > kMaxNumberDigits) return false;
  if (text == "-0") return false;
  return std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc();
}

}  // namespace

ColumnFormat FormatOfColumn(int column, bool header_row) {
  for (const NumberFormatRange& range : kNumberFormats) {
    const int first = range.first_cell[0] - 'A' + 1;
    const int last = range.last_column[0] - 'A' + 1;
    const bool from_row_one = range.first_cell[1] == '1';
    if (column < first || column > last || (header_row && !from_row_one)) continue;
    const std::string_view format = range.format;
    if (format == "@") return ColumnFormat::kText;
    return format == "hh:mm" ? ColumnFormat::kTime : ColumnFormat::kDate;
  }
  return ColumnFormat::kGeneral;
}

TypedCell TypeOfCell(int row, int column, std::string_view text) {
  if (text.empty()) return {};
  TypedCell cell{CellType::kText, 0};
  if (row <= 1) return cell;
  switch (FormatOfColumn(column, false)) {
    case ColumnFormat::kText:
      break;
    case ColumnFormat::kDate:
      if (ReadDate(text, cell.value)) cell.type = CellType::kDate;
      break;
    case ColumnFormat::kTime:
      if (ReadTime(text, cell.value)) cell.type = CellType::kTime;
      break;
    case ColumnFormat::kGeneral:
      if (ReadPlainNumber(text, cell.value)) cell.type = CellType::kNumber;
      break;
  }
  return cell;
}

double DateSerial(int year, int month, int day) {
  return static_cast<double>(DaysFromCivil(year, month, day) - kSerialZero);
}

double TimeSerial(int hour, int minute, int second) {
  return (hour * 3600.0 + minute * 60.0 + second) / kSecondsPerDay;
}

std::string SerialText(double serial) {
  const double whole_days = std::floor(serial);
  const long seconds_of_day = std::lround((serial - whole_days) * kSecondsPerDay);
  long days = static_cast<long>(whole_days) + seconds_of_day / 86400;
  const long seconds = seconds_of_day % 86400;
  char text[32];
  std::string result;
  if (days != 0) {
    int year = 0, month = 0, day = 0;
    CivilFromDays(days + kSerialZero, year, month, day);
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", year, month, day);
    result = text;
  }
  if (seconds != 0 || days == 0) {
    if (!result.empty()) result += ' ';
    std::snprintf(text, sizeof text, "%02ld:%02ld", seconds / 3600, seconds / 60 % 60);
    result += text;
    if (seconds % 60 != 0) {
      std::snprintf(text, sizeof text, ":%02ld", seconds % 60);
      result += text;
    }
  }
  return result;
}

std::string NumberText(double value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

}  // namespace spreadsheet
