#include "targets/list_order.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <numeric>

#include "base/cp932.h"
#include "base/platform.h"
#include "base/sjis_text.h"
#include "logging_library/korvax_binding.h"
#include "targets/comma_text.h"

namespace targets {
namespace {

constexpr size_t kNumberKeyBytes = 62;
constexpr size_t kCodeField = 2;
constexpr char kCodeKeyTail[] = "  ";

}  // namespace

std::string NumberSortKey(std::string_view number) {
  const std::string_view field = sjis::CutToBytes(number, kNumberKeyBytes);
  const size_t hyphen = cp932::Find(field, "-");
  int32_t value = 0;
  std::string key;
  if (hyphen == std::string_view::npos) {
    key = field;
  } else {
    key = field.substr(0, hyphen);
    value = logging_library::TextToLong(std::string(field.substr(hyphen)).c_str());
  }
  char digits[16];
  std::snprintf(digits, sizeof digits, "%.5d", static_cast<int>(value));
  return key + digits;
}

std::string CodeSortKey(const std::vector<std::string>& fields) {
  if (fields.size() <= kCodeField) return kCodeKeyTail;
  return fields[kCodeField] + kCodeKeyTail;
}

namespace {

// Each record's comparison text: its key followed by the record as comma text. The record
// part, after `key_bytes` and a comma, is the record in its normalised form.
struct ComparisonTexts {
  std::vector<std::string> texts;
  std::vector<uint32_t> key_bytes;
  // Lines whose quotes do not read as written (kept as they stand, never re-joined).
  std::vector<bool> raw;
};

ComparisonTexts MakeComparisonTexts(const std::vector<std::string>& lines, SortOrder order) {
  ComparisonTexts result;
  const size_t count = lines.size() - 1;
  result.texts.resize(count);
  result.key_bytes.resize(count);
  result.raw.resize(count);
  std::vector<std::string> fields;
  for (size_t n = 0; n < count; ++n) {
    const std::string& line = lines[n + 1];
    // The fields after the code are only compared as text: a long record is not held as
    // a string for each of its fields.
    const size_t rest = SplitCommaText(line, fields, kCodeField + 1);
    std::string& text = result.texts[n];
    text = JoinCommaText(std::vector<std::string>{
        order == SortOrder::kByNumber ? NumberSortKey(fields.empty() ? std::string_view() : std::string_view(fields[0]))
                                      : CodeSortKey(fields)});
    result.key_bytes[n] = static_cast<uint32_t>(text.size());
    text += ',';
    text += JoinCommaText(fields);
    AppendCommaFieldsFrom(line, rest, text);
    result.raw[n] = HasStrayQuote(line);
  }
  return result;
}

// The header, then the records in `sequence` (indexes of records, from 0), each written in
// the normalised comma text unless its quotes do not read as written.
void Reorder(std::vector<std::string>& lines, ComparisonTexts& compared, const std::vector<uint32_t>& sequence) {
  std::vector<std::string> sorted;
  sorted.reserve(lines.size());
  sorted.push_back(std::move(lines[0]));
  for (uint32_t n : sequence) {
    if (compared.raw[n]) {
      sorted.push_back(std::move(lines[n + 1]));
    } else {
      std::string& text = compared.texts[n];
      text.erase(0, compared.key_bytes[n] + 1);
      sorted.push_back(std::move(text));
    }
  }
  lines.swap(sorted);
}

}  // namespace

std::vector<uint32_t> SortRecords(std::vector<std::string>& lines, SortOrder order, TextCompare compare) {
  if (lines.size() < 2) return {};
  ComparisonTexts compared = MakeComparisonTexts(lines, order);
  // The sort moves indexes only.
  std::vector<uint32_t> sequence(compared.texts.size());
  std::iota(sequence.begin(), sequence.end(), 0u);
  std::stable_sort(sequence.begin(), sequence.end(), [&](uint32_t a, uint32_t b) {
    return compare(compared.texts[a], compared.texts[b]) < 0;
  });
  Reorder(lines, compared, sequence);
  return sequence;
}

std::vector<uint32_t> SortRecords(std::vector<std::string>& lines, SortOrder order) {
  if (lines.size() < 2) return {};
  ComparisonTexts compared = MakeComparisonTexts(lines, order);
  const std::vector<uint32_t> sequence = platform::StableOrderIgnoreCase(compared.texts);
  Reorder(lines, compared, sequence);
  return sequence;
}

}  // namespace targets
