// The export's sheet as an .xlsx file, for machines without a spreadsheet program: the
// same cells, typed as the spreadsheet program gets them (numbers, dates and times as
// such, codes as text), the same number formats, header alignment and borders as the
// sheet that WriteSheet builds, with the title row frozen and columns as wide as their
// contents. Written with libxlsxwriter.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "export/cell_types.h"

namespace spreadsheet {

// The columns a sheet has (A to XFD), and the characters a cell holds.
inline constexpr int kMaxSheetColumns = 16384;
inline constexpr size_t kMaxCellCharacters = 32767;

// A row that no sheet can hold: more cells than a sheet has columns, or a cell longer
// than a cell holds.
struct UnwritableRow {
  int row = -1;  // in `rows`, 0 = the header; -1 when every row fits
  int cells = 0;
  bool cell_too_long = false;
};
UnwritableRow FindUnwritableRow(const std::vector<std::string>& rows);

// Why the row cannot be written, to follow its line number in a message: " 行目は 16390
// 列あり、..." (Shift-JIS).
std::string UnwritableReason(const UnwritableRow& row);

// Writes `rows` (comma text, header first, Shift-JIS) as a workbook of one sheet. The
// library makes it in the temporary folder; it is then copied beside `path` and moved
// into place, so that a failure at any step leaves nothing under `path` and nothing in
// the temporary folder. A failure in the temporary folder is reported with that folder's
// name, a failure at `path` with its name.
// `columns` says where the text, date and time columns are.
Status WriteWorkbookFile(const std::filesystem::path& path, const std::vector<std::string>& rows,
                         ExportColumns columns = ExportColumns::kDatabase);

// Where the workbook of list `list_file` (a Shift-JIS path) made on `date` (yyyymmdd) goes:
// beside the list, "<list name>_<date>.xlsx", or with "_2", "_3" ... before the extension
// while `exists` says a name is taken. Shift-JIS.
std::string WorkbookFileName(std::string_view list_file, std::string_view date,
                             const std::function<bool(const std::string&)>& exists);

}  // namespace spreadsheet
