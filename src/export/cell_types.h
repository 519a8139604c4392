// What each cell of the export's sheet becomes: text, a number, a date or a time. Both the
// spreadsheet program and the .xlsx file get the same types, so that a sheet can be
// sorted by date and a column of numbers summed, while codes keep their leading zeros.
#pragma once

#include <string>
#include <string_view>

namespace spreadsheet {

// The export's columns: those of the database (the worked field's later entries in K),
// or those of a log file, which adds a column "QSL" after "Mode" (K) and moves the worked
// field's later entries to L.
enum class ExportColumns { kDatabase, kWithQsl };

// The number format of a column, by its position (1 = A) and whether the row is the
// header: text in B..F and I..K (I..L with the QSL column), a date in G and a time in H
// below the header, general elsewhere.
enum class ColumnFormat { kGeneral, kText, kDate, kTime };
ColumnFormat FormatOfColumn(int column, bool header_row, ExportColumns columns = ExportColumns::kDatabase);

enum class CellType { kEmpty, kText, kNumber, kDate, kTime };
struct TypedCell {
  CellType type = CellType::kEmpty;
  // A number, or a date or time as the spreadsheet's serial (days since 1899/12/30, the
  // time of day as a fraction).
  double value = 0;
};

// The cell of sheet row `row` (1 = the header) and column `column` (1 = A) that holds
// `text`:
// - the header, and every cell of a text column, is text;
// - in the date column a date "yyyy/mm/dd" (from 1901) is a date; in the time column
//   "hh:mm" or "hh:mm:ss" is a time;
// - in a general column a plain decimal number that the sheet shows as written (no
//   leading zero, no trailing zero after the point, no sign but "-", at most 11 digits)
//   is a number;
// - anything else is text: codes such as "0105", call signs, long numbers.
TypedCell TypeOfCell(int row, int column, std::string_view text,
                     ExportColumns columns = ExportColumns::kDatabase);

}  // namespace spreadsheet
