#include "update/version_page.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "base/cp932.h"
#include "base/platform.h"
#include "base/sjis_text.h"
#include "update/update_texts.h"

namespace update {

namespace {

// Markers count from byte 100 (from 1) of the page on.
constexpr std::size_t kFirstMarkerOffset = 99;
constexpr std::size_t kBuildLength = 10;
// Wide enough for "soft/Sorvano-setup-<build>.exe" and the closing quote.
constexpr std::size_t kLinkWindow = 64;
constexpr std::size_t kMaxNameBytes = 16;
// ".exe", ".zip", ".html": what a cut name keeps at its end.
constexpr std::size_t kMaxExtensionBytes = 5;
// A page declares its charset in its head, near the top.
constexpr std::size_t kMetaSearchBytes = 4096;
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

std::string Format(const char* format, std::string_view value) {
  const std::string text(value);
  const int size = std::snprintf(nullptr, 0, format, text.c_str());
  std::string out(static_cast<std::size_t>(size) + 1, '\0');
  std::snprintf(out.data(), out.size(), format, text.c_str());
  out.resize(static_cast<std::size_t>(size));
  return out;
}

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// CON, PRN, AUX, NUL, COM1-9 and LPT1-9, whatever follows a dot: Windows opens the device.
bool IsDeviceName(std::string_view name) {
  std::string stem(name.substr(0, name.find('.')));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  for (char& c : stem) c = AsciiUpper(c);
  static constexpr std::array<std::string_view, 4> kPlain = {"CON", "PRN", "AUX", "NUL"};
  for (std::string_view device : kPlain) {
    if (stem == device) return true;
  }
  if (stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT"))) {
    return stem[3] >= '1' && stem[3] <= '9';
  }
  return false;
}

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  if (name.back() == '.' || name.back() == ' ') return false;
  for (std::size_t pos = 0; pos < name.size();) {
    const std::size_t length = cp932::CharLength(name, pos);
    const auto byte = static_cast<unsigned char>(name[pos]);
    if (length == 2) {
      // A lead byte before a byte that cannot follow it is no character: the system
      // may read the second byte alone, and a "/" or ":" there would leave the folder.
      const auto trail = static_cast<unsigned char>(name[pos + 1]);
      if (trail < 0x40 || trail == 0x7F || trail > 0xFC) return false;
    }
    if (length == 1) {
      if (cp932::IsLeadByte(byte)) return false;  // half a character, cut at the end
      if (byte < 0x20 || byte == 0x7F) return false;
      if (std::string_view("\\/:*?\"<>|").find(static_cast<char>(byte)) != std::string_view::npos) {
        return false;
      }
    }
    pos += length;
  }
  return !IsDeviceName(name);
}

// The extension of a file name (".exe"), when it is short and plain ASCII; else empty.
std::string_view Extension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  const std::string_view extension = name.substr(dot);
  if (extension.size() < 2 || extension.size() > kMaxExtensionBytes) return {};
  for (char c : extension.substr(1)) {
    const bool plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!plain) return {};
  }
  return extension;
}

// At most 16 bytes of the name. A longer name keeps its extension, so that an installer
// saved under the short name can still be started; a double-byte character across the
// limit is left out whole, never cut in half.
std::string ShortFileName(std::string_view name) {
  if (name.size() <= kMaxNameBytes) return std::string(name);
  const std::string_view extension = Extension(name);
  const std::string_view stem = name.substr(0, name.size() - extension.size());
  return std::string(sjis::CutToBytes(stem, kMaxNameBytes - extension.size())) + std::string(extension);
}

}  // namespace

namespace {

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return out;
}

bool IsUtf8Name(std::string_view charset) { return charset == "utf-8" || charset == "utf8"; }

// The charset that a <meta> of the page's head declares, in lower case; empty for none.
std::string MetaCharset(std::string_view page) {
  const std::string head = AsciiLower(page.substr(0, kMetaSearchBytes));
  for (std::size_t meta = head.find("<meta"); meta != std::string::npos; meta = head.find("<meta", meta + 5)) {
    const std::size_t end = head.find('>', meta);
    const std::string_view tag = std::string_view(head).substr(meta, end == std::string::npos ? end : end - meta);
    const std::size_t key = tag.find("charset");
    if (key == std::string_view::npos) continue;
    std::size_t start = key + 7;
    while (start < tag.size() && (tag[start] == ' ' || tag[start] == '=' || tag[start] == '"' || tag[start] == '\'')) {
      ++start;
    }
    std::size_t stop = start;
    while (stop < tag.size() && std::string_view(" \"';/>").find(tag[stop]) == std::string_view::npos) ++stop;
    return std::string(tag.substr(start, stop - start));
  }
  return {};
}

