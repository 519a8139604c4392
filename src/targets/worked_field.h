// What a target record's worked field (field 4) says about the target. The grid's marks,
// the worked count after loading and the tally's closing counts all ask this one rule.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/cp932.h"

namespace targets {

inline constexpr size_t kWorkedField = 4;

enum class WorkedState { kUnworked, kWorked, kConfirmed };

// Unworked without a worked field or with one of at most one character (an entry is a
// call sign and a bracketed record number; a list with more columns after the worked
// field keeps it empty); confirmed when it holds `confirmed_open` (the opening confirmed
// bracket, found multibyte-aware; empty finds nothing); worked otherwise.
WorkedState WorkedStateOf(const std::vector<std::string>& fields, std::string_view confirmed_open);

// Whether a worked field counts: it holds at least two characters (characters are at
// most two bytes, so three bytes always hold two).
inline bool HoldsEntries(std::string_view field) {
  if (field.size() != 2) return field.size() > 2;
  return !cp932::IsLeadByte(static_cast<unsigned char>(field[0]));
}

// WorkedStateOf(fields, ...) != kUnworked, for counting.
inline bool IsWorked(const std::vector<std::string>& fields) {
  return fields.size() > kWorkedField && HoldsEntries(fields[kWorkedField]);
}

// The records of `lines` (line 0 is the header) that IsWorked counts.
int CountWorkedRecords(const std::vector<std::string>& lines);

}  // namespace targets
