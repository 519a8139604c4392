#include "export/sheet_writer.h"

#include <algorithm>

#include "export/cell_types.h"
#include "export/export_rows.h"
#include "targets/comma_text.h"

namespace spreadsheet {

namespace {

void SetNumberFormats(AutomationObject& sheet, const std::string& last_row, ExportColumns columns) {
  for (const NumberFormatRange& range : NumberFormatsOf(columns)) {
    sheet.GetChild("Range", {std::string(range.first_cell), range.last_column + last_row})
        ->Put("NumberFormatLocal", std::string(range.format));
  }
}

// Formats the table A1 .. (widest column, last row) in the fixed order of the steps.
void FormatTable(AutomationObject& sheet, int widest, const std::string& last_row) {
  const std::string last_column = ColumnName(std::max(widest, 1));
  const AutomationArgs header = {std::string("A1"), last_column + "1"};
  const AutomationArgs whole = {std::string("A1"), last_column + last_row};
  const AutomationArgs last = {"A" + last_row, last_column + last_row};
  auto range = [&](const AutomationArgs& cells) { return sheet.GetChild("Range", cells); };

  range(header)->Put("HorizontalAlignment", kAlignCenter);
  range(whole)->Put("VerticalAlignment", kAlignCenter);
  range(whole)->GetChild("Rows")->Call("AutoFit");
  range(whole)->GetChild("Columns")->Call("AutoFit");
  for (const BorderStep& step : kBorderSteps) {
    const AutomationArgs& cells =
        step.part == TablePart::kHeader ? header : step.part == TablePart::kLast ? last : whole;
    range(cells)->GetChild("Borders", {step.index})->Put("LineStyle", step.line_style);
    range(cells)->GetChild("Borders", {step.index})->Put("Weight", step.weight);
  }
}

// The value that makes cell (row, column) of the sheet the type the cell's text calls for.
// Numbers go as numbers and dates and times as dates, never as text for the program to
// guess at. Text goes as it is into a text column (when the formats were set); anywhere
// else behind an apostrophe, which the program keeps out of the value: a code stays
// "0105", and a text beginning with "=" is no formula.
AutomationArg CellValue(int row, int column, const std::string& text, bool formats_set,
                        ExportColumns columns) {
  const TypedCell cell = TypeOfCell(row, column, text, columns);
  switch (cell.type) {
    case CellType::kEmpty:
      return std::string();
    case CellType::kNumber:
      return cell.value;
    case CellType::kDate:
    case CellType::kTime:
      return AutomationDate{cell.value};
    case CellType::kText:
      break;
  }
  if (formats_set && FormatOfColumn(column, row == 1, columns) == ColumnFormat::kText) return text;
  return "'" + text;
}

}  // namespace

int WidestRow(const std::vector<std::string>& rows) {
  std::vector<std::string> cells;
  size_t widest = 0;
  for (const std::string& row : rows) {
    targets::SplitCommaText(row, cells);
    widest = std::max(widest, cells.size());
  }
  return static_cast<int>(widest);
}

std::string WriteSheet(AutomationObject& application, const std::vector<std::string>& rows,
                       SheetProgress* progress, const std::function<bool()>& stop_requested,
                       ExportColumns columns) {
  const int row_count = static_cast<int>(rows.size());
  if (progress) {
    progress->SetPosition(0);
    progress->SetMax(row_count / 10);
  }
  const auto book = application.GetChild("WorkBooks")->GetChild("Add");
  const auto sheet = book->GetChild("WorkSheets")->GetChild("Item", {1});
  const std::string last_row = std::to_string(row_count);
  if (progress) SetNumberFormats(*sheet, last_row, columns);

  std::vector<std::string> cells;
  size_t widest = 0;
  for (int i = 1; i <= row_count; ++i) {
    if (stop_requested && stop_requested()) break;
    targets::SplitCommaText(rows[static_cast<size_t>(i - 1)], cells);
    if (progress) progress->SetPosition(i / 10);
    widest = std::max(widest, cells.size());
    for (size_t j = 0; j < cells.size(); ++j) {
      const int column = static_cast<int>(j + 1);
      sheet->GetChild("Cells", {i, column})->Put("Value", CellValue(i, column, cells[j], progress != nullptr, columns));
    }
  }
  FormatTable(*sheet, static_cast<int>(widest), last_row);
  application.Put("Visible", true);
  return application.GetText("Caption");
}

}  // namespace spreadsheet
