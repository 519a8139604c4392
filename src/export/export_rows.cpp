#include "export/export_rows.h"

#include <algorithm>
#include <string>

#include "base/cp932.h"
#include "base/sjis_text.h"
#include "targets/comma_text.h"
#include "targets/worked_field.h"

namespace spreadsheet {

namespace {

constexpr size_t kSearchKeyChars = 30;
constexpr size_t kQsoColumn = 5;      // "Call" .. "Mode" are entries 5 to 9
constexpr size_t kQsoColumnCount = 5;
constexpr size_t kQslColumn = 10;     // a log file's "QSL", after "Mode"

// Value of the leading digits, as the logging library's StrToLong reads it.
int32_t LeadingNumber(std::string_view text) {
  int32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    if (value > 200000000) break;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Byte offset of `needle` in `text`, never starting on a trail byte; npos if absent.
size_t FindChar(std::string_view text, std::string_view needle) {
  if (needle.empty()) return std::string_view::npos;
  return cp932::Find(text, needle);
}

// The first worked entry of a worked field: its first 30 characters, cut before the
// first ":".
std::string_view FirstEntry(std::string_view worked) {
  const size_t colon = worked.find(':');
  const std::string_view key = sjis::FirstChars(worked, kSearchKeyChars);
  return key.substr(0, std::min(key.size(), colon));
}

// Where the number of the entry `key` begins, the worked bracket looked for before the
// confirmed one; false when the entry holds neither.
bool NumberOfEntry(std::string_view key, const ExportRowsInput& input, std::string& number_text,
                   bool& confirmed) {
  std::string_view opening = input.worked_open;
  size_t at = FindChar(key, opening);
  confirmed = false;
  if (at == std::string_view::npos) {
    opening = input.confirmed_open;
    at = FindChar(key, opening);
    confirmed = true;
  }
  if (at == std::string_view::npos) return false;
  number_text = std::string(key.substr(at + opening.size()));
  return true;
}

// Fills the QSO cells of `row` from the QSO named by `search_key`; leaves them empty when
// the key names none that can be read.
void FillQso(std::vector<std::string>& row, std::string_view search_key,
             const ExportRowsInput& input, const QsoLookup& lookup) {
  std::string number_text;
  bool confirmed = false;
  if (!NumberOfEntry(search_key, input, number_text, confirmed)) return;
  const int32_t number = lookup.source->StrToLong(number_text.c_str());
  if (lookup.source->KRX_read(lookup.record->data(), number, 3) != 0) return;
  const QsoRecord& qso = *lookup.record;
  row[kQsoColumn] = sjis::PrintableText(qso.Text(qso_field::kCall));
  row[kQsoColumn + 1] = FourDigitDate(qso.Text(qso_field::kDate));
  row[kQsoColumn + 2] = sjis::PrintableText(sjis::FirstChars(qso.Text(qso_field::kTime), 5));
  row[kQsoColumn + 3] = sjis::PrintableText(qso.Text(qso_field::kFrequency));
  row[kQsoColumn + 4] = sjis::PrintableText(qso.Text(qso_field::kMode));
  // A worked entry says the QSO is not confirmed for the award (no QSL, or a mark given up
  // on), whatever its mark.
  if (lookup.mark_at && confirmed) row[kQslColumn] = std::string(ConfirmedByWord(lookup.mark_at(number)));
}

void InsertQsoColumns(std::vector<std::string>& row, const ExportRowsInput& input,
                      const QsoLookup& lookup) {
  const std::string worked = row[kQsoColumn];
  const size_t colon = worked.find(':');
  const std::string_view search_key = FirstEntry(worked);
  const size_t columns = kQsoColumnCount + (lookup.mark_at ? 1 : 0);
  const size_t rest_of_worked = kQsoColumn + columns;
  row.insert(row.begin() + kQsoColumn, columns, std::string());
  row[rest_of_worked] = colon == std::string::npos ? std::string() : worked.substr(colon + 1);
  FillQso(row, search_key, input, lookup);
}

}  // namespace

std::string FourDigitDate(std::string_view record_date) {
  const std::string_view date = sjis::FirstChars(record_date, 8);
  const bool last_century = LeadingNumber(date) >= 52;
  return (last_century ? "19" : "20") + sjis::PrintableText(date);
}

std::string_view ConfirmedByWord(char mark) {
  switch (mark) {
    case 'Y':
    case 'V':
      return "QSL";
    case 'L':
      return "LoTW";
    case 'E':
      return "eQSL";
    default:
      return "";
  }
}

std::vector<int32_t> FirstEntryNumbers(const ExportRowsInput& input,
                                       const std::function<int32_t(const std::string&)>& to_number) {
  std::vector<int32_t> numbers;
  std::vector<std::string> fields;
  for (int n = 1; n < input.grid_row_count; ++n) {
    const size_t map_index = static_cast<size_t>(n);
    const int line = map_index < input.row_map.size() ? input.row_map[map_index] : -1;
    if (line < 0 || static_cast<size_t>(line) >= input.lines.size()) continue;
    targets::SplitCommaText(input.lines[static_cast<size_t>(line)], fields, targets::kWorkedField + 1);
    if (fields.size() <= targets::kWorkedField) continue;
    std::string number_text;
    bool confirmed = false;
    if (NumberOfEntry(FirstEntry(fields[targets::kWorkedField]), input, number_text, confirmed)) {
      numbers.push_back(to_number(number_text));
    }
  }
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

std::string ColumnName(int position) {
  std::string name;
  for (int n = position; n > 0; n = (n - 1) / 26) {
    name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
  }
  return name;
}

std::vector<std::string> BuildExportRows(const ExportRowsInput& input, QsoLookup lookup) {
  const bool with_qso = lookup.source != nullptr && lookup.record != nullptr;
  std::vector<std::string> header(input.titles.begin(), input.titles.end());
  header.resize(kTitleCount);
  if (with_qso) {
    header.insert(header.begin() + kQsoColumn, {"Call", "Date", "Time", "Freq", "Mode"});
    if (lookup.mark_at) header.insert(header.begin() + kQslColumn, "QSL");
  }
  std::vector<std::string> rows;
  rows.reserve(static_cast<size_t>(std::max(input.grid_row_count, 1)));
  rows.push_back(targets::JoinCommaText(header));

  std::vector<std::string> row;
  for (int n = 1; n < input.grid_row_count; ++n) {
    const size_t map_index = static_cast<size_t>(n);
    const int line = map_index < input.row_map.size() ? input.row_map[map_index] : -1;
    if (line < 0 || static_cast<size_t>(line) >= input.lines.size()) {
      row.clear();
    } else {
      targets::SplitCommaText(input.lines[static_cast<size_t>(line)], row);
    }
    row.insert(row.begin(), std::to_string(n));
    if (with_qso && row.size() > targets::kWorkedField + 1) InsertQsoColumns(row, input, lookup);
    rows.push_back(targets::JoinCommaText(row));
  }
  return rows;
}

}  // namespace spreadsheet
