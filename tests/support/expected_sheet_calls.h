// The calls the export makes into the spreadsheet program, in order, as a table: the
// workbook and sheet, the four number formats, one Cells/Value pair per cell (each value
// of the type the cell must have), the ten
// formatting steps with each range and border fetched anew, then Visible and Caption.
// Written out here from what the export must do, not from its code; unit tests compare
// the recording object model's log with it, end-to-end tests the stand-in server's.
#pragma once

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

namespace sheet_calls {

inline std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Columns B to F and I to K are formatted as text, the header row included.
inline bool TextColumn(size_t column) { return (column >= 2 && column <= 6) || (column >= 9 && column <= 11); }

// The type cell (row, column) (from 1) holding `text` must have: 't' text, 'n' number,
// 'd' date, 'h' time, 'e' empty. The header and the text columns hold text; the date
// column G a date "yyyy/mm/dd" and the time column H a time "hh:mm"; the other columns a
// number where the text is a plain number written as a sheet shows it (no leading zero,
// no trailing zero after the point, up to 11 digits); everything else is text.
inline char ExpectedType(size_t row, size_t column, const std::string& text) {
  if (text.empty()) return 'e';
  if (row == 1 || TextColumn(column)) return 't';
  if (column == 7) return std::regex_match(text, std::regex("(19|20)[0-9]{2}/[01][0-9]/[0-3][0-9]")) ? 'd' : 't';
  if (column == 8) return std::regex_match(text, std::regex("[0-2][0-9]:[0-5][0-9]")) ? 'h' : 't';
  const bool number = std::regex_match(text, std::regex("-?(0|[1-9][0-9]*)(\\.[0-9]*[1-9])?")) && text != "-0" &&
                      std::count_if(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }) <= 11;
  return number ? 'n' : 't';
}

// The types of a row of cells, one letter each.
inline std::string ExpectedTypes(size_t row, const std::vector<std::string>& cells) {
  std::string types;
  for (size_t j = 0; j < cells.size(); ++j) types += ExpectedType(row, j + 1, cells[j]);
  return types;
}

// The assignment that gives the cell its value and type: a number or a date as such, and
// a text outside the text columns behind the apostrophe that keeps it text.
inline std::string ValueCall(size_t row, size_t column, const std::string& text) {
  switch (ExpectedType(row, column, text)) {
    case 'n': return "Range.Value=" + text;
    case 'd':
    case 'h': return "Range.Value=#" + text + "#";
    case 'e': return "Range.Value=\"\"";
    default: return "Range.Value=" + Quoted((TextColumn(column) ? "" : "'") + text);
  }
}

// `cells`: the rows written (each a list of cell texts); `row_count`: the rows of the row
// set (the ranges reach it even when fewer were written); `last_column`: the widest row's
// column name.
inline std::vector<std::string> Expected(const std::vector<std::vector<std::string>>& cells,
                                         int row_count, const std::string& last_column) {
  const std::string n = std::to_string(row_count);
  std::vector<std::string> calls = {
      "Application.WorkBooks()",
      "Workbooks.Add()",
      "Workbook.WorkSheets()",
      "Sheets.Item(1)",
      "Sheet.Range(\"B1\",\"F" + n + "\")", "Range.NumberFormatLocal=\"@\"",
      "Sheet.Range(\"G2\",\"G" + n + "\")", "Range.NumberFormatLocal=\"yy/mm/dd\"",
      "Sheet.Range(\"H2\",\"H" + n + "\")", "Range.NumberFormatLocal=\"hh:mm\"",
      "Sheet.Range(\"I1\",\"K" + n + "\")", "Range.NumberFormatLocal=\"@\"",
  };
  for (size_t i = 0; i < cells.size(); ++i) {
    for (size_t j = 0; j < cells[i].size(); ++j) {
      calls.push_back("Sheet.Cells(" + std::to_string(i + 1) + "," + std::to_string(j + 1) + ")");
      calls.push_back(ValueCall(i + 1, j + 1, cells[i][j]));
    }
  }
  const std::string header = "Sheet.Range(\"A1\",\"" + last_column + "1\")";
  const std::string whole = "Sheet.Range(\"A1\",\"" + last_column + n + "\")";
  const std::string last = "Sheet.Range(\"A" + n + "\",\"" + last_column + n + "\")";
  const std::vector<std::string> formatting = {
      header, "Range.HorizontalAlignment=-4108",
      whole, "Range.VerticalAlignment=-4108",
      whole, "Range.Rows()", "Range.AutoFit()",
      whole, "Range.Columns()", "Range.AutoFit()",
      whole, "Range.Borders(11)", "Border.LineStyle=0",
      whole, "Range.Borders(11)", "Border.Weight=1",
      whole, "Range.Borders(12)", "Border.LineStyle=0",
      whole, "Range.Borders(12)", "Border.Weight=1",
      header, "Range.Borders(8)", "Border.LineStyle=1",
      header, "Range.Borders(8)", "Border.Weight=3",
      header, "Range.Borders(9)", "Border.LineStyle=1",
      header, "Range.Borders(9)", "Border.Weight=2",
      last, "Range.Borders(9)", "Border.LineStyle=1",
      last, "Range.Borders(9)", "Border.Weight=3",
      whole, "Range.Borders(7)", "Border.LineStyle=1",
      whole, "Range.Borders(7)", "Border.Weight=3",
      whole, "Range.Borders(10)", "Border.LineStyle=1",
      whole, "Range.Borders(10)", "Border.Weight=3",
      "Application.Visible=true",
      "Application.Caption()",
  };
  calls.insert(calls.end(), formatting.begin(), formatting.end());
  return calls;
}

}  // namespace sheet_calls
