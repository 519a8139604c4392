/*
 * Reads and writes list files as whole byte buffers split into lines, and fails with FileError
 * when the file cannot be read or written. Writes join the lines with CR LF and replace the file
 * as a whole. LoadUsableList records where a NUL cut the text and may convert UTF-8 text to
 * Shift-JIS. It then prepares the lines and returns nothing, filling `refusal`, when they are
 * unusable.
 */
#include "targets/list_file_io.h"

#include "base/file_error.h"
#include "base/text_file.h"
#include "targets/list_encoding.h"

namespace targets {

std::vector<std::string> ReadListFile(const std::string& path_cp932, size_t* nul_line) {
  std::string bytes;
  const Status status = ReadWholeFile(path_cp932, bytes);
  if (!status.ok()) throw FileError::CannotOpen(path_cp932, status.message());
  if (nul_line != nullptr) *nul_line = LineOfFirstNul(bytes);
  return SplitLines(bytes);
}

void WriteListFile(const std::string& path_cp932, const std::vector<std::string>& lines) {
  const Status status = WriteFileAtomic(path_cp932, JoinLinesCrLf(lines));
  if (!status.ok()) throw FileError::CannotCreate(path_cp932, status.message());
}

std::optional<LoadedList> LoadUsableList(const std::string& path_cp932, ListRefusal* refusal,
                                         const std::function<bool()>& read_as_utf8) {
  LoadedList list{path_cp932, {}, {}};
  std::string bytes;
  const Status status = ReadWholeFile(path_cp932, bytes);
  if (!status.ok()) throw FileError::CannotOpen(path_cp932, status.message());
  list.nul_line = LineOfFirstNul(bytes);
  // Only the bytes before the first NUL are tested and converted; with no NUL, find gives npos and
  // substr keeps the whole text.
  const std::string_view text = std::string_view(bytes).substr(0, bytes.find('\0'));
  // The callback runs last, so it is called only when it is given and the text passes the UTF-8
  // check.
  if (read_as_utf8 && LooksLikeUtf8(text) && read_as_utf8()) {
    list.from_utf8 = true;
    list.lines = SplitLines(Utf8ListToCp932(text, list.utf8_replaced));
  } else {
    list.lines = SplitLines(bytes);
  }
  list.prepared = PrepareList(list.lines);
  if (list.prepared.unusable) {
    if (refusal != nullptr) *refusal = {list.prepared.records, list.nul_line, list.prepared.unread_lines};
    return std::nullopt;
  }
  return list;
}

void AppendToTextFile(const std::string& path_cp932, const std::vector<std::string>& lines) {
  std::string bytes;
  if (FileExists(path_cp932)) {
    const Status status = ReadWholeFile(path_cp932, bytes);
    if (!status.ok()) throw FileError::CannotCreate(path_cp932, status.message());
    // A last line without its own end gets CR LF first, so the new lines do not run into it: "A"
    // plus {"B"} gives "A\r\nB\r\n".
    if (!bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r') bytes += "\r\n";
  }
  bytes += JoinLinesCrLf(lines);
  const Status status = WriteFileAtomic(path_cp932, bytes);
  if (!status.ok()) throw FileError::CannotCreate(path_cp932, status.message());
}

}  // namespace targets
