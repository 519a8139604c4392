// The edit commands' changes to the list's lines: a record from the text typed above the
// grid, and the reset of every record's worked entries.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace targets {

// The line above the grid shows a record's first fields as comma text, so what is typed
// there is read as comma text too: a quoted name keeps its comma.
inline constexpr size_t kEditTextBytes = 512;

enum class EditTextProblem { kNone, kTooLong, kStrayQuote };

// Why the typed text cannot become a record as it stands: longer than kEditTextBytes, or a
// quote that is never closed or followed by more text (HasStrayQuote).
EditTextProblem CheckEditText(std::string_view text);

// The typed text as a record: read as comma text and joined again, so that the text a
// record shows above the grid gives back the same record. Text without a field gives a
// record of one empty field. Only the first kEditTextBytes bytes are used.
// With `stored_line` (the record being replaced), a typed field that is that record's
// field as the window gives it back (a character with two codes, such as a Roman numeral,
// comes back in one of them) keeps the stored bytes.
std::string RecordFromEditText(std::string_view text, std::string_view stored_line = {});

// `text` as the window shows it and gives it back: each character through UTF-16 and
// back to code page 932.
std::string AsShownByWindows(std::string_view text);

// What the line above the grid shows of a record: its first four fields as comma text.
std::string EditTextOfRecord(std::string_view line);

// Every record keeps exactly its first four fields (padded with empty ones): the worked
// entries and what follows them go. Records of fewer than three fields are removed.
// Line 0, the header, is kept as it is.
void ResetWorkedEntries(std::vector<std::string>& lines);

// Whether `lines`, once saved, would open again as a list: a list is refused when it has
// fewer than kMinListLines lines after records of fewer than 2 fields were dropped.
bool OpensAsList(const std::vector<std::string>& lines);

}  // namespace targets
