#include "targets/list_encoding.h"

#include <algorithm>

#include "base/cp932.h"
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

namespace {

// Characters that are not ASCII: UTF-8 lead bytes, or Shift-JIS characters (a double-byte
// one or a half-width kana).
size_t NonAsciiUtf8(std::string_view text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return static_cast<unsigned char>(c) >= 0xC0;
  }));
}

size_t NonAsciiCp932(std::string_view text) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); i += cp932::CharLength(text, i)) {
    if (static_cast<unsigned char>(text[i]) >= 0x80) ++count;
  }
  return count;
}

}  // namespace

std::string Utf8ListToCp932(std::string_view bytes, size_t& replaced) {
  if (bytes.starts_with(kBom)) bytes.remove_prefix(kBom.size());
  replaced = 0;
  std::string text = platform::Utf8ToCp932(bytes);
  // Every character that is not ASCII became one that is not ASCII either: nothing was
  // lost. Otherwise some became '?' or, through Windows' best fit, a plain letter (é to
  // e): those are found one by one and shown as '?', so that the operator sees them.
  if (NonAsciiCp932(text) == NonAsciiUtf8(bytes)) return text;
  text.clear();
  size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    length = std::min(length, bytes.size() - i);
    const std::string_view character = bytes.substr(i, length);
    i += length;
    if (lead < 0x80) {
      text += character;
      continue;
    }
    const std::string converted = platform::Utf8ToCp932(character);
    if (!converted.empty() && static_cast<unsigned char>(converted[0]) >= 0x80) {
      text += converted;
    } else {
      text += '?';
      ++replaced;
    }
  }
  return text;
}

}  // namespace targets