// Well-formed UTF-8 with at least one character beyond ASCII: Shift-JIS text is
// almost never that.
bool LooksLikeUtf8(std::string_view text) {
  bool beyond_ascii = false;
  for (std::size_t pos = 0; pos < text.size();) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    std::size_t extra = 0;
    if (byte < 0x80) {
      ++pos;
      continue;
    } else if (byte >= 0xC2 && byte <= 0xDF) {
      extra = 1;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      extra = 2;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      extra = 3;
    } else {
      return false;
    }
    if (pos + extra >= text.size()) return false;
    for (std::size_t next = 1; next <= extra; ++next) {
      if ((static_cast<unsigned char>(text[pos + next]) & 0xC0) != 0x80) return false;
    }
    beyond_ascii = true;
    pos += extra + 1;
  }
  return beyond_ascii;
}

}  // namespace

bool PageIsUtf8(std::string_view bytes, std::string_view charset) {
  if (bytes.starts_with(kUtf8Bom)) return true;
  std::string declared = AsciiLower(charset);
  if (declared.empty()) declared = MetaCharset(bytes);
  return IsUtf8Name(declared) || (declared.empty() && LooksLikeUtf8(bytes));
}

std::string PageAsCp932(std::string_view bytes, std::string_view charset) {
  if (!PageIsUtf8(bytes, charset)) return std::string(bytes);
  if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
  return platform::Utf8ToCp932(bytes);
}

std::string NormalizeLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 32);
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c == '\r' || c == '\n') {
      out += "\r\n";
      if (c == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ++pos;
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<std::size_t> FindBuildStart(std::string_view page) {
  const std::size_t wide = cp932::Find(page, "\x81i20");  // （20
  if (wide != std::string_view::npos && wide >= kFirstMarkerOffset) return wide + 2;
  const std::size_t narrow = cp932::Find(page, "(20");
  if (narrow != std::string_view::npos && narrow >= kFirstMarkerOffset) return narrow + 1;
  return std::nullopt;
}

std::string BuildAt(std::string_view page, std::size_t start) {
  return std::string(page.substr(start, kBuildLength));
}

std::string CheckResultText(std::string_view build_date, std::string_view found) {
  if (build_date < found) return std::string(kTextNewerFound) + "\r" + Format(kTextNewerBuild, found);
  return std::string(kTextNoNewer) + "\r" + Format(kTextSameBuild, found);
}

std::optional<std::string> FindLinkTarget(std::string_view page) {
  const std::size_t quote = cp932::Find(page, "\"soft/");
  if (quote == std::string_view::npos) return std::nullopt;
  const std::string_view window = page.substr(quote + 1, kLinkWindow);
  const std::size_t end = window.find("\">");
  if (end == std::string_view::npos) return std::nullopt;
  return std::string(window.substr(0, end));
}

std::optional<std::string> DownloadFileName(std::string_view link_target) {
  const std::size_t slash = link_target.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::string name = ShortFileName(link_target.substr(slash + 1));
  if (!IsPlainFileName(name)) return std::nullopt;
  return name;
}

std::string DownloadUrl(std::string_view page_url, std::string_view link_target) {
  std::size_t cut = page_url.find("vep/");
  if (cut != std::string_view::npos) {
    cut += 4;
  } else {
    const std::size_t slash = page_url.rfind('/');
    cut = slash == std::string_view::npos ? page_url.size() : slash + 1;
  }
  return std::string(page_url.substr(0, cut)) + std::string(link_target);
}

namespace {

// Whether the last character (a double-byte one counted whole) is a "\" or "/".
bool EndsWithSeparator(std::string_view text) {
  std::size_t last = std::string_view::npos;
  for (std::size_t pos = 0; pos < text.size(); pos += cp932::CharLength(text, pos)) last = pos;
  return last != std::string_view::npos && text.size() - last == 1 &&
         (text[last] == '\\' || text[last] == '/');
}

}  // namespace

std::string WithTrailingBackslash(std::string_view folder) {
  std::string out(folder);
  if (!out.empty() && !EndsWithSeparator(out)) out += '\\';
  return out;
}

std::string StoredFolder(std::string_view file_path) {
  std::size_t last_separator = std::string_view::npos;
  for (std::size_t pos = 0; pos < file_path.size(); pos += cp932::CharLength(file_path, pos)) {
    if (file_path[pos] == '\\' || file_path[pos] == '/') last_separator = pos;
  }
  if (last_separator == std::string_view::npos) return {};
  std::string folder(file_path.substr(0, last_separator));
  if (folder.size() == 2 && folder[1] == ':') folder += '\\';  // a drive's root keeps it
  return folder;
}

int ProgressPosition(long long bytes, long long total) {
  if (total <= 0) return 0;
  return static_cast<int>(std::llround(static_cast<double>(bytes) * 90.0 / static_cast<double>(total)));
}

}  // namespace update
