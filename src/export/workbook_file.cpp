#include "export/workbook_file.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <tuple>

#include "base/cp932.h"
#include "base/file_faults.h"
#include "base/leftover_files.h"
#include "base/platform.h"
#include "export/cell_types.h"
#include "export/sheet_writer.h"
#include "targets/comma_text.h"

namespace spreadsheet {

namespace {

constexpr double kMaxColumnWidth = 60;
constexpr size_t kDateWidth = 8;  // yy/mm/dd
constexpr size_t kTimeWidth = 5;  // hh:mm

// "一時フォルダ " folder " にブックを作れません: " reason
constexpr const char* kTextTempFolder = "\x88\xea\x8e\x9e\x83t\x83H\x83\x8b\x83_ ";
constexpr const char* kTextCannotMake =
    " \x82\xc9\x83u\x83" "b\x83N\x82\xf0\x8d\xec\x82\xea\x82\xdc\x82\xb9\x82\xf1: ";
// "一時フォルダがありません: "
constexpr const char* kTextNoTempFolder =
    "\x88\xea\x8e\x9e\x83t\x83H\x83\x8b\x83_\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1: ";
// "ディスクに空きがありません"
constexpr const char* kTextDiskFull =
    "\x83" "f\x83" "B\x83X\x83N\x82\xc9\x8b\xf3\x82\xab\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1";
// "書き込みが許可されていません"
constexpr const char* kTextNoWriteAccess =
    "\x8f\x91\x82\xab\x8d\x9e\x82\xdd\x82\xaa\x8b\x96\x89\xc2\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb9\x82\xf1";
// "フォルダがありません"
constexpr const char* kTextNoFolder = "\x83t\x83H\x83\x8b\x83_\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1";
// "フォルダ名にこのシステムの文字コードで表せない文字があります"
constexpr const char* kTextNameNotNarrow =
    "\x83t\x83H\x83\x8b\x83_\x96\xbc\x82\xc9\x82\xb1\x82\xcc\x83V\x83X\x83" "e\x83\x80\x82\xcc\x95\xb6"
    "\x8e\x9a\x83R\x81[\x83h\x82\xc5\x95\x5c\x82\xb9\x82\xc8\x82\xa2\x95\xb6\x8e\x9a\x82\xaa\x82\xa0\x82\xe8"
    "\x82\xdc\x82\xb7";
// "ブックの "
constexpr const char* kTextWorkbookRow = "\x83u\x83" "b\x83N\x82\xcc ";
// " 行目は " n " 列あり、シートの列 (16384 列まで) に収まりません"
constexpr const char* kTextRowIs = " \x8ds\x96\xda\x82\xcd ";
constexpr const char* kTextTooManyColumns =
    " \x97\xf1\x82\xa0\x82\xe8\x81" "A\x83V\x81[\x83g\x82\xcc\x97\xf1 (16384 \x97\xf1\x82\xdc\x82\xc5) "
    "\x82\xc9\x8e\xfb\x82\xdc\x82\xe8\x82\xdc\x82\xb9\x82\xf1";
// " 行目に 32767 文字を超える項目があり、ブックのセルに収まりません"
constexpr const char* kTextCellTooLong =
    " \x8ds\x96\xda\x82\xc9 32767 \x95\xb6\x8e\x9a\x82\xf0\x92\xb4\x82\xa6\x82\xe9\x8d\x80\x96\xda\x82\xaa\x82\xa0"
    "\x82\xe8\x81" "A\x83u\x83" "b\x83N\x82\xcc\x83Z\x83\x8b\x82\xc9\x8e\xfb\x82\xdc\x82\xe8\x82\xdc\x82\xb9\x82\xf1";

// The formats of the sheet, one for each combination of number format and borders, made
// when first used (libxlsxwriter formats belong to the workbook).
class Formats {
 public:
  explicit Formats(lxw_workbook* book) : book_(book) {}

