#include "qso_log/adx_reader.h"

#include <expat.h>

#include <algorithm>
#include <utility>

namespace qso_log {
namespace {

// What a restarted parser is fed before the bytes at the next <RECORD>.
constexpr std::string_view kResumePrefix = "<ADX><RECORDS>";
constexpr std::string_view kRecordOpen = "<RECORD";

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

std::string Attribute(const XML_Char** attributes, std::string_view name) {
  for (int i = 0; attributes[i] != nullptr; i += 2) {
    if (Upper(attributes[i]) == name) return attributes[i + 1];
  }
  return {};
}

// The position of "<RECORD" followed by '>' or a blank, in any case; npos when none.
std::size_t FindRecordStart(std::string_view text, std::size_t from) {
  for (std::size_t open = text.find('<', from); open != std::string_view::npos; open = text.find('<', open + 1)) {
    if (open + kRecordOpen.size() >= text.size()) return std::string_view::npos;
    if (Upper(text.substr(open, kRecordOpen.size())) != kRecordOpen) continue;
    const char next = text[open + kRecordOpen.size()];
    if (next == '>' || next == ' ' || next == '\t' || next == '\r' || next == '\n') return open;
  }
  return std::string_view::npos;
}

}  // namespace

struct AdxReader::State {
  AdifScanner::QsoSink on_qso;
  XML_Parser parser = nullptr;
  const char* encoding = nullptr;  // what the parser reads the bytes as, nothing for the declared
  int depth = 0;
  int record_depth = -1;  // depth of the open <RECORD>; -1 outside one
  std::int64_t safe_point = 0;  // stream offset of the open record, or after the last one
  std::int64_t safe_line = 1;   // and its line
  bool in_field = false;
  std::string field_name;
  std::string value;
  LogQso current;
  std::int64_t records = 0;
  std::int64_t qsos_read = 0;
  bool saw_adx = false;
  std::vector<SkippedRecord> skipped;

  // The stream's bytes that a restart may need: [window_offset, fed).
  std::string window;
  std::int64_t window_offset = 0;
  std::int64_t window_newlines = 0;  // newlines before window_offset
  std::int64_t fed = 0;
  std::int64_t last_block_start = 0;
  // The stream offset of the parser's first byte after kResumePrefix, and the lines before it.
  std::int64_t parser_origin = 0;
  std::int64_t parser_prefix = 0;
  std::int64_t line_offset = 0;
  bool seeking = false;  // after damage: looking for the next <RECORD> from seek_from
  std::int64_t seek_from = 0;

  // The stream offset of what the parser reads now.
  std::int64_t StreamOffset() const {
    return parser_origin + std::max<std::int64_t>(0, XML_GetCurrentByteIndex(parser) - parser_prefix);
  }
  std::int64_t Line() const {
    return line_offset + static_cast<std::int64_t>(XML_GetCurrentLineNumber(parser));
  }
  std::int64_t NewlinesBefore(std::int64_t offset) const {
    const auto end = static_cast<std::ptrdiff_t>(std::clamp<std::int64_t>(offset - window_offset, 0,
                                                                           static_cast<std::int64_t>(window.size())));
    return window_newlines + std::count(window.begin(), window.begin() + end, '\n');
  }

  void StartParser(std::int64_t origin, bool resumed) {
    if (parser) XML_ParserFree(parser);
    parser = XML_ParserCreate(encoding);
    XML_SetUserData(parser, this);
    XML_SetElementHandler(parser, &State::OnStart, &State::OnEnd);
    XML_SetCharacterDataHandler(parser, &State::OnText);
    depth = 0;
    record_depth = -1;
    in_field = false;
    current.fields.clear();
    parser_origin = origin;
    parser_prefix = resumed ? static_cast<std::int64_t>(kResumePrefix.size()) : 0;
    line_offset = NewlinesBefore(origin);
    if (resumed) XML_Parse(parser, kResumePrefix.data(), static_cast<int>(kResumePrefix.size()), XML_FALSE);
  }

