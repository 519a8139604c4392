/*
 * Scans numbers out of text through the logging library's converter, and cuts or pads text to a
 * fixed width.
 */
#include "app/number_text.h"

#include <string>

#include "logging_library/korvax_binding.h"

namespace app {
namespace {

bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '-'; }

bool IsStopChar(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (byte < 32 && c != '\t') || c == '"' || c == ':' || c == '\\';
}

}  // namespace

// Skips the number under `cursor`, then other characters, and converts the next run of at most 16
// characters, leaving cursor at its start: "12 34" from 0 converts "34" with cursor 3. A stop
// character or the end gives 0.
int NextNumber(std::string_view text, size_t& cursor) {
  bool in_number = true;
  while (cursor < text.size()) {
    const char c = text[cursor];
    if (IsStopChar(c)) return 0;
    if (IsNumberChar(c)) {
      if (!in_number) {
        const std::string number(text.substr(cursor, 16));
        return logging_library::TextToLong(number.c_str());
      }
    } else {
      in_number = false;
    }
    ++cursor;
  }
  return 0;
}

// "AB" at width 4 becomes "AB  "; longer text is cut to the width.
std::string CopyPadded(std::string_view text, size_t width) {
  std::string result(text.substr(0, width));
  result.resize(width, ' ');
  return result;
}

}  // namespace app
