// Temporary files of our own runs. Every file the program and its tools replace is first
// written under a temporary name that carries the writing process's id; a run that is
// killed in the middle leaves that file behind. A later run removes such files of runs
// that have ended, and nothing else: not a file of another program (the name tells ours),
// not one that a run still going may be writing (the id tells whose it is).
//
// The names (pid and n in decimal; n counts the tries at a free name beside a file, and
// is random in the temporary folder, which other users may share):
//   "<file>.sorvano-<pid>-<n>.tmp"           beside the file being replaced
//   "sorvano-export-<pid>-<n>.xlsx"          the export's workbook in the temporary folder
//   "sorvano-tally-<pid>-<n>.mst"            the converted ADIF log of older builds of the
//                                            command-line tally (swept, no longer made)
//   "sorvano-download-<pid>-<n>.tmp"         the about dialog's download while it arrives
// The name helpers are inline, for the database library, which links nothing of ours.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace leftovers {

// ".sorvano-<pid>-<n>.tmp", to be appended to the name of the file being replaced.
inline std::string BesideSuffix(std::uint32_t pid, int n) {
  return ".sorvano-" + std::to_string(pid) + "-" + std::to_string(n) + ".tmp";
}

// What a file of ours in the temporary folder is for: its name's middle word and extension.
struct TempFolderKind {
  std::string_view word;
  std::string_view extension;
};
inline constexpr TempFolderKind kExportWorkbook{"export", ".xlsx"};
inline constexpr TempFolderKind kTallyDatabase{"tally", ".mst"};
inline constexpr TempFolderKind kDownload{"download", ".tmp"};

// "sorvano-<word>-<pid>-<n><extension>"; n below 10^9.
inline std::string TempFolderName(const TempFolderKind& kind, std::uint32_t pid, std::uint32_t n) {
  return "sorvano-" + std::string(kind.word) + "-" + std::to_string(pid) + "-" + std::to_string(n) +
         std::string(kind.extension);
}

// The id of the run that a file of this name belongs to, or 0 when the name is not one
// of ours.
std::uint32_t OwnerOfName(const std::filesystem::path& file_name);

// Removes from `folder` the files of ours (by name) whose run has ended, or whose id a
// newer process has taken since the file was last written. Files that cannot be removed
// (another program holds them open, no permission) stay, silently; so does everything
// when the folder cannot be listed. Returns the number removed.
int RemoveLeftoverTempFiles(const std::filesystem::path& folder);

// The same, at most once a run for each folder: for writers that may run every second.
void RemoveLeftoverTempFilesOnce(const std::filesystem::path& folder);

// A new name of kind `kind` for this run in `folder`: nothing of that name exists there,
// not even a link. The caller creates the file.
std::filesystem::path NewTempFolderPath(const std::filesystem::path& folder, const TempFolderKind& kind);

}  // namespace leftovers
