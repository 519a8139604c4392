#include "qso_log/log_encoding.h"

#include <algorithm>

#include "base/cp932.h"
#include "base/platform.h"

namespace qso_log {

std::size_t Utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Valid UTF-8 with at least one character above ASCII; a sequence cut by the end of
// the sample counts as valid.
// UTF-8 when its characters above ASCII are whole UTF-8 sequences, all of them but a few:
// a UTF-8 log may carry one name that another program wrote in Latin-1 (a stray byte for
// four whole sequences or more).
bool LooksLikeUtf8(std::string_view sample) {
  std::size_t valid = 0;
  std::size_t invalid = 0;
  for (std::size_t i = 0; i < sample.size();) {
    const auto lead = static_cast<unsigned char>(sample[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = Utf8SequenceLength(lead);
    std::size_t k = 1;
    while (length > 1 && k < length && i + k < sample.size() && IsContinuation(static_cast<unsigned char>(sample[i + k]))) {
      ++k;
    }
    if (length > 1 && (k == length || i + k == sample.size())) {  // whole, or cut by the sample's end
      ++valid;
      i += k;
    } else {
      ++invalid;
      ++i;
    }
  }
  return valid > 0 && invalid * 4 <= valid;
}

// Shift-JIS whose bytes above ASCII are all half-width katakana (0xA1-0xDF), which Latin-1
// reads as symbols and capitals: katakana stand in runs (ﾀﾅｶ), Latin-1 capitals seldom do.
bool LooksLikeHalfWidthKana(std::string_view sample) {
  bool run = false;
  for (std::size_t i = 0; i < sample.size(); ++i) {
    const auto byte = static_cast<unsigned char>(sample[i]);
    if (byte < 0x80) continue;
    if (byte < 0xA1 || byte > 0xDF) return false;
    if (i + 1 < sample.size()) {
      const auto next = static_cast<unsigned char>(sample[i + 1]);
      run = run || (next >= 0xA1 && next <= 0xDF);
    }
  }
  return run;
}

std::string CompactName(std::string_view name) {
  std::string compact;
  for (char c : name) {
    if (c == '-' || c == '_') continue;
    compact += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return compact;
}

}  // namespace

std::size_t ByteOrderMarkLength(std::string_view bytes) {
  return bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
}

LogEncoding DetectLogEncoding(std::string_view sample) {
  if (ByteOrderMarkLength(sample) != 0) return LogEncoding::kUtf8;
  if (LooksLikeUtf8(sample)) return LogEncoding::kUtf8;
  const bool c1_bytes = std::any_of(sample.begin(), sample.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x80 && byte <= 0x9F;
  });
  const bool high_bytes = std::any_of(sample.begin(), sample.end(),
                                      [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  if (c1_bytes || !high_bytes || LooksLikeHalfWidthKana(sample)) return LogEncoding::kShiftJis;
  return LogEncoding::kLatin1;
}

std::size_t CharactersToBytes(std::string_view text, std::size_t from, std::size_t count,
                              LogEncoding encoding) {
  std::size_t at = from;
  for (std::size_t n = 0; n < count; ++n) {
    if (at >= text.size()) return std::string_view::npos;
    switch (encoding) {
      case LogEncoding::kLatin1:
        at += 1;
        break;
      case LogEncoding::kShiftJis:
        // A lead byte that is the last byte: the character's second byte is still to come.
        if (cp932::IsLeadByte(static_cast<unsigned char>(text[at])) && at + 1 == text.size()) {
          return std::string_view::npos;
        }
        at += cp932::CharLength(text, at);
        break;
      case LogEncoding::kUtf8: {
        const std::size_t length = Utf8SequenceLength(static_cast<unsigned char>(text[at]));
        at += length == 0 ? 1 : length;
        break;
      }
    }
  }
  return at > text.size() ? std::string_view::npos : at - from;
}

bool InsideCharacter(std::string_view text, std::size_t start, std::size_t pos, LogEncoding encoding) {
  if (pos <= start || pos >= text.size()) return false;
  switch (encoding) {
    case LogEncoding::kLatin1:
      return false;
    case LogEncoding::kUtf8:
      return IsContinuation(static_cast<unsigned char>(text[pos]));
    case LogEncoding::kShiftJis: {
      std::size_t at = start;
      while (at < pos) at += cp932::CharLength(text, at);
      return at != pos;
    }
  }
  return false;
}

std::string ToShiftJis(std::string_view text, LogEncoding encoding) {
  const bool ascii = std::all_of(text.begin(), text.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii || encoding == LogEncoding::kShiftJis) return std::string(text);
  if (encoding == LogEncoding::kUtf8) return platform::Utf8ToCp932(text);
  std::u16string wide;
  wide.reserve(text.size());
  for (char c : text) wide += static_cast<char16_t>(static_cast<unsigned char>(c));
  return platform::Utf16ToCp932(wide);
}

const char* EncodingName(LogEncoding encoding) {
  switch (encoding) {
    case LogEncoding::kShiftJis:
      return "Shift-JIS";
    case LogEncoding::kUtf8:
      return "UTF-8";
    case LogEncoding::kLatin1:
      return "Latin-1";
  }
  return "";
}

bool ParseEncodingName(std::string_view name, LogEncoding& encoding) {
  const std::string compact = CompactName(name);
  if (compact == "shiftjis" || compact == "sjis" || compact == "cp932") {
    encoding = LogEncoding::kShiftJis;
  } else if (compact == "utf8") {
    encoding = LogEncoding::kUtf8;
  } else if (compact == "latin1" || compact == "iso88591") {
    encoding = LogEncoding::kLatin1;
  } else {
    return false;
  }
  return true;
}

}  // namespace qso_log
