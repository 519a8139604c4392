#include "base/cp932.h"

#include <algorithm>
#include <cstring>

namespace cp932 {

namespace {
// Texts up to this long are searched by one step through their characters.
constexpr size_t kShortText = 128;
}  // namespace

size_t Find(std::string_view text, std::string_view pattern, size_t from) {
  if (pattern.empty()) return std::string_view::npos;
  if (text.size() - std::min(from, text.size()) <= kShortText) {
    // A Remarks text or a mark list: comparing at each character is quicker than the
    // library's search followed by the same step up to what it found.
    for (size_t pos = from; pos + pattern.size() <= text.size(); pos += CharLength(text, pos)) {
      if (text[pos] == pattern.front() && std::memcmp(text.data() + pos, pattern.data(), pattern.size()) == 0) {
        return pos;
      }
    }
    return std::string_view::npos;
  }
  size_t boundary = from;  // always a character boundary at or before the next candidate
  size_t search_from = from;
  while (true) {
    const size_t hit = text.find(pattern, search_from);
    if (hit == std::string_view::npos) return hit;
    while (boundary < hit) boundary += CharLength(text, boundary);
    if (boundary == hit) return hit;
    // The candidate sat on a trail byte; characters are at most two bytes, so the next
    // boundary is the byte after it.
    search_from = boundary;
  }
}

std::string ToLower(std::string_view text) {
  std::string lowered(text);
  for (size_t pos = 0; pos < lowered.size(); pos += CharLength(lowered, pos)) {
    const char byte = lowered[pos];
    if (byte >= 'A' && byte <= 'Z') lowered[pos] = static_cast<char>(byte - 'A' + 'a');
  }
  return lowered;
}

}  // namespace cp932
