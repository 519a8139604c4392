#include "qso_log/adif_scanner.h"

#include <algorithm>
#include <utility>

#include "base/cp932.h"
#include "base/string_utils.h"

namespace qso_log {
namespace {

// A tag is a name, a length and a type; longer text between '<' and '>' is no tag.
constexpr std::size_t kMaxTagLength = 128;
// A header that begins with a tag is looked for its <EOH> this far into the file.
constexpr std::size_t kHeaderWindow = 64 * 1024;

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool EqualsNoCase(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (Upper(text[i]) != upper[i]) return false;
  }
  return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// A name from the file as a message shows it: escaped, and cut short.
std::string Printable(std::string_view name) { return EscapedForMessage(name.substr(0, 40)); }

bool IsFieldName(std::string_view name) {
  if (name.empty()) return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    return IsBlank(c) || c == '<' || c == ',' || c == '{' || c == '}' ||
           static_cast<unsigned char>(c) < 0x20;
  });
}

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The first `byte` in `text` from `from`. The bytes between tags and inside a tag are few:
// they are looked at one by one before the library's search is called.
std::size_t FindByte(std::string_view text, std::size_t from, char byte) {
  constexpr std::size_t kNear = 16;
  const std::size_t near_end = std::min(text.size(), from + kNear);
  for (std::size_t i = from; i < near_end; ++i) {
    if (text[i] == byte) return i;
  }
  return near_end < text.size() ? text.find(byte, near_end) : std::string_view::npos;
}

// The position of `tag` ("<EOR>", "<EOH>"; any case) in `text` from `from`; npos when none.
std::size_t FindMark(std::string_view text, std::size_t from, std::string_view tag) {
  for (std::size_t open = FindByte(text, from, '<'); open != std::string_view::npos;
       open = FindByte(text, open + 1, '<')) {
    if (EqualsNoCase(text.substr(open, tag.size()), tag)) return open;
  }
  return std::string_view::npos;
}

std::size_t FindEndOfRecord(std::string_view text, std::size_t from) { return FindMark(text, from, "<EOR>"); }

}  // namespace

std::string_view LogQso::Get(std::string_view name) const {
  for (const LogField& field : fields) {
    if (field.name == name) return field.value;
  }
  return {};
}

AdifScanner::AdifScanner(LogEncoding encoding, QsoSink on_qso)
    : encoding_(encoding), on_qso_(std::move(on_qso)) {}

void AdifScanner::Feed(std::string_view block) {
  if (at_ > 0) {
    CountLines(at_);
    buffer_.erase(0, at_);
    dropped_ += at_;
    counted_to_ -= at_;
    at_ = 0;
  }
  buffer_.append(block);
  if (first_bytes_) {
    if (buffer_.size() < 3 && !finished_) return;  // the byte-order mark may be split
    at_ = counted_to_ = ByteOrderMarkLength(buffer_);
    const std::size_t first = buffer_.find_first_not_of(" \t\r\n", at_);
    if (first == std::string::npos && !finished_) return;
    // Text before the first tag is a header, which runs to <EOH>.
    in_header_ = first != std::string::npos && buffer_[first] != '<';
    first_bytes_ = false;
  }
  ScanBuffer();
}

void AdifScanner::Finish() {
  finished_ = true;
  Feed({});
  if (!skipping_ && !current_.fields.empty() && !in_header_) {
    ++records_;
    NoteSkipped({records_, current_.line, "the file ends inside this record (no <EOR>)"});
  }
  current_.fields.clear();
}

AdifScanner::Step AdifScanner::ScanBuffer() {
  while (true) {
    if (skipping_) {
      if (SkipToEndOfRecord() == Step::kNeedMore) return Step::kNeedMore;
      continue;
    }
    const std::size_t open = FindByte(buffer_, at_, '<');
    if (open == std::string::npos) {
      at_ = buffer_.size();  // text between fields is no data
      return Step::kDone;
    }
    if (ReadTag(open) == Step::kNeedMore) return Step::kNeedMore;
  }
}

