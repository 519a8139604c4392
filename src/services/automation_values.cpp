/*
 * Converts dates and times of day to spreadsheet serials and back into call-log text. Dates pass
 * through a day count from 1970/01/01 on the proleptic Gregorian calendar, and kSerialZero moves
 * that count so that serial 0 is 1899/12/30. A serial's fraction is the time of day.
 */
#include "services/automation_values.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace spreadsheet {
namespace {

constexpr double kSecondsPerDay = 86400;

// Days from 1970/01/01 to a date of the proleptic Gregorian calendar, and back.
long DaysFromCivil(long year, int month, int day) {
  // Counting the year from March puts February and its leap day at the end of the year, so January
  // and February count in the year before.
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

// Every serial is a day count minus this value, so DateSerial(1900, 1, 1) gives 2.
const long kSerialZero = DaysFromCivil(1899, 12, 30);

}  // namespace

double DateSerial(int year, int month, int day) {
  return static_cast<double>(DaysFromCivil(year, month, day) - kSerialZero);
}

double TimeSerial(int hour, int minute, int second) {
  return (hour * 3600.0 + minute * 60.0 + second) / kSecondsPerDay;
}

std::string SerialText(double serial) {
  const double whole_days = std::floor(serial);
  // Rounding to whole seconds can reach 86400. For serial 0.9999999 it does; the next line carries
  // it into a day, leaving 0 seconds, and the text is "1899/12/31".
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
  // Day 0 always shows a time, so serial 0 gives "00:00" rather than an empty text, and 1.5 gives
  // "1899/12/31 12:00".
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
