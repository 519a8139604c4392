/*
 * Shift-JIS-aware text helpers: ReplaceAll copies the text piece by piece between hits of
 * cp932::Find, and TrimRightBlanks cuts bytes up to 32 from the end. ParseInteger reads a sign, a
 * base prefix and digits into a 64-bit magnitude, and EscapedForMessage rewrites unprintable bytes
 * as hex.
 */
#include "base/string_utils.h"

#include "base/cp932.h"

void ReplaceAll(std::string& text, std::string_view pattern, std::string_view replacement) {
  if (pattern.empty()) return;
  std::string result;
  size_t pos = 0;
  // Each pass appends the bytes before the hit, then the replacement, and resumes after the hit;
  // "aXa" with pattern "a" and replacement "b" becomes "bXb".
  while (pos < text.size()) {
    const size_t hit = cp932::Find(text, pattern, pos);
    if (hit == std::string::npos) {
      result.append(text, pos, std::string::npos);
      break;
    }
    result.append(text, pos, hit - pos);
    result.append(replacement);
    pos = hit + pattern.size();
  }
  if (result != text) text = std::move(result);
}

std::string_view TrimRightBlanks(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
  return text.substr(0, end);
}

namespace {

int DigitValue(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  // A letter beyond the base is refused: in base 10, 'a' gives 10, which is not below 10, so -1.
  return value < base ? value : -1;
}

}  // namespace

std::optional<int32_t> ParseInteger(std::string_view text) {
  size_t pos = 0;
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  int base = 10;
  if (pos < text.size() && text[pos] == '$') {
    base = 16;
    pos += 1;
  } else if (pos + 1 < text.size() && text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
    base = 16;
    pos += 2;
  }
  if (pos == text.size()) return std::nullopt;
  // Decimal: the magnitude may reach 2^31 for a negative value. Hexadecimal: 32 bits.
  const uint64_t limit = base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
  uint64_t magnitude = 0;
  for (; pos < text.size(); ++pos) {
    const int digit = DigitValue(text[pos], base);
    if (digit < 0) return std::nullopt;
    magnitude = magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    // The magnitude is checked after every digit, so it stays far inside 64 bits and cannot wrap.
    if (magnitude > limit) return std::nullopt;
  }
  uint32_t bits = static_cast<uint32_t>(magnitude);
  // Negation is done in unsigned 32 bits: "-2147483648" gives 0x80000000, which stays 0x80000000,
  // the int32 minimum; "-$1" gives 0xFFFFFFFF, read as -1.
  if (negative) bits = 0u - bits;
  return static_cast<int32_t>(bits);
}

std::string EscapedForMessage(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Each such byte becomes four characters; 0x1B becomes \x1B.
    if (byte < 0x20 || byte >= 0x7f) {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  return out;
}
