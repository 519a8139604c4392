/*
 * Hands out automation objects that share ownership of one RecordingSpreadsheet and report each
 * access to it through Record, which logs the call and may throw. Each object knows only its kind
 * and, for ranges, its first and last cell. Children are made from a fixed table of kind and
 * member, and Value assignments go to SetValue, where a cell's type depends on the number formats
 * that earlier assignments set. RowCells and RowTypes read the result back one row at a time.
 */
#include "headless/recording_spreadsheet.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace headless {

namespace {

using spreadsheet::AutomationArg;
using spreadsheet::AutomationArgs;
using spreadsheet::AutomationError;
using spreadsheet::AutomationObject;

// Compares ASCII letters without regard to case; strings of different length never match, because
// std::equal is given both ends.
bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// Builds the argument part of a call-log entry, such as "(1,2)", and "()" when there are no
// arguments.
std::string ArgList(const AutomationArgs& args) {
  std::string text = "(";
  for (size_t i = 0; i < args.size(); ++i) {
    if (i > 0) text += ",";
    text += spreadsheet::DescribeArg(args[i]);
  }
  return text + ")";
}

// "B7" as (7, 2); (0, 0) for anything else.
std::pair<int, int> CellOf(const std::string& address) {
  // Reads upper-case letters as a base-26 column with A as 1 and the digits after them as the row:
  // "AA3" gives column 1*26+1 = 27 and row 3. Lower-case letters end the letter run, and atoi then
  // reads 0.
  size_t letters = 0;
  int column = 0;
  while (letters < address.size() && std::isupper(static_cast<unsigned char>(address[letters]))) {
    column = column * 26 + (address[letters++] - 'A' + 1);
  }
  const int row = std::atoi(address.c_str() + letters);
  return {row, column};
}

// One object of the model. The shared owner keeps the spreadsheet alive while any object is still
// out, and the constructor and destructor keep live_objects equal to the number of objects not yet
// released.
class Object : public AutomationObject {
 public:
  Object(std::shared_ptr<RecordingSpreadsheet> owner, std::string kind, std::pair<int, int> cell = {},
         std::pair<int, int> last = {})
      : owner_(std::move(owner)), kind_(std::move(kind)), cell_(cell), last_(last) {
    // Each object raises the count when it is made and lowers it when destroyed, so a test can
    // check that every object was released.
    ++owner_->live_objects;
  }
  ~Object() override { --owner_->live_objects; }

  std::unique_ptr<AutomationObject> GetChild(std::string_view member, const AutomationArgs& args) override {
    owner_->Record(kind_, member, std::string(member) + ArgList(args));
    // The kind is matched exactly and the member without regard to case; a member that is missing
    // from this table throws only after the call has been recorded.
    const struct {
      const char* from;
      const char* member;
      const char* gives;
    } kMembers[] = {{"Application", "WorkBooks", "Workbooks"}, {"Workbooks", "Add", "Workbook"},
                    {"Workbook", "WorkSheets", "Sheets"},      {"Sheets", "Item", "Sheet"},
                    {"Sheet", "Range", "Range"},               {"Sheet", "Cells", "Range"},
                    {"Range", "Rows", "Range"},                {"Range", "Columns", "Range"},
                    {"Range", "Borders", "Border"}};
    for (const auto& known : kMembers) {
      if (kind_ != known.from || !SameName(member, known.member)) continue;
      std::pair<int, int> cell;
      std::pair<int, int> last;
      // Cells(row, column) names one cell. Range takes an address, with an optional second address
      // as its last corner; every other child has cell (0, 0).
      if (SameName(member, "Cells") && args.size() == 2) {
        cell = last = {std::get<int32_t>(args[0]), std::get<int32_t>(args[1])};
      } else if (SameName(member, "Range") && !args.empty()) {
        cell = last = CellOf(std::get<std::string>(args[0]));
        if (args.size() > 1) last = CellOf(std::get<std::string>(args[1]));
      }
      return std::make_unique<Object>(owner_, known.gives, cell, last);
    }
    throw AutomationError("no object " + kind_ + "." + std::string(member));
  }
  std::string GetText(std::string_view member) override {
    owner_->Record(kind_, member, std::string(member) + "()");
    // Any text property answers with the window caption.
    return owner_->caption;
  }
  void Call(std::string_view member, const AutomationArgs& args) override {
    owner_->Record(kind_, member, std::string(member) + ArgList(args));
  }
  void Put(std::string_view member, const AutomationArg& value) override {
    owner_->Record(kind_, member, std::string(member) + "=" + spreadsheet::DescribeArg(value));
    // Only the first cell of a range receives the value; a number format covers the whole range
    // from cell_ to last_.
    if (kind_ == "Range" && SameName(member, "Value")) {
      owner_->SetValue(cell_, value);
    } else if (kind_ == "Range" && SameName(member, "NumberFormatLocal")) {
      owner_->formats.push_back({cell_, last_, std::get<std::string>(value)});
    } else if (kind_ == "Application" && SameName(member, "Visible")) {
      owner_->visible = std::get<bool>(value);
    }
  }

