/*
 * Reads a QSO log file from disk a 1 MiB block at a time and hands each record to the caller's
 * sink, along with the encoding its values are in. The first 64 KiB of the first block decide
 * whether the file is empty, binary, ADX or ADIF, and what its encoding is. ADX goes to AdxReader,
 * with Shift-JIS documents converted to UTF-8 on the way; ADIF goes to AdifScanner. For an ADIF
 * file whose sample is ASCII alone, the encoding is decided at the first block that holds a byte
 * above ASCII, before that block is fed. The outcome is a single LogProblem, chosen after the
 * whole read.
 */
#include "qso_log/log_file.h"

#include <algorithm>
#include <fstream>

#include "qso_log/adx_reader.h"
#include "base/cp932.h"
#include "base/platform.h"

namespace qso_log {
namespace {

constexpr std::size_t kBlock = 1 << 20;
// What the format and the encoding are told from.
constexpr std::size_t kSample = 64 * 1024;

// What an ADX file's XML declaration names as its encoding, lower-cased; empty for none.
std::string DeclaredEncoding(std::string_view sample) {
  sample = sample.substr(ByteOrderMarkLength(sample));
  if (!sample.starts_with("<?xml")) return {};
  const std::string_view declaration = sample.substr(0, sample.find("?>"));
  const std::size_t key = declaration.find("encoding");
  if (key == std::string_view::npos) return {};
  const std::size_t quote = declaration.find_first_of("\"'", key);
  if (quote == std::string_view::npos) return {};
  // The closing quote must be the same character as the opening one, so encoding='Shift_JIS'
  // yields "shift_jis" after lower-casing.
  const std::size_t end = declaration.find(declaration[quote], quote + 1);
  if (end == std::string_view::npos) return {};
  std::string name(declaration.substr(quote + 1, end - quote - 1));
  for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return name;
}

// Encodings that the XML parser does not know itself: Shift-JIS, which is read as UTF-8
// after converting, and windows-1252, read as the Latin-1 it extends.
bool IsShiftJisName(std::string_view name) {
  return name == "shift_jis" || name == "shift-jis" || name == "sjis" || name == "windows-31j" ||
         name == "cp932" || name == "x-sjis" || name == "ms_kanji" || name == "csshiftjis";
}
bool IsWindows1252Name(std::string_view name) { return name == "windows-1252" || name == "cp1252"; }

// Shift-JIS blocks as UTF-8, a character cut by a block's end carried to the next.
class ShiftJisToUtf8 {
 public:
  // Converts the whole characters of carry_ plus the block; a character cut by the block's end
  // waits in carry_ for the next call. When last is set, everything left is converted, a cut
  // character included.
  std::string Convert(std::string_view block, bool last) {
    std::string text = carry_ + std::string(block);
    std::size_t whole = 0;
    while (whole < text.size()) {
      const std::size_t length = cp932::CharLength(text, whole);
      // The second test catches a lead byte that ends the text when its length comes back as 1;
      // its trail byte is still to come.
      if (whole + length > text.size() || (length == 1 && cp932::IsLeadByte(static_cast<unsigned char>(text[whole])) &&
                                           whole + 1 == text.size())) {
        break;
      }
      whole += length;
    }
    if (last) whole = text.size();
    carry_ = text.substr(whole);
    return platform::Cp932ToUtf8(std::string_view(text).substr(0, whole));
  }

