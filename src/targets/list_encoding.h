// Telling a list written in UTF-8 from the program's own Shift-JIS, and reading it as
// Shift-JIS, so that such a list is not shown (and saved) as mojibake.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace targets {

// True for a UTF-8 byte-order mark, or for text that is valid UTF-8 and holds at least
// one non-ASCII character. Shift-JIS text with double-byte characters is almost never
// valid UTF-8 (its lead bytes 0x81-0x9F cannot start a UTF-8 character), while UTF-8
// Japanese often passes as Shift-JIS byte by byte, so validity as UTF-8 decides.
bool LooksLikeUtf8(std::string_view bytes);

// The text converted to Shift-JIS, without the byte-order mark; `replaced` receives how
// many characters Shift-JIS cannot hold and became '?'.
std::string Utf8ListToCp932(std::string_view bytes, size_t& replaced);

}  // namespace targets