 private:
  std::shared_ptr<RecordingSpreadsheet> owner_;
  std::string kind_;
  std::pair<int, int> cell_;
  std::pair<int, int> last_;
};

}  // namespace

std::unique_ptr<AutomationObject> RecordingSpreadsheet::Application() {
  // shared_from_this requires that this spreadsheet is owned by a shared_ptr.
  return std::make_unique<Object>(shared_from_this(), "Application");
}

void RecordingSpreadsheet::Record(const std::string& kind, std::string_view member, const std::string& what) {
  // The call is logged before the failure checks, so the call that fails still appears in calls.
  calls.push_back(kind + "." + what);
  // calls.size() counts from 1 after the push, so a fail_at_call of 0 never fires.
  if (static_cast<int>(calls.size()) == fail_at_call) {
    throw AutomationError("call " + std::to_string(fail_at_call) + " failed");
  }
  // An empty rejected_member rejects nothing.
  if (!rejected_member.empty() && SameName(member, rejected_member)) {
    throw AutomationError(spreadsheet::UnknownMemberMessage(member));
  }
}

void RecordingSpreadsheet::SetValue(std::pair<int, int> cell, const AutomationArg& value) {
  // A value that is neither text nor a date keeps DescribeArg's text with type 'n'.
  char type = 'n';
  std::string text = spreadsheet::DescribeArg(value);
  if (const auto* given = std::get_if<std::string>(&value)) {
    text = *given;
    bool text_format = false;
    // The ranges are searched in order and the last one that contains the cell decides, so a later
    // format overrides an earlier one.
    for (const FormatRange& range : formats) {
      if (cell.first >= range.first.first && cell.first <= range.last.first && cell.second >= range.first.second &&
          cell.second <= range.last.second) {
        text_format = range.format == "@";
      }
    }
    // For text, the order of checks matters: an empty string gives 'e', a leading apostrophe is
    // removed and forces 't', and bare text is 't' only in a cell formatted "@", otherwise '?'.
    if (text.empty()) {
      type = 'e';
    } else if (text[0] == '\'') {
      text.erase(0, 1);
      type = 't';
    } else {
      type = text_format ? 't' : '?';
    }
  } else if (std::holds_alternative<spreadsheet::AutomationDate>(value)) {
    // Drops the first and last characters of DescribeArg's date text, which are its "#" marks; a
    // slash in what remains makes it a date, otherwise a time.
    text = text.substr(1, text.size() - 2);
    type = text.find('/') != std::string::npos ? 'd' : 'h';
  }
  cells[cell] = text;
  types[cell] = type;
}

std::string RecordingSpreadsheet::RowTypes(int row) const {
  std::string result;
  // The map is ordered by (row, column), so the cells of a row arrive from left to right.
  for (const auto& [cell, type] : types) {
    if (cell.first != row) continue;
    // Grows the string to the cell's column and fills the gaps with spaces: cells in columns 1 and
    // 4 of a row give "n  t".
    result.resize(std::max(result.size(), static_cast<size_t>(cell.second)), ' ');
    result[static_cast<size_t>(cell.second - 1)] = type;
  }
  return result;
}

std::vector<std::string> RecordingSpreadsheet::RowCells(int row) const {
  std::vector<std::string> result;
  for (const auto& [cell, text] : cells) {
    if (cell.first != row) continue;
    result.resize(std::max(result.size(), static_cast<size_t>(cell.second)));
    result[static_cast<size_t>(cell.second - 1)] = text;
  }
  return result;
}

}  // namespace headless