  // Parses the window's bytes from stream offset `from`; on an error, reports and seeks.
  void Parse(std::int64_t from, bool final) {
    const std::size_t start = static_cast<std::size_t>(from - window_offset);
    const std::string_view bytes = std::string_view(window).substr(start);
    if (XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), final ? XML_TRUE : XML_FALSE) ==
        XML_STATUS_OK) {
      return;
    }
    const XML_Error code = XML_GetErrorCode(parser);
    const bool cut = final && (code == XML_ERROR_NO_ELEMENTS || code == XML_ERROR_UNCLOSED_TOKEN ||
                               code == XML_ERROR_PARTIAL_CHAR);
    const bool in_record = record_depth >= 0;
    if (in_record) {
      ++records;
      skipped.push_back({records, current.line,
                         cut ? std::string("the file ends inside this record")
                             : "the XML breaks on line " + std::to_string(Line()) + ": " + XML_ErrorString(code)});
    } else if (!cut && saw_adx) {
      skipped.push_back({0, safe_line,
                         "the XML breaks between records, on line " + std::to_string(Line()) + ": " +
                             XML_ErrorString(code)});
    }
    XML_ParserFree(parser);
    parser = nullptr;
    // Where expat notices a fault depends on how the bytes came in pieces; the next
    // <RECORD> after the damaged record's start (or after the last good record) does not.
    seeking = true;
    seek_from = in_record ? safe_point + 1 : safe_point;
    // A restarted parser that fails at once must not be restarted at the same place.
    if (parser_prefix > 0) seek_from = std::max(seek_from, parser_origin + 1);
    Seek(final);
  }

  // Looks for the next <RECORD> in the window; restarts the parser there when found.
  void Seek(bool final) {
    const std::size_t from = static_cast<std::size_t>(std::max<std::int64_t>(seek_from - window_offset, 0));
    const std::size_t found = FindRecordStart(window, from);
    if (found == std::string::npos) {
      // What could begin a <RECORD> cut by the block's end is looked at again.
      seek_from = std::max<std::int64_t>(seek_from, fed - static_cast<std::int64_t>(kRecordOpen.size()));
      return;
    }
    seeking = false;
    const std::int64_t origin = window_offset + static_cast<std::int64_t>(found);
    StartParser(origin, true);
    Parse(origin, final);
  }

  void Feed(std::string_view block, bool final) {
    // Keep what follows the last record read whole: the parser may hold any of it in a
    // token still open, and an error there restarts the reading after the error. While
    // seeking, keep what could begin the <RECORD> sought.
    const std::int64_t from = fed;
    if (!block.empty()) {
      std::int64_t keep = seeking ? seek_from : safe_point;
      keep = std::max(keep, window_offset);
      const auto drop = static_cast<std::ptrdiff_t>(keep - window_offset);
      window_newlines += std::count(window.begin(), window.begin() + drop, '\n');
      window.erase(0, static_cast<std::size_t>(drop));
      window_offset = keep;
      last_block_start = from;
    }
    window.append(block);
    fed += static_cast<std::int64_t>(block.size());
    if (seeking) {
      Seek(final);
    } else {
      Parse(from, final);
    }
  }

  static void OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto& state = *static_cast<State*>(data);
    const std::string element = Upper(name);
    ++state.depth;
    // The element that a restarted parser is given first is not the file's.
    if (state.depth == 1 && element == "ADX" && state.parser_prefix == 0) state.saw_adx = true;
    if (state.record_depth < 0) {
      if (element == "RECORD") {
        state.record_depth = state.depth;
        state.current.fields.clear();
        state.current.line = state.Line();
        state.safe_point = state.StreamOffset();
        state.safe_line = state.current.line;
      }
      return;
    }
    if (state.depth != state.record_depth + 1) return;  // inside a field: its text only
    state.in_field = true;
    state.value.clear();
    if (element == "USERDEF") {
      state.field_name = Upper(Attribute(attributes, "FIELDNAME"));
    } else if (element == "APP") {
      state.field_name =
          "APP_" + Upper(Attribute(attributes, "PROGRAMID")) + "_" + Upper(Attribute(attributes, "FIELDNAME"));
    } else {
      state.field_name = element;
    }
  }

  static void OnEnd(void* data, const XML_Char*) {
    auto& state = *static_cast<State*>(data);
    if (state.in_field && state.depth == state.record_depth + 1) {
      state.in_field = false;
      if (!state.field_name.empty()) state.current.fields.push_back({state.field_name, state.value});
    } else if (state.depth == state.record_depth) {
      state.record_depth = -1;
      state.safe_point = state.StreamOffset() + XML_GetCurrentByteCount(state.parser);
      state.safe_line = state.Line();
      if (!state.current.fields.empty()) {
        state.current.number = ++state.records;
        ++state.qsos_read;
        state.on_qso(state.current);
      }
      state.current.fields.clear();
    }
    --state.depth;
  }

  static void OnText(void* data, const XML_Char* text, int length) {
    auto& state = *static_cast<State*>(data);
    if (state.in_field) state.value.append(text, static_cast<std::size_t>(length));
  }
};

AdxReader::AdxReader(AdifScanner::QsoSink on_qso, const char* encoding) : state_(std::make_unique<State>()) {
  state_->encoding = encoding;
  state_->on_qso = std::move(on_qso);
  state_->StartParser(0, false);
}

AdxReader::~AdxReader() {
  if (state_->parser) XML_ParserFree(state_->parser);
}

void AdxReader::Feed(std::string_view block) { state_->Feed(block, false); }

void AdxReader::Finish() {
  state_->Feed({}, true);
  if (state_->parser) {
    XML_ParserFree(state_->parser);
    state_->parser = nullptr;
  }
}

const std::vector<SkippedRecord>& AdxReader::Skipped() const { return state_->skipped; }
std::int64_t AdxReader::QsosRead() const { return state_->qsos_read; }
bool AdxReader::SawAdx() const { return state_->saw_adx; }

bool LooksLikeAdx(std::string_view sample) {
  sample.remove_prefix(ByteOrderMarkLength(sample));
  const std::size_t first = sample.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return false;
  const std::string start = Upper(sample.substr(first, 5));
  return start == "<?XML" || start.rfind("<ADX", 0) == 0;
}

}  // namespace qso_log
