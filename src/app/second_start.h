// A second start of the program file while it already runs: the second process hands
// the list file it was started with to the running one and ends. The note travels as a
// WM_COPYDATA with a code of our own, which the logging program never sends: the list
// file's full path in Shift-JIS, ended by a NUL (empty for a start without a list).
#pragma once

#include "ui/not_in_core.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// dwData of the note ("SVL1").
inline constexpr std::uint32_t kSecondStartCode = 0x53564C31;
// The longest Windows path (32767 UTF-16 units) in Shift-JIS, and its NUL.
inline constexpr std::size_t kSecondStartMaxBytes = 2 * 32767 + 1;

// The list file that a start with `args` names, as a full path from the folder the
// program was started in; empty when it names none.
std::string SecondStartListFile(const std::vector<std::string>& args);

// The note's bytes for `list_file` (full path or empty), its NUL included.
std::string SecondStartNote(const std::string& list_file);

// The list file a received note names (empty: none, only come to the front), or nothing
// when the block is not a well-formed note: no data, too long, no NUL, or control
// characters in the name.
std::optional<std::string> ParseSecondStartNote(const void* data, std::size_t size);

}  // namespace app
