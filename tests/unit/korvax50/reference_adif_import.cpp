/*
 * Splits ADIF text into one list of name/value pairs per QSO, maps each list to a database record
 * through the korvax mapping, and writes the records out. ParseAdif reads the whole text before
 * ImportAdif maps any QSO. A QSO that the mapping rejects is dropped without failing the import.
 * Each record carries its numeric key as zero-padded text, and the optional sort orders by that
 * text.
 */
#include "reference_adif_import.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "mst_writer.h"

namespace reference {
namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = Upper(c);
  return out;
}

// Only the text side is upper-cased, so key must already be upper case; "<EOH>" then matches
// "<eoh>" or "<Eoh>".
size_t FindNoCase(std::string_view text, std::string_view key) {
  if (key.size() > text.size()) return std::string_view::npos;
  for (size_t i = 0; i + key.size() <= text.size(); ++i) {
    size_t j = 0;
    while (j < key.size() && Upper(text[i + j]) == key[j]) ++j;
    if (j == key.size()) return i;
  }
  return std::string_view::npos;
}

using Fields = std::vector<std::pair<std::string, std::string>>;

bool ParseAdif(std::string_view text, std::vector<Fields>* qsos) {
  size_t eoh = FindNoCase(text, "<EOH>");
  // Five is the length of "<EOH>"; text without it is read from the start.
  size_t at = eoh == std::string_view::npos ? 0 : eoh + 5;
  Fields current;
  while (true) {
    size_t open = text.find('<', at);
    if (open == std::string_view::npos) break;
    size_t close = text.find('>', open);
    if (close == std::string_view::npos) return false;
    std::string_view tag = text.substr(open + 1, close - open - 1);
    size_t colon = tag.find(':');
    std::string name = UpperCase(tag.substr(0, colon));
    at = close + 1;
    if (colon == std::string_view::npos) {
      if (name == "EOR") {
        // Fields after the last <EOR> never reach qsos.
        qsos->push_back(current);
        current.clear();
      }
      continue;
    }
    std::string_view length_text = tag.substr(colon + 1);
    // A type after a second colon is ignored: "<QSO_DATE:8:D>" gives the length text "8".
    length_text = length_text.substr(0, length_text.find(':'));
    // At most nine digits keep length below 10^9, so the sum below cannot overflow.
    if (length_text.empty() || length_text.size() > 9) return false;
    size_t length = 0;
    for (char c : length_text) {
      if (c < '0' || c > '9') return false;
      length = length * 10 + static_cast<size_t>(c - '0');
    }
    // The length counts bytes from just after '>'; at is at most text.size(), so the subtraction
    // cannot wrap.
    if (length > text.size() - at) return false;
    current.emplace_back(std::move(name), std::string(text.substr(at, length)));
    // Skipping the value lets it hold '<' or '>' without starting a tag.
    at += length;
  }
  return true;
}

}  // namespace

bool ImportAdif(std::string_view text, const korvax::AdifMapping& mapping, bool utf8, bool keep_order,
                const std::string& output) {
  std::vector<Fields> qsos;
  if (!ParseAdif(text, &qsos)) return false;
  struct Keyed {
    std::string key;
    korvax::MstRecord record;
  };
  std::vector<Keyed> records;
  for (const Fields& qso : qsos) {
    korvax::AdifQsoFields fields;
    for (const auto& [name, value] : qso) fields.Take(name, value, mapping);
    korvax::MstRecord record;
    uint64_t key = 0;
    std::string why;
    if (!korvax::MapAdifQso(fields, utf8 ? qso_log::LogEncoding::kUtf8 : qso_log::LogEncoding::kShiftJis, mapping,
                            &record, &key, &why)) {
      continue;
    }
    std::string text_key = std::to_string(key);
    // Padding to 14 digits makes text order agree with numeric order: key 5 becomes
    // "00000000000005", which sorts before "00000000000040".
    records.push_back({std::string(14 - text_key.size(), '0') + text_key, std::move(record)});
  }
  if (!keep_order) {
    // Stable, so QSOs with equal keys keep their file order.
    std::stable_sort(records.begin(), records.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
  }
  korvax::MstWriter writer(output);
  for (const Keyed& keyed : records) writer.Append(keyed.record);
  return writer.Finish();
}

}  // namespace reference
