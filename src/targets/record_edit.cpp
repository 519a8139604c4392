#include "targets/record_edit.h"

#include <algorithm>

#include "base/platform.h"
#include "base/sjis_text.h"
#include "targets/comma_text.h"
#include "targets/target_list.h"

namespace targets {
namespace {

constexpr size_t kShownFields = 4;
// The bytes that reading skips around fields: controls and the blank.
constexpr std::string_view kEditBlanks =
    "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19"
    "\x1a\x1b\x1c\x1d\x1e\x1f ";
// ResetWorkedEntries drops records with fewer fields than this; the records it keeps are padded or
// cut to kShownFields.
constexpr size_t kLeastFieldsKept = 3;

}  // namespace

EditTextProblem CheckEditText(std::string_view text) {
  if (text.size() > kEditTextBytes) return EditTextProblem::kTooLong;
  if (HasStrayQuote(text)) return EditTextProblem::kStrayQuote;
  return EditTextProblem::kNone;
}

std::string AsShownByWindows(std::string_view text) {
  const bool plain = std::all_of(text.begin(), text.end(), [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
  // Text made only of bytes below 0x80 is returned as it is, without the conversion.
  return plain ? std::string(text) : platform::Utf16ToCp932(platform::Cp932ToUtf16(text));
}

std::string RecordFromEditText(std::string_view text, std::string_view stored_line) {
  const std::string_view used = sjis::CutToBytes(text, kEditTextBytes);
  std::vector<std::string> fields = SplitCommaText(used);
  // A comma at the end stands for an empty last field here, as the line shows one: a
  // record whose last shown field is empty keeps its field count.
  const size_t last = used.find_last_not_of(kEditBlanks);
  if (fields.empty() || (last != std::string_view::npos && used[last] == ',')) fields.emplace_back();
  if (!stored_line.empty()) {
    std::vector<std::string> stored;
    SplitCommaText(stored_line, stored, kShownFields);
    for (size_t n = 0; n < std::min(fields.size(), stored.size()); ++n) {
      // Only the first kShownFields stored fields are compared. A typed field that differs from
      // the stored one only because the window gave back another code for the same character takes
      // the stored bytes again, so an unchanged record stays byte for byte.
      if (fields[n] != stored[n] && fields[n] == AsShownByWindows(stored[n])) fields[n] = stored[n];
    }
  }
  return JoinCommaText(fields);
}

std::string EditTextOfRecord(std::string_view line) {
  std::vector<std::string> fields;
  SplitCommaText(line, fields, kShownFields);
  return JoinCommaText(fields);
}

void ResetWorkedEntries(std::vector<std::string>& lines) {
  std::vector<std::string> fields;
  size_t kept = 1;
  // The list is compacted in place: kept starts at 1 so the header stays, each kept record moves
  // to the next free slot, and the tail is cut after the loop.
  for (size_t n = 1; n < lines.size(); ++n) {
    SplitCommaText(lines[n], fields, kShownFields);
    if (fields.size() < kLeastFieldsKept) continue;
    fields.resize(kShownFields);
    lines[kept++] = JoinCommaText(fields);
  }
  if (!lines.empty()) lines.resize(kept);
}

bool OpensAsList(const std::vector<std::string>& lines) {
  if (lines.size() < kMinListLines) return false;
  std::vector<std::string> fields;
  size_t kept = 1;  // the header
  // The loop stops once kMinListLines lines are counted. For example, the header and the first 9
  // records of 2 or more fields give true without reading any further.
  for (size_t n = 1; n < lines.size() && kept < kMinListLines; ++n) {
    SplitCommaText(lines[n], fields, kMinRecordFields);
    if (fields.size() >= kMinRecordFields) ++kept;
  }
  return kept >= kMinListLines;
}

}  // namespace targets