 private:
  std::string carry_;
};

bool Blank(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

}  // namespace

LogReadResult ReadLogFile(const std::filesystem::path& path, std::optional<LogEncoding> encoding,
                          const LogQsoSink& on_qso, const LogReadProgress& on_block) {
  LogReadResult result;
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    result.problem = LogProblem::kCannotOpen;
    return result;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    result.problem = LogProblem::kCannotOpen;
    return result;
  }
  const std::uintmax_t total = std::filesystem::file_size(path, error);
  bool stopped = false;
  // Every view that read_block returns points into this one buffer and is overwritten by the next
  // read, so a reader copies whatever it keeps between Feed calls.
  std::string block(kBlock, '\0');
  auto read_block = [&]() -> std::string_view {
    file.read(block.data(), static_cast<std::streamsize>(block.size()));
    const auto got = static_cast<std::size_t>(file.gcount());
    result.bytes += got;
    return std::string_view(block).substr(0, got);
  };
  std::string_view first = read_block();
  if (file.bad()) {
    result.problem = LogProblem::kReadFailed;
    return result;
  }
  const std::string_view sample = first.substr(0, kSample);
  if (Blank(sample.substr(ByteOrderMarkLength(sample)))) {
    result.problem = LogProblem::kEmpty;
    return result;
  }
  // NUL bytes where a file begins make it no text file; after a tag they are the tail of
  // a log that a crash cut short, which costs its last record only.
  const std::size_t nul = sample.find('\0');
  // "\0\0<ADIF" has no '<' before its first NUL and is binary; "...<EOR>\0\0" is read as a log.
  if (nul != std::string_view::npos && sample.substr(0, nul).find('<') == std::string_view::npos) {
    result.problem = LogProblem::kBinary;
    return result;
  }
  result.format = LooksLikeAdx(sample) ? LogFormat::kAdx : LogFormat::kAdif;
  // expat hands ADX values over as UTF-8 whatever the file's bytes are, so a given encoding is
  // ignored for ADX.
  result.encoding = result.format == LogFormat::kAdx ? LogEncoding::kUtf8
                                                     : encoding.value_or(DetectLogEncoding(sample));
  LogEncoding values = result.encoding;
  // values is captured by reference, so QSOs read after decide changes it are reported with the
  // new encoding.
  auto sink = [&](const LogQso& qso) { on_qso(qso, values); };
  // A sample of ASCII alone tells nothing: the encoding is told from the first bytes above
  // ASCII wherever they stand (a UTF-8 log whose Japanese begins after its first 64 KiB).
  bool undecided = !encoding && result.format == LogFormat::kAdif &&
                   std::all_of(sample.begin(), sample.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  auto decide = [&](std::string_view bytes, auto& reader) {
    // Only AdifScanner has SetEncoding; for the ADX readers, decide does nothing.
    if constexpr (requires { reader.SetEncoding(values); }) {
      if (!undecided) return;
      const auto high = std::find_if(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
      if (high == bytes.end()) return;
      // Detection runs on up to 64 KiB starting at the first high byte, so the ASCII before it
      // does not dilute the sample.
      values = result.encoding = DetectLogEncoding(bytes.substr(static_cast<std::size_t>(high - bytes.begin()), kSample));
      reader.SetEncoding(values);
      undecided = false;
    }
  };

  bool saw_anything = false;
  auto read_all = [&](auto& reader) {
    for (std::string_view bytes = first; !bytes.empty(); bytes = read_block()) {
      decide(bytes, reader);
      reader.Feed(bytes);
      if (file.bad()) break;
      // When the file size could not be had, the bytes read so far stand in for the total.
      if (on_block && !on_block(result.bytes, error ? result.bytes : total)) {
        stopped = true;
        break;
      }
    }
    reader.Finish();
    result.qsos = reader.QsosRead();
    result.skipped = reader.Skipped();
    // The ADX readers keep no count beyond their list, so skipped_beyond keeps its default for
    // ADX.
    if constexpr (requires { reader.SkippedBeyondList(); }) result.skipped_beyond = reader.SkippedBeyondList();
  };
  if (result.format == LogFormat::kAdx) {
    const std::string declared = DeclaredEncoding(sample);
    // expat is told UTF-8 here because the bytes it receives are the converter's output, not the
    // file's.
    if (IsShiftJisName(declared)) {
      AdxReader reader(sink, "UTF-8");
      ShiftJisToUtf8 converter;
      struct Converting {
        AdxReader& reader;
        ShiftJisToUtf8& converter;
        void Feed(std::string_view bytes) { reader.Feed(converter.Convert(bytes, false)); }
        void Finish() {
          // The converter's remainder is fed before Finish, so a character cut at the file's end
          // still reaches the parser.
          reader.Feed(converter.Convert({}, true));
          reader.Finish();
        }
        std::int64_t QsosRead() const { return reader.QsosRead(); }
        const std::vector<SkippedRecord>& Skipped() const { return reader.Skipped(); }
      } converting{reader, converter};
      read_all(converting);
      saw_anything = reader.SawAdx();
    } else {
      // A windows-1252 file is read as ISO-8859-1; any other name is left to expat's reading of
      // the declaration.
      AdxReader reader(sink, IsWindows1252Name(declared) ? "ISO-8859-1" : nullptr);
      read_all(reader);
      saw_anything = reader.SawAdx();
    }
  } else {
    AdifScanner scanner(values, sink);
    read_all(scanner);
    saw_anything = scanner.SawTags();
  }
  // The first matching case wins. A stopped or failed read is reported even when QSOs came
  // through, and kNotAdif needs both no sign of the format and no QSO.
  if (stopped) {
    result.problem = LogProblem::kStopped;
  } else if (file.bad()) {
    result.problem = LogProblem::kReadFailed;
  } else if (!saw_anything && result.qsos == 0) {
    result.problem = LogProblem::kNotAdif;
  } else if (result.qsos == 0) {
    result.problem = LogProblem::kNoQsos;
  }
  return result;
}

std::string DescribeLogProblem(LogProblem problem) {
  switch (problem) {
    case LogProblem::kNone:
      return "read";
    case LogProblem::kCannotOpen:
      return "cannot be opened (missing, a folder, or no access)";
    case LogProblem::kReadFailed:
      return "could not be read to its end";
    case LogProblem::kEmpty:
      return "is empty";
    case LogProblem::kBinary:
      return "is not a text file (it holds NUL bytes)";
    case LogProblem::kNotAdif:
      return "is not an ADIF or ADX log (no ADIF tag in it)";
    case LogProblem::kNoQsos:
      return "holds no QSO (a header only, or only damaged records)";
    case LogProblem::kStopped:
      return "was not read to its end (stopped)";
  }
  return "";
}

}  // namespace qso_log
