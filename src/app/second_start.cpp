/*
 * Builds and checks the second-start note, a list file path ended by a NUL.
 */
#include "app/second_start.h"

#include <cstring>

#include "app/file_names.h"

namespace app {

std::string SecondStartListFile(const std::vector<std::string>& args) {
  // No arguments, or the registration switch "-Inst", name no list file.
  if (args.empty() || args.front() == "-Inst") return {};
  return ExpandFileName(args.front());
}

std::string SecondStartNote(const std::string& list_file) {
  return list_file + '\0';
}

std::optional<std::string> ParseSecondStartNote(const void* data, std::size_t size) {
  if (data == nullptr || size == 0 || size > kSecondStartMaxBytes) return std::nullopt;
  const char* bytes = static_cast<const char*>(data);
  // The name ends at the first NUL; any bytes after it are ignored.
  const void* nul = std::memchr(bytes, '\0', size);
  if (nul == nullptr) return std::nullopt;
  std::string list_file(bytes, static_cast<const char*>(nul));
  for (const char c : list_file) {
    if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
  }
  return list_file;
}

}  // namespace app
