/*
 * Builds what is sent to the logging program. BuildSendRecord splits the line above the grid into
 * remarks and the code and QTH fields, then lays them out as CR LF lines at the protocol's line
 * positions. SendRequestCode adds the option bits to the send request. QsoNumberText takes the
 * number that a combo entry holds between an opening and a closing character from wkd_chars or
 * cfm_chars.
 */
#include "logger_link/send_record.h"

#include <vector>

#include "base/cp932.h"
#include "base/sjis_text.h"
#include "logger_link/link_protocol.h"
#include "logging_library/korvax_binding.h"
#include "targets/comma_text.h"

namespace logger_link {
namespace {

constexpr size_t kEditTextLimit = 256;
constexpr size_t kComboTextLimit = 60;
constexpr size_t kShortestCodeWithQth = 2;

void AppendLine(std::string& record, std::string_view line) {
  record += line;
  record += "\r\n";
}

// The next comma from `from` that ends a field of the line above the grid: a comma inside
// a quoted name is part of the name. Neither byte is ever the second of a character.
size_t FieldComma(std::string_view text, size_t from) {
  bool quoted = false;
  for (size_t pos = from; pos < text.size(); ++pos) {
    if (text[pos] == '"') {
      // Each quote flips the state, so for "A, B",01 the first comma found is the one at index 6,
      // after the closing quote.
      quoted = !quoted;
    } else if (text[pos] == ',' && !quoted) {
      return pos;
    }
  }
  return std::string_view::npos;
}

}  // namespace

std::optional<std::string> BuildSendRecord(std::string_view edit2_text, const SendOptions& options) {
  // Cut to at most 256 bytes before the commas are searched.
  const std::string_view text = sjis::CutToBytes(edit2_text, kEditTextLimit);
  const size_t first_comma = FieldComma(text, 0);
  if (first_comma == std::string_view::npos) return std::nullopt;
  const size_t second_comma = FieldComma(text, first_comma + 1);
  if (second_comma == std::string_view::npos) return std::nullopt;

  // The remarks are the first two fields, together with the comma between them.
  const std::string_view remarks = text.substr(0, second_comma);
  std::vector<std::string> fields = targets::SplitCommaText(text.substr(second_comma + 1));
  // A missing code or QTH becomes an empty field, so the two indexes below are always valid.
  if (fields.size() < 2) fields.resize(2);
  // A code shorter than two bytes is sent without its QTH.
  if (fields[0].size() < kShortestCodeWithQth) fields[1].clear();
  if (!options.code_and_qth) {
    fields[0].clear();
    fields[1].clear();
  }

  std::string record;
  record.reserve(2 * kRecordLines + fields[0].size() + fields[1].size() + 2 * remarks.size());
  // Empty lines put the code on line kCodeLine and the QTH on line kQthLine. The next two lines
  // carry the remarks on one line and an empty line on the other, chosen by to_remarks1.
  for (int line = 0; line < kCodeLine; ++line) AppendLine(record, "");
  AppendLine(record, fields[0]);
  for (int line = kCodeLine + 1; line < kQthLine; ++line) AppendLine(record, "");
  AppendLine(record, fields[1]);
  AppendLine(record, options.to_remarks1 ? remarks : "");
  AppendLine(record, options.to_remarks1 ? "" : remarks);
  return record;
}

std::uint32_t SendRequestCode(const SendOptions& options) {
  // Placement is a single value, so at most one of the two placement bits is added.
  std::uint32_t code = kSendTarget;
  if (options.placement == Placement::kRight) code += kPlaceRightBit;
  if (options.placement == Placement::kLeft) code += kPlaceLeftBit;
  if (options.use_korvax_mst) code += kUseKorvaxMstBit;
  return code;
}

std::optional<std::string> QsoNumberText(std::string_view combo_text, std::string_view wkd_chars,
                                         std::string_view cfm_chars) {
  // Both strings need an opening and a closing byte; only their first two bytes are used.
  if (wkd_chars.size() < 2 || cfm_chars.size() < 2) return std::nullopt;
  const std::string_view text = sjis::CutToBytes(combo_text, kComboTextLimit);
  // The opener from wkd_chars is tried first, then the one from cfm_chars. The closer is searched
  // for only after the opener.
  size_t open = cp932::Find(text, wkd_chars.substr(0, 1));
  if (open == std::string_view::npos) open = cp932::Find(text, cfm_chars.substr(0, 1));
  if (open == std::string_view::npos) return std::nullopt;
  const size_t start = open + 1;
  size_t close = cp932::Find(text, wkd_chars.substr(1, 1), start);
  if (close == std::string_view::npos) close = cp932::Find(text, cfm_chars.substr(1, 1), start);
  if (close == std::string_view::npos) return std::nullopt;
  std::string number(text.substr(start, close - start));
  // For example, with wkd_chars "()" the text "ABC(12)" gives "12", while "(0)" or "(x)" gives no
  // number.
  if (logging_library::TextToLong(number.c_str()) < 1) return std::nullopt;
  return number;
}

}  // namespace logger_link
