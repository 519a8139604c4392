/*
 * Turns a URL into host, port, object name and request flags, maps an answer's status to a fetch
 * result, collects text chunks, picks the charset out of a Content-Type value, judges whether a
 * body is complete and percent-encodes a link's path. None of these touches the network. Each
 * takes its input as a view and returns a new value, apart from TakePort and AppendChunkText,
 * which change the object they are given.
 */
#include "update/http_url.h"

#include <charconv>


namespace update {

namespace {

constexpr std::size_t kMaxUrlPart = 255;

// "host:port" with a port of digits only; the host is left alone otherwise.
void TakePort(UrlParts& parts) {
  // rfind takes the last colon, so "host:8080" splits at the port. A trailing colon with nothing
  // after it leaves the host as it is.
  const std::size_t colon = parts.host.rfind(':');
  if (colon == std::string::npos || colon + 1 == parts.host.size()) return;
  unsigned value = 0;
  const char* first = parts.host.data() + colon + 1;
  const char* last = parts.host.data() + parts.host.size();
  const auto [end, error] = std::from_chars(first, last, value);
  // from_chars must consume every byte up to the end. "host:80a" keeps the whole host and the
  // default port, and so do 0 and values above 65535.
  if (error != std::errc() || end != last || value == 0 || value > 65535) return;
  parts.port = static_cast<std::uint16_t>(value);
  parts.host.resize(colon);
}

}  // namespace

std::optional<UrlParts> SplitUrl(std::string_view url) {
  UrlParts parts;
  // Only the first six bytes are compared, and case matters: "HTTPS:" stays plain on port 80.
  parts.secure = url.substr(0, 6) == "https:";
  parts.port = parts.secure ? 443 : 80;
  parts.request_flags = parts.secure ? kRequestFlagsSecure : kRequestFlagsPlain;

  std::string_view rest = url;
  if (const std::size_t scheme = url.find("://"); scheme != std::string_view::npos) {
    // The substr caps what follows "://" at 255 bytes before the host and path are split. Without
    // "://", the whole URL is taken.
    rest = url.substr(scheme + 3, kMaxUrlPart);
  }
  const std::size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  parts.host = std::string(rest.substr(0, slash));
  // slash + 1 is at most rest.size(), so this substr cannot throw. "host/" gives an empty object
  // name.
  parts.object_name = std::string(rest.substr(slash + 1, kMaxUrlPart));
  TakePort(parts);
  return parts;
}

std::optional<int> ResultForStatus(std::optional<std::uint32_t> status) {
  // An empty optional compares unequal to both 200 and 401, so an unread status falls through to
  // kFetchFailed.
  if (status == 200u) return std::nullopt;
  if (status == 401u) return kFetchUnauthorized;
  return kFetchFailed;
}

void AppendChunkText(std::string& text, std::string_view chunk) {
  // Without a NUL, find gives npos and substr keeps the whole chunk.
  text.append(chunk.substr(0, chunk.find('\0')));
}

std::string CharsetOf(std::string_view content_type) {
  std::string lower(content_type);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  const std::size_t key = lower.find("charset=");
  if (key == std::string::npos) return {};
  // 8 is the length of "charset=". Quotes and blanks are skipped first: "text/html;
  // charset=\"UTF-8\"" yields "utf-8".
  std::size_t start = key + 8;
  while (start < lower.size() && (lower[start] == '"' || lower[start] == '\'' || lower[start] == ' ')) ++start;
  std::size_t end = start;
  while (end < lower.size() && lower[end] != '"' && lower[end] != '\'' && lower[end] != ';' && lower[end] != ' ' &&
         lower[end] != ',') {
    ++end;
  }
  return lower.substr(start, end - start);
}

int ResultForFileBody(std::uint64_t content_length, std::uint64_t bytes_written) {
  return bytes_written == content_length ? kFetchOk : kFetchFailed;
}

std::string PercentEncodedPath(std::string_view utf8_path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(utf8_path.size());
  for (const char c : utf8_path) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes 0x21 to 0x7E pass unchanged. A space becomes "%20", and byte 0xE3 becomes "%E3".
    if (byte > 0x20 && byte < 0x7f) {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0f];
    }
  }
  return out;
}

}  // namespace update
