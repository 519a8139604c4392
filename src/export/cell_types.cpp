/*
 * Decides whether each export cell's text becomes a typed value. FormatOfColumn maps a column to a
 * format through the NumberFormatsOf ranges. TypeOfCell then tries the one reader that this format
 * allows and falls back to text when that reader refuses. Each reader checks the text strictly
 * before it computes a serial or a value.
 */
#include "export/cell_types.h"

#include <charconv>

#include "export/sheet_writer.h"
#include "services/automation_values.h"

namespace spreadsheet {

namespace {

constexpr int kMaxNumberDigits = 11;  // more, and a general cell shows it with an exponent

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The value of `count` digits at `at`, or -1.
int Digits(std::string_view text, size_t at, size_t count) {
  // A run past the end gives -1 before any byte is read; valid values are never negative, so -1
  // also marks a non-digit.
  if (at + count > text.size()) return -1;
  int value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (!IsDigit(text[i])) return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}


int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // 2000 is a leap year and 1900 is not. The caller checks month range first, so kDays is never
  // indexed out of range.
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// "yyyy/mm/dd", a real day from 1901 (before March 1900 the spreadsheet's own calendar
// differs by a day).
bool ReadDate(std::string_view text, double& serial) {
  if (text.size() != 10 || text[4] != '/' || text[7] != '/') return false;
  const int year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
  // A -1 from Digits fails these bounds, and the month test comes before DaysInMonth is called.
  // "2023/02/29" is refused.
  if (year < 1901 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return false;
  serial = DateSerial(year, month, day);
  return true;
}

// "hh:mm" or "hh:mm:ss", a time of day.
bool ReadTime(std::string_view text, double& serial) {
  // The length is checked before text[2] or text[5] is read.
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
  // "0" and "0.5" pass; "007" is refused, and so is "+7", because a plus sign leaves no integer
  // digits.
  if (integer_digits == 0 || (integer_digits > 1 && text[integer_start] == '0')) return false;
  size_t fraction_digits = 0;
  if (i < text.size() && text[i] == '.') {
    const size_t fraction_start = ++i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    fraction_digits = i - fraction_start;
    // "1." is refused for having no fraction digits, and "1.50" for its trailing zero.
    if (fraction_digits == 0 || text[i - 1] == '0') return false;
  }
  if (i != text.size() || integer_digits + fraction_digits > kMaxNumberDigits) return false;
  // "-0" passes every check above, so it is excluded by name and stays text.
  if (text == "-0") return false;
  return std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc();
}

}  // namespace

ColumnFormat FormatOfColumn(int column, bool header_row, ExportColumns columns) {
  for (const NumberFormatRange& range : NumberFormatsOf(columns)) {
    // Only the first letter of the cell name is read, so 'B' in "B2" gives column 2. A range whose
    // first row is 1 also covers the header.
    const int first = range.first_cell[0] - 'A' + 1;
    const int last = range.last_column[0] - 'A' + 1;
    const bool from_row_one = range.first_cell[1] == '1';
    if (column < first || column > last || (header_row && !from_row_one)) continue;
    const std::string_view format = range.format;
    if (format == "@") return ColumnFormat::kText;
    // The first range that covers the column decides. Any format other than "@" and "hh:mm" counts
    // as a date.
    return format == "hh:mm" ? ColumnFormat::kTime : ColumnFormat::kDate;
  }
  return ColumnFormat::kGeneral;
}

TypedCell TypeOfCell(int row, int column, std::string_view text, ExportColumns columns) {
  if (text.empty()) return {};
  TypedCell cell{CellType::kText, 0};
  if (row <= 1) return cell;
  switch (FormatOfColumn(column, false, columns)) {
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

}  // namespace spreadsheet
