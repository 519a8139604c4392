#include "targets/target_list.h"

#include "logging_library/korvax_binding.h"
#include "targets/comma_text.h"
#include "targets/worked_field.h"

namespace targets {

namespace {

constexpr size_t kHeaderFields = 8;
constexpr size_t kRecordFields = 4;

void ReadHeader(const std::string& header, PreparedList& list) {
  std::vector<std::string> fields;
  SplitCommaText(header, fields, kHeaderFields);
  fields.resize(kHeaderFields);  // missing fields read as empty
  list.ColumnTitles[0] = "No";
  for (size_t i = 0; i < kHeaderFields; ++i) list.ColumnTitles[i + 1] = fields[i];
  list.AwardName = fields[5].empty() ? kDefaultAwardName : fields[5];
  list.start_date = fields[6];
  list.AwardOptions = logging_library::TextToLong(fields[7].c_str());
}

// Removes records with too few fields and pads short ones, in one pass: erasing lines
// one at a time would move the rest of a 30000-line list for every bad record.
void RepairRecords(std::vector<std::string>& lines, PreparedList& list) {
  std::vector<std::string> fields;
  size_t kept = 1;
  for (size_t i = 1; i < lines.size(); ++i) {
    // Up to the worked field: enough to judge and repair, and a long line costs no
    // string per field.
    SplitCommaText(lines[i], fields, kWorkedField + 1);
    if (fields.size() < kMinRecordFields) {
      // A line of blanks (or a lone "") holds nothing; anything else was typed by someone.
      if (!fields.empty() && !fields[0].empty()) {
        list.unread_lines.push_back(i + 1);
        list.unread_texts.push_back(std::move(lines[i]));
      }
      continue;
    }
    ++list.records;
    if (IsWorked(fields)) ++list.WorkedCount;
    const bool open_quote = HasUnclosedQuote(lines[i]);
    if (open_quote) list.open_quote_lines.push_back(i + 1);
    // Re-joining a record with an open quote would close it and change its text.
    if (fields.size() < kRecordFields && !open_quote) {
      fields.resize(kRecordFields);
      lines[i] = JoinCommaText(fields);
    }
    if (kept != i) lines[kept] = std::move(lines[i]);
    ++kept;
  }
  lines.resize(kept);
}

size_t CountRecords(const std::vector<std::string>& lines) {
  std::vector<std::string> fields;
  size_t records = 0;
  for (size_t i = 1; i < lines.size(); ++i) {
    SplitCommaText(lines[i], fields, kMinRecordFields);
    if (fields.size() >= kMinRecordFields) ++records;
  }
  return records;
}

}  // namespace

// Follows the reading rules of comma text: only a quote that starts a field (after the
// blanks and controls before it) opens a quoted field.
bool HasUnclosedQuote(std::string_view line) {
  const auto is_gap = [](char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return value >= 1 && value <= 32;
  };
  size_t pos = 0;
  while (pos < line.size()) {
    while (pos < line.size() && is_gap(line[pos])) ++pos;
    if (pos >= line.size() || line[pos] == '\0') return false;
    if (line[pos] == '"') {
      ++pos;
      for (;;) {
        const size_t quote = line.find('"', pos);
        if (quote == std::string_view::npos) return true;
        if (quote + 1 < line.size() && line[quote + 1] == '"') {
          pos = quote + 2;
          continue;
        }
        pos = quote + 1;
        break;
      }
    } else {
      while (pos < line.size() && static_cast<unsigned char>(line[pos]) >= 32 && line[pos] != ',') ++pos;
    }
    while (pos < line.size() && is_gap(line[pos])) ++pos;
    if (pos < line.size() && line[pos] == ',') ++pos;
  }
  return false;
}

PreparedList PrepareList(std::vector<std::string>& lines) {
  PreparedList list;
  if (lines.size() < kMinListLines) {
    list.records = CountRecords(lines);
    return list;
  }
  if (lines.size() > kMaxListLines) {
    lines.resize(kMaxListLines);
    list.lines_cut = true;
  }
  ReadHeader(lines[0], list);
  RepairRecords(lines, list);
  list.unusable = lines.size() < kMinListLines;
  return list;
}

}  // namespace targets