AdifScanner::Step AdifScanner::ReadTag(std::size_t open) {
  const std::size_t close = FindByte(buffer_, open + 1, '>');
  if (close == std::string::npos && !finished_ && buffer_.size() - open < kMaxTagLength + 2) {
    return Step::kNeedMore;
  }
  CountLines(open);
  if (current_.fields.empty()) current_.line = line_;
  if (close == std::string::npos || close - open - 1 > kMaxTagLength) {
    at_ = open + 1;
    if (!in_header_) Damage("a '<' that begins no tag");
    return Step::kDone;
  }
  const std::string_view tag(buffer_.data() + open + 1, close - open - 1);
  // A '<' with another before its '>' begins no tag: the other may be the <EOR> that ends
  // this record, which must not be lost with it.
  if (const std::size_t inner = tag.find('<'); inner != std::string_view::npos) {
    at_ = open + 1 + inner;
    if (!in_header_) Damage("a '<' that begins no tag");
    return Step::kDone;
  }
  const std::size_t colon = tag.find(':');
  const std::string_view name = tag.substr(0, colon);
  at_ = close + 1;
  if (colon == std::string_view::npos) {
    if (EqualsNoCase(name, "EOR")) {
      saw_tags_ = true;
      in_header_ = false;
      EndRecord();
    } else if (EqualsNoCase(name, "EOH")) {
      saw_tags_ = saw_header_ = true;
      in_header_ = false;
      current_.fields.clear();
    } else if (!in_header_) {
      Damage("<" + Printable(name) + "> is not a field");
    }
    return Step::kDone;
  }
  std::string_view length_text = tag.substr(colon + 1);
  length_text = Trim(length_text.substr(0, length_text.find(':')));
  const bool digits = !length_text.empty() && length_text.size() <= 9 &&
                      std::all_of(length_text.begin(), length_text.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!IsFieldName(name) || !digits) {
    if (in_header_) return Step::kDone;
    Damage(IsFieldName(name) ? "field " + Printable(name) + " has the length '" + Printable(length_text) +
                                   "', which is no number"
                             : "<" + Printable(tag) + "> is not a field");
    return Step::kDone;
  }
  std::size_t declared = 0;
  for (char c : length_text) declared = declared * 10 + static_cast<std::size_t>(c - '0');
  if (declared > kMaxValueLength) {
    Damage("field " + Printable(name) + " claims " + std::string(length_text) + " bytes");
    return Step::kDone;
  }
  bool need_more = false;
  const std::size_t start = close + 1;
  const std::size_t end = ValueEnd(start, declared, need_more);
  if (need_more) {
    at_ = open;  // read the tag again with more of the file
    return Step::kNeedMore;
  }
  if (end == std::string::npos) {
    Damage("the value of " + Printable(name) + " runs past the end of the file");
    at_ = start;
    return Step::kDone;
  }
  const std::string_view value(buffer_.data() + start, end - start);
  if (FindEndOfRecord(value, 0) != std::string_view::npos) {
    at_ = start;
    Damage("the length of " + Printable(name) + " runs over the end of its record");
    return Step::kDone;
  }
  saw_tags_ = true;
  LogField& field = current_.fields.emplace_back();
  field.name.assign(name);
  for (char& c : field.name) c = Upper(c);
  field.value.assign(value);
  at_ = end;
  return Step::kDone;
}