  lxw_format* For(ColumnFormat number, bool header, bool last_row, bool left, bool right) {
    const auto key = std::make_tuple(number, header, last_row, left, right);
    auto found = formats_.find(key);
    if (found != formats_.end()) return found->second;
    lxw_format* format = workbook_add_format(book_);
    switch (number) {
      case ColumnFormat::kText: format_set_num_format(format, "@"); break;
      case ColumnFormat::kDate: format_set_num_format(format, "yy/mm/dd"); break;
      case ColumnFormat::kTime: format_set_num_format(format, "hh:mm"); break;
      case ColumnFormat::kGeneral: break;
    }
    format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
    if (header) {
      format_set_align(format, LXW_ALIGN_CENTER);
      format_set_top(format, LXW_BORDER_MEDIUM);
      format_set_bottom(format, LXW_BORDER_THIN);
    }
    if (last_row) format_set_bottom(format, LXW_BORDER_MEDIUM);
    if (left) format_set_left(format, LXW_BORDER_MEDIUM);
    if (right) format_set_right(format, LXW_BORDER_MEDIUM);
    formats_.emplace(key, format);
    return format;
  }

 private:
  lxw_workbook* book_;
  std::map<std::tuple<ColumnFormat, bool, bool, bool, bool>, lxw_format*> formats_;
};

// Most cells (numbers, call signs, dates) are plain ASCII, which needs no conversion.
std::string Utf8Of(const std::string& cp932) {
  for (char c : cp932) {
    if (static_cast<unsigned char>(c) >= 0x80) return platform::Cp932ToUtf8(cp932);
  }
  return cp932;
}

size_t CharacterCount(std::string_view cp932) {
  size_t count = 0;
  for (size_t i = 0; i < cp932.size(); i += cp932::CharLength(cp932, i)) ++count;
  return count;
}

// The reason a file operation of the library failed, from the C library's error number.
std::string SystemReason(int error, lxw_error library_error) {
  switch (error) {
    case ENOSPC: return kTextDiskFull;
    case EACCES:
    case EPERM:
    case EROFS: return kTextNoWriteAccess;
    case ENOENT:
    case ENOTDIR: return kTextNoFolder;
    case 0: return lxw_strerror(library_error);
    default: return std::strerror(error);
  }
}

// Some C libraries (Wine's among them) leave errno unset when a write finds the disk
// full: a folder left with less room than the workbook needs is then the cause.
int CauseOfFileError(int error, const std::filesystem::path& folder, std::uintmax_t room_needed) {
  if (error != 0) return error;
  std::error_code failed;
  const std::filesystem::space_info room = std::filesystem::space(folder, failed);
  return !failed && room.available < room_needed ? ENOSPC : 0;
}

// Failures of the library that come from the files it writes (the workbook and its own
// scratch files, all in the temporary folder).
bool IsFileError(lxw_error error) {
  switch (error) {
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
      return true;
    default:
      return false;
  }
}

Status TempFolderError(const std::filesystem::path& folder, const std::string& reason) {
  // Windows gives the folder with a trailing separator; it is named without one.
  const std::filesystem::path shown =
      !folder.has_filename() && folder.has_relative_path() ? folder.parent_path() : folder;
  return Status::Error(kTextTempFolder + platform::Cp932FromPath(shown) + kTextCannotMake + reason);
}

// The library opens files by narrow name, which cannot say every name on Windows: the
// workbook is made in the temporary folder under a plain name, then copied beside the
// list whole and moved into place, as every file the program writes.
// The name carries this run's id, so that a later run can tell the file of a run that
// was killed from one still being written; what killed runs left there goes first.
std::filesystem::path TemporaryWorkbookPath(const std::filesystem::path& folder) {
  leftovers::RemoveLeftoverTempFilesOnce(folder);
  return leftovers::NewTempFolderPath(folder, leftovers::kExportWorkbook);
}

Status MoveInPlace(const std::filesystem::path& made, const std::filesystem::path& path) {
  std::string bytes;
  // Our own workbook: read whole, whatever its size (the limit is for lists and settings).
  Status status = platform::ReadFileBytes(made, bytes, std::numeric_limits<std::uintmax_t>::max());
  platform::RemoveFileQuietly(made);
  if (!status.ok()) return TempFolderError(made.parent_path(), status.message());
  leftovers::RemoveLeftoverTempFilesOnce(path.parent_path());
  std::filesystem::path beside;
  status = platform::WriteTempFileBeside(path, bytes, beside);
  if (status.ok()) {
    status = platform::MoveFileOver(beside, path);
    if (!status.ok()) platform::RemoveFileQuietly(beside);
  }
  if (!status.ok()) return Status::Error(platform::Cp932FromPath(path) + ": " + status.message());
  return status;
}

// Writes the rows into the sheet. Each row gets its own cells; the table's edges that a
// short row does not reach get an empty bordered cell (the right edge, and the whole
// header and last row), so that one wide line does not widen every row. `widths`
// receives each column's widest shown text.
lxw_error WriteRows(lxw_worksheet* sheet, Formats& formats, const std::vector<std::string>& rows, int widest,
                    ExportColumns columns, std::vector<size_t>& widths) {
  const int row_count = static_cast<int>(rows.size());
  int formatted_columns = 0;  // up to the last column that has a number format
  for (int column = 1; column <= widest; ++column) {
    if (FormatOfColumn(column, false, columns) != ColumnFormat::kGeneral) formatted_columns = column;
    if (column > 64) break;  // the formats name a few columns at the left
  }
  std::vector<std::string> cells;
  for (int i = 0; i < row_count; ++i) {
    targets::SplitCommaText(rows[static_cast<size_t>(i)], cells);
    const bool header = i == 0;
    const bool last = i == row_count - 1;
    const lxw_row_t row = static_cast<lxw_row_t>(i);
    auto format_of = [&](int j) {
      return formats.For(FormatOfColumn(j + 1, header, columns), header, last, j == 0, j == widest - 1);
    };
    const int own = static_cast<int>(cells.size());
    for (int j = 0; j < own; ++j) {
      const lxw_col_t column = static_cast<lxw_col_t>(j);
      const std::string& text = cells[static_cast<size_t>(j)];
      const TypedCell cell = TypeOfCell(i + 1, j + 1, text, columns);
      lxw_error error = LXW_NO_ERROR;
      size_t width = 0;
      switch (cell.type) {
        case CellType::kEmpty:
          error = worksheet_write_blank(sheet, row, column, format_of(j));
          break;
        case CellType::kText:
          // Shift-JIS bytes come near the width in characters of a fixed-pitch font.
          width = text.size();
          error = worksheet_write_string(sheet, row, column, Utf8Of(text).c_str(), format_of(j));
          break;
        case CellType::kNumber:
          width = text.size();
          error = worksheet_write_number(sheet, row, column, cell.value, format_of(j));
          break;
        case CellType::kDate:
        case CellType::kTime:
          width = cell.type == CellType::kDate ? kDateWidth : kTimeWidth;
          error = worksheet_write_number(sheet, row, column, cell.value, format_of(j));
          break;
      }
      if (error != LXW_NO_ERROR) return error;
      widths[static_cast<size_t>(j)] = std::max(widths[static_cast<size_t>(j)], width);
    }
    // A short row still gets the columns of a number format (text, dates, times), as the
    // spreadsheet program's column ranges set them, so that what the operator types there
    // later reads as the column's kind; beyond them only the table's right edge.
    const int formatted_to = header || last ? widest : std::min(widest, formatted_columns);
    for (int j = own; j < formatted_to; ++j) {
      const lxw_error error = worksheet_write_blank(sheet, row, static_cast<lxw_col_t>(j), format_of(j));
      if (error != LXW_NO_ERROR) return error;
    }
    const int edge = widest - 1;
    if (edge >= std::max(own, formatted_to)) {
      const lxw_error error = worksheet_write_blank(sheet, row, static_cast<lxw_col_t>(edge), format_of(edge));
      if (error != LXW_NO_ERROR) return error;
    }
  }
  return LXW_NO_ERROR;
}

}  // namespace

UnwritableRow FindUnwritableRow(const std::vector<std::string>& rows) {
  std::vector<std::string> cells;
  for (size_t i = 0; i < rows.size(); ++i) {
    targets::SplitCommaText(rows[i], cells);
    UnwritableRow found{static_cast<int>(i), static_cast<int>(cells.size()), false};
    if (found.cells > kMaxSheetColumns) return found;
    for (const std::string& cell : cells) {
      if (cell.size() > kMaxCellCharacters && CharacterCount(cell) > kMaxCellCharacters) {
        found.cell_too_long = true;
        return found;
      }
    }
  }
  return {};
}

std::string UnwritableReason(const UnwritableRow& row) {
  if (row.cell_too_long) return kTextCellTooLong;
  return kTextRowIs + std::to_string(row.cells) + kTextTooManyColumns;
}

Status WriteWorkbookFile(const std::filesystem::path& path, const std::vector<std::string>& rows,
                         ExportColumns columns) {
  const UnwritableRow unwritable = FindUnwritableRow(rows);
  if (unwritable.row >= 0) {
    return Status::Error(kTextWorkbookRow + std::to_string(unwritable.row + 1) + UnwritableReason(unwritable));
  }
  std::error_code folder_error;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(folder_error);
  if (folder_error || !std::filesystem::is_directory(folder, folder_error)) {
    return Status::Error(kTextNoTempFolder + (folder.empty() ? folder_error.message() : platform::Cp932FromPath(folder)));
  }
  const std::filesystem::path made = TemporaryWorkbookPath(folder);
  const std::optional<std::string> file_name = platform::NarrowFileName(made);
  const std::optional<std::string> folder_name = platform::NarrowFileName(folder);
  if (!file_name || !folder_name) return TempFolderError(folder, kTextNameNotNarrow);

  // Rows go straight to the file in order, without a shared string table: less memory
  // and time for a big list. The library's scratch files go to the same folder.
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  std::string scratch_folder = *folder_name;
  options.tmpdir = scratch_folder.data();
  errno = 0;
  lxw_workbook* book = workbook_new_opt(file_name->c_str(), &options);
  if (book == nullptr) return TempFolderError(folder, SystemReason(errno, LXW_ERROR_MEMORY_MALLOC_FAILED));
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  if (sheet == nullptr) {
    const int cause = errno;
    workbook_close(book);
    platform::RemoveFileQuietly(made);
    return TempFolderError(folder, SystemReason(cause, LXW_ERROR_CREATING_TMPFILE));
  }
  Formats formats(book);

  const int widest = std::max(WidestRow(rows), 1);
  std::vector<size_t> widths(static_cast<size_t>(widest), 0);
  lxw_error error = WriteRows(sheet, formats, rows, widest, columns, widths);
  for (int j = 0; j < widest && error == LXW_NO_ERROR; ++j) {
    const double width = std::min(kMaxColumnWidth, static_cast<double>(widths[static_cast<size_t>(j)]) + 2);
    error = worksheet_set_column(sheet, static_cast<lxw_col_t>(j), static_cast<lxw_col_t>(j), width, nullptr);
  }
  if (error == LXW_NO_ERROR) worksheet_freeze_panes(sheet, 1, 0);

  // A test can make the library's writing of the file fail as a full disk would.
  const bool injected = platform::faults::StepFails();
  errno = 0;
  lxw_error closed = workbook_close(book);
  int cause = errno;
  if (injected && closed == LXW_NO_ERROR) {
    closed = LXW_ERROR_ZIP_FILE_OPERATION;
    cause = ENOSPC;
  }
  if (error != LXW_NO_ERROR || closed != LXW_NO_ERROR) {
    platform::RemoveFileQuietly(made);
    if (error == LXW_NO_ERROR && IsFileError(closed)) {
      // The rows' text and a megabyte more: a workbook never needs as much as that.
      std::uintmax_t room_needed = std::uintmax_t{1} << 20;
      for (const std::string& row : rows) room_needed += row.size();
      return TempFolderError(folder, SystemReason(CauseOfFileError(cause, folder, room_needed), closed));
    }
    return Status::Error(platform::Cp932FromPath(path) + ": " + lxw_strerror(error != LXW_NO_ERROR ? error : closed));
  }
  return MoveInPlace(made, path);
}

std::string WorkbookFileName(std::string_view list_file, std::string_view date,
                             const std::function<bool(const std::string&)>& exists) {
  // The extension is the last "." after the last folder separator, found on whole
  // characters ("\" can be the second byte of a double-byte character).
  size_t dot = std::string_view::npos;
  for (size_t i = 0; i < list_file.size(); i += cp932::CharLength(list_file, i)) {
    const char c = list_file[i];
    if (c == '\\' || c == '/' || c == ':') dot = std::string_view::npos;
    if (c == '.') dot = i;
  }
  const std::string stem = std::string(list_file.substr(0, std::min(dot, list_file.size()))) + "_" +
                           std::string(date);
  std::string name = stem + ".xlsx";
  for (int n = 2; exists(name); ++n) name = stem + "_" + std::to_string(n) + ".xlsx";
  return name;
}

}  // namespace spreadsheet
