#include "base/leftover_files.h"

#include <limits>
#include <mutex>
#include <random>
#include <set>
#include <system_error>

#include "base/platform.h"

namespace leftovers {

namespace {

// Reads a decimal number of at most `max_digits` digits that ends just before `end`
// (moved to its first digit); nothing when there is none or it is too big.
template <class Char>
bool NumberBefore(std::basic_string_view<Char> name, size_t& end, size_t max_digits, std::uint64_t& value) {
  size_t begin = end;
  while (begin > 0 && name[begin - 1] >= Char('0') && name[begin - 1] <= Char('9') && end - begin < max_digits) {
    --begin;
  }
  if (begin == end) return false;
  if (begin > 0 && name[begin - 1] >= Char('0') && name[begin - 1] <= Char('9')) return false;  // too long
  value = 0;
  for (size_t i = begin; i < end; ++i) value = value * 10 + static_cast<std::uint64_t>(name[i] - Char('0'));
  end = begin;
  return true;
}

template <class Char>
bool EndsWithAscii(std::basic_string_view<Char> name, size_t end, std::string_view ascii) {
  if (end < ascii.size()) return false;
  for (size_t i = 0; i < ascii.size(); ++i) {
    if (name[end - ascii.size() + i] != Char(ascii[i])) return false;
  }
  return true;
}

// Reads "<prefix><pid>-<n><suffix>" backwards from the end of `name`; `end` is left on
// the prefix's end. 0 when the name is not of that form.
template <class Char>
std::uint32_t PidBefore(std::basic_string_view<Char> name, std::string_view prefix, std::string_view suffix,
                        size_t& end) {
  end = name.size();
  std::uint64_t n = 0;
  std::uint64_t pid = 0;
  if (!EndsWithAscii(name, end, suffix)) return 0;
  end -= suffix.size();
  if (!NumberBefore(name, end, 9, n) || !EndsWithAscii(name, end, "-")) return 0;
  end -= 1;
  if (!NumberBefore(name, end, 10, pid) || pid == 0 || pid > std::numeric_limits<std::uint32_t>::max()) return 0;
  if (!EndsWithAscii(name, end, prefix)) return 0;
  end -= prefix.size();
  return static_cast<std::uint32_t>(pid);
}

template <class Char>
std::uint32_t OwnerOf(std::basic_string_view<Char> name) {
  size_t end = 0;
  // Beside a file: the file's own name must come first.
  if (const std::uint32_t pid = PidBefore(name, ".sorvano-", ".tmp", end); pid != 0 && end > 0) return pid;
  for (const TempFolderKind& kind : {kExportWorkbook, kTallyDatabase, kDownload}) {
    const std::string prefix = "sorvano-" + std::string(kind.word) + "-";
    if (const std::uint32_t pid = PidBefore(name, prefix, kind.extension, end); pid != 0 && end == 0) return pid;
  }
  return 0;
}

}  // namespace

std::uint32_t OwnerOfName(const std::filesystem::path& file_name) {
  const auto& native = file_name.native();
  return OwnerOf(std::basic_string_view<std::filesystem::path::value_type>(native));
}

int RemoveLeftoverTempFiles(const std::filesystem::path& folder) {
  int removed = 0;
  std::error_code error;
  std::filesystem::directory_iterator entries(folder.empty() ? std::filesystem::path(".") : folder, error);
  for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    const std::filesystem::path& path = entries->path();
    const std::uint32_t pid = OwnerOfName(path.filename());
    if (pid == 0) continue;
    // Only plain files: never a folder, and not what a link of that name points at.
    std::error_code status_error;
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, status_error))) continue;
    if (platform::ProcessMayHaveWritten(pid, path)) continue;
    std::error_code remove_error;
    if (std::filesystem::remove(path, remove_error)) ++removed;
  }
  return removed;
}

void RemoveLeftoverTempFilesOnce(const std::filesystem::path& folder) {
  static std::mutex mutex;
  static std::set<std::filesystem::path> done;
  std::error_code error;
  std::filesystem::path key = std::filesystem::absolute(folder, error).lexically_normal();
  if (error) key = folder;
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (!done.insert(key).second) return;
  }
  RemoveLeftoverTempFiles(folder);
}

std::filesystem::path NewTempFolderPath(const std::filesystem::path& folder, const TempFolderKind& kind) {
  const std::uint32_t pid = platform::CurrentProcessId();
  std::random_device random;
  while (true) {
    std::filesystem::path path = folder / TempFolderName(kind, pid, random() % 1000000000u);
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    // An error other than "not found" comes back when the file is made, with its reason.
    if (status.type() == std::filesystem::file_type::not_found || status.type() == std::filesystem::file_type::none) {
      return path;
    }
  }
}

}  // namespace leftovers