std::size_t AdifScanner::ValueEnd(std::size_t start, std::size_t declared, bool& need_more) const {
  const std::size_t byte_end = start + declared;
  if (byte_end > buffer_.size()) {
    need_more = !finished_;
    return std::string::npos;
  }
  if (IsAscii(std::string_view(buffer_).substr(start, declared))) return byte_end;
  std::size_t char_end = std::string::npos;
  bool inside = false;  // byte_end falls inside a character
  if (encoding_ == LogEncoding::kShiftJis) {
    // One step through the characters answers both: where `declared` of them end (they
    // span byte_end, a character being a byte at least), and whether byte_end is between
    // two of them.
    std::size_t at = start;
    std::size_t count = 0;
    for (; count < declared && at < buffer_.size(); ++count) {
      const bool lead = cp932::IsLeadByte(static_cast<unsigned char>(buffer_[at]));
      if (lead && at + 1 == buffer_.size()) break;  // its second byte is still to come
      if (at < byte_end && at + (lead ? 2 : 1) > byte_end) inside = byte_end < buffer_.size();
      at += lead ? 2 : 1;
    }
    if (count == declared) char_end = at;
  } else {
    const std::size_t char_bytes = CharactersToBytes(buffer_, start, declared, encoding_);
    if (char_bytes != std::string::npos) char_end = start + char_bytes;
    inside = InsideCharacter(buffer_, start, byte_end, encoding_);
  }
  if (char_end == std::string::npos && !finished_) {
    need_more = true;
    return std::string::npos;
  }
  if (char_end == byte_end) return byte_end;
  const bool bytes_fit = !inside && NextTagFollows(byte_end, need_more);
  if (need_more) return std::string::npos;
  if (bytes_fit || char_end == std::string::npos) return byte_end;
  const bool characters_fit = NextTagFollows(char_end, need_more);
  if (need_more) return std::string::npos;
  if (characters_fit) return char_end;
  // Writers whose strings are UTF-16 count a character beyond the 16-bit range (an emoji:
  // four bytes of UTF-8) as two.
  if (encoding_ == LogEncoding::kUtf8) {
    std::size_t at = start;
    for (std::size_t units = 0; units < declared && at < buffer_.size();) {
      const std::size_t length = Utf8SequenceLength(static_cast<unsigned char>(buffer_[at]));
      units += length == 4 ? 2 : 1;
      at += length == 0 ? 1 : length;
    }
    if (at != char_end && at <= buffer_.size()) {
      const bool units_fit = NextTagFollows(at, need_more);
      if (need_more) return std::string::npos;
      if (units_fit) return at;
    }
  }
  return byte_end;
}

bool AdifScanner::NextTagFollows(std::size_t pos, bool& need_more) const {
  while (pos < buffer_.size() && IsBlank(buffer_[pos])) ++pos;
  if (pos == buffer_.size()) {
    need_more = !finished_;
    return finished_;
  }
  return buffer_[pos] == '<';
}

AdifScanner::Step AdifScanner::SkipToEndOfRecord() {
  const std::size_t found = FindEndOfRecord(buffer_, at_);
  if (!saw_header_ && qsos_read_ == 0 && dropped_ + at_ < kHeaderWindow) {
    // Damage before an <EOH> was in a header that began with a tag: it was no record. A
    // header ends within the file's first bytes; they are all looked at, however the file
    // comes in blocks.
    const std::size_t window_end = kHeaderWindow - dropped_;
    if (buffer_.size() < window_end && !finished_) return Step::kNeedMore;
    const std::size_t header_end = FindMark(std::string_view(buffer_).substr(0, window_end), at_, "<EOH>");
    if (header_end != std::string::npos && (found == std::string::npos || header_end < found)) {
      --records_;
      if (!skipped_.empty()) skipped_.pop_back();
      saw_header_ = saw_tags_ = true;
      skipping_ = false;
      current_.fields.clear();
      at_ = header_end + 5;
      return Step::kDone;
    }
  }
  if (found == std::string::npos) {
    // Keep what could be the start of an <EOR> cut by the block's end.
    at_ = finished_ ? buffer_.size() : std::max(at_, buffer_.size() > 4 ? buffer_.size() - 4 : 0);
    if (finished_) skipping_ = false;
    return finished_ ? Step::kDone : Step::kNeedMore;
  }
  at_ = found + 5;
  skipping_ = false;
  saw_tags_ = true;
  return Step::kDone;
}

void AdifScanner::NoteSkipped(SkippedRecord skipped) {
  if (skipped_.size() < kSkippedListed) {
    skipped_.push_back(std::move(skipped));
  } else {
    ++skipped_beyond_;
  }
}

void AdifScanner::Damage(std::string reason) {
  ++records_;
  NoteSkipped({records_, current_.line, std::move(reason)});
  current_.fields.clear();
  skipping_ = true;
}

void AdifScanner::EndRecord() {
  if (current_.fields.empty()) return;  // <EOR> twice: no record between
  ++records_;
  ++qsos_read_;
  current_.number = records_;
  on_qso_(current_);
  current_.fields.clear();
}

void AdifScanner::CountLines(std::size_t up_to) {
  if (up_to <= counted_to_) return;
  line_ += std::count(buffer_.begin() + static_cast<std::ptrdiff_t>(counted_to_),
                      buffer_.begin() + static_cast<std::ptrdiff_t>(up_to), '\n');
  counted_to_ = up_to;
}

}  // namespace qso_log
