/*
 * MarkFeedQsos runs RunFeedTally over a copy of the lines, then merges each target's new
 * worked-field entries into the caller's own line. It appends only entries whose call no entry in
 * that line already carries. A call is the text of an entry before the earliest worked or
 * confirmed opening bracket. Index 0 is never read or changed, and a line is rejoined only when
 * something was appended to it.
 */
#include "tally/feed_marks.h"

#include <algorithm>
#include <string_view>

#include "base/cp932.h"
#include "tally/tally_rules.h"
#include "targets/comma_text.h"
#include "targets/worked_field.h"

namespace tally {
namespace {

constexpr char kEntrySeparator = ':';

// The entries of a worked field, as AppendEntryText sets them off.
std::vector<std::string_view> Entries(std::string_view field) {
  std::vector<std::string_view> entries;
  while (!field.empty()) {
    // With no ':' left, end is npos and substr takes the rest; "a:b" gives two entries, while "a:"
    // gives just "a" because the emptied field ends the loop.
    const std::size_t end = cp932::Find(field, std::string_view(&kEntrySeparator, 1));
    entries.push_back(field.substr(0, end));
    if (end == std::string_view::npos) break;
    field.remove_prefix(end + 1);
  }
  return entries;
}

// The call of an entry: what stands before its opening bracket, worked or confirmed.
std::string_view CallOf(std::string_view entry, const BracketPair& worked, const BracketPair& confirmed) {
  std::size_t open = std::string_view::npos;
  for (const std::string& bracket : {worked.open, confirmed.open}) {
    // An empty bracket is skipped, and when neither bracket occurs open stays npos and the whole
    // entry is the call; with worked "(" the entry "JA1ABC(1001)" gives "JA1ABC".
    if (!bracket.empty()) open = std::min(open, cp932::Find(entry, bracket));
  }
  return entry.substr(0, open);
}

}  // namespace

std::vector<FeedMark> MarkFeedQsos(std::vector<std::string>& lines, std::vector<FeedRecord> records,
                                   const TallyOptions& options) {
  std::vector<FeedMark> added;
  if (records.empty() || lines.size() < 2) return added;
  // The tally empties worked fields, so it works on a copy and the existing entries of `lines`
  // survive for the comparison below.
  std::vector<std::string> marked = lines;
  const TallyResult result = RunFeedTally(marked, std::move(records), options);
  if (!result.counted) return added;
  const BracketPair worked = ParseBrackets(options.WkdChars);
  const BracketPair confirmed = ParseBrackets(options.CfmChars);
  std::vector<std::string> fields, new_fields;
  for (std::size_t i = 1; i < lines.size() && i < marked.size(); ++i) {
    targets::SplitCommaText(marked[i], new_fields);
    // Lines the tally gave no entry are left exactly as they were.
    if (new_fields.size() <= targets::kWorkedField || new_fields[targets::kWorkedField].empty()) continue;
    targets::SplitCommaText(lines[i], fields);
    // A line too short to have a worked field is padded so the field exists to append to.
    if (fields.size() <= targets::kWorkedField) fields.resize(targets::kWorkedField + 1);
    std::string& field = fields[targets::kWorkedField];
    bool changed = false;
    for (std::string_view entry : Entries(new_fields[targets::kWorkedField])) {
      const std::string_view call = CallOf(entry, worked, confirmed);
      bool held = false;
      // The field is split again for every new entry, so it includes what was appended a moment
      // ago: two feed entries with the same call add only once to a line.
      for (std::string_view old_entry : Entries(field)) held = held || CallOf(old_entry, worked, confirmed) == call;
      if (held) continue;
      if (!field.empty()) field += kEntrySeparator;
      field += entry;
      // The line index is reported as in `lines`, 1 for the first target.
      added.push_back({i, std::string(entry)});
      changed = true;
    }
    if (changed) lines[i] = targets::JoinCommaText(fields);
  }
  return added;
}

}  // namespace tally
