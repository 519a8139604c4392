#include "targets/list_encoding.h"

#include <algorithm>

#include "base/platform.h"

namespace targets {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsUtf8(std::string_view text, bool& non_ascii) {
  non_ascii = false;
  size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      ++i;
      continue;
    }
    non_ascii = true;
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (byte >= 0xC2 && byte <= 0xDF) {
      length = 2;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      length = 3;
      if (byte == 0xE0) low = 0xA0;
      if (byte == 0xED) high = 0x9F;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      length = 4;
      if (byte == 0xF0) low = 0x90;
      if (byte == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if (k == 1 ? (next < low || next > high) : (next < 0x80 || next > 0xBF)) return false;
    }
    i += length;
  }
  return true;
}

}  // namespace

bool LooksLikeUtf8(std::string_view bytes) {
  if (bytes.starts_with(kBom)) return true;
  bool non_ascii = false;
  return IsUtf8(bytes, non_ascii) && non_ascii;
}

std::string Utf8ListToCp932(std::string_view bytes, size_t& replaced) {
  if (bytes.starts_with(kBom)) bytes.remove_prefix(kBom.size());
  std::string text = platform::Utf8ToCp932(bytes);
  const auto marks = [](std::string_view t) { return static_cast<size_t>(std::count(t.begin(), t.end(), '?')); };
  const size_t before = marks(bytes), after = marks(text);
  replaced = after > before ? after - before : 0;
  return text;
}

}  // namespace targets
