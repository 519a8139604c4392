#include "import_tool.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

#include "../mst_file.h"
#include "../mst_reader.h"
#include "../mst_writer.h"
#include "../qso_text_form.h"
#include "adif_mapping.h"
#include "base/platform.h"
#include "base/string_utils.h"
#include "qso_log/log_file.h"

namespace korvax {
namespace {

constexpr const char* kUsage =
    "usage: korvax_import [--adif | --text] [--utf8 | --encoding NAME] [--qth-field NAME]\n"
    "                     [--qsl-mark C] [--keep-order] INPUT OUTPUT.mst\n"
    "       korvax_import --dump FILE.mst\n";

constexpr int kExitUsage = 1;
constexpr int kExitInput = 2;
constexpr int kExitOutput = 3;

// The largest text form read: it is held in memory whole. ADIF and ADX logs are read a
// block at a time and have no such limit.
constexpr int64_t kMaxInputBytes = int64_t{256} << 20;
// Damaged records named one by one on standard error; the rest are counted.
constexpr size_t kSkippedNamed = 20;

bool ReadWholeFile(const std::string& path, std::string* text) {
  MstFile file = MstFile::OpenForRead(path);
  int64_t size = file.Size();
  if (!file.is_open() || size < 0 || size > kMaxInputBytes) return false;
  text->resize(static_cast<size_t>(size));
  return file.ReadAt(0, text->data(), text->size()) == size;
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  text = text.substr(text.size() - suffix.size());
  for (size_t i = 0; i < suffix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

int Dump(const std::string& path, std::ostream& out, std::ostream& err) {
  MstReader reader;
  if (reader.Open(path) != MstOpenResult::kOk) {
    err << "korvax_import: " << path << " is not a readable QSO database\n";
    return kExitInput;
  }
  for (int32_t number = 1; number <= reader.count(); ++number) {
    const unsigned char* stored = nullptr;
    if (!reader.Read(number, &stored)) {
      err << "korvax_import: record " << number << " cannot be read\n";
      return kExitInput;
    }
    out << FormatQsoTextLine(DecodeMstRecord(stored)) << "\r\n";
  }
  return 0;
}

struct ImportRequest {
  enum class Form { kByName, kAdif, kText } form = Form::kByName;
  AdifMapping mapping;
  std::optional<qso_log::LogEncoding> encoding;  // named by the operator
  bool keep_order = false;
  std::string input;
  std::string output;
};

// A stored record without its padding, for the spill file: each of the record's fields
// as a byte count and the bytes up to its last non-zero one. A QSO takes about half of
// its 256 bytes so.
class PackedRecord {
 public:
  static constexpr size_t kMaxSize = 9 + kMstRecordSize;

  // Packs `stored` (kMstRecordSize bytes) into `out`; returns the packed size.
  static size_t Pack(const unsigned char* stored, unsigned char* out) {
    size_t size = 0;
    for (size_t s = 0; s + 1 < std::size(kBounds); ++s) {
      size_t used = kBounds[s + 1] - kBounds[s];
      while (used > 0 && stored[kBounds[s] + used - 1] == 0) --used;
      out[size++] = static_cast<unsigned char>(used);
      std::memcpy(out + size, stored + kBounds[s], used);
      size += used;
    }
    return size;
  }
  // Unpacks the record at `packed` (`available` bytes there) into `stored`; returns its
  // packed size, or 0 when the bytes are cut short or are no packed record.
  static size_t Unpack(const unsigned char* packed, size_t available, unsigned char* stored) {
    std::memset(stored, 0, kMstRecordSize);
    size_t at = 0;
    for (size_t s = 0; s + 1 < std::size(kBounds); ++s) {
      if (at >= available) return 0;
      const size_t used = packed[at++];
      if (used > kBounds[s + 1] - kBounds[s] || used > available - at) return 0;
      std::memcpy(stored + kBounds[s], packed + at, used);
      at += used;
    }
    return at;
  }

 private:
  // The fields' first bytes (korvax50/README.md), and the record's end.
  static constexpr size_t kBounds[] = {0, 21, 30, 37, 44, 56, 72, 88, 172, kMstRecordSize};
};

// The QSOs read, put in time order. Each goes, packed, to a spill file beside the output
// as soon as it is read; only its sort key (time and place in the spill file, 16 bytes)
// stays in memory, so that a log of any size costs its keys and no more. The spill file
// is removed on every way out (a killed run leaves it for the next writer in that folder
// to remove, as the writer's own temporary file).
class SortedQsos {
 public:
  explicit SortedQsos(const std::string& output) {
    spill_ = MstFile::CreateUniqueBeside(output, &spill_path_);
    buffer_.reserve(kBlockBytes + PackedRecord::kMaxSize);
  }
  ~SortedQsos() {
    if (spill_.is_open()) {
      spill_.Close();
      RemoveFile(spill_path_);
    }
  }
  SortedQsos(const SortedQsos&) = delete;
  SortedQsos& operator=(const SortedQsos&) = delete;

  bool ok() const { return ok_ && spill_.is_open(); }

  void Add(const MstRecord& record, uint64_t sort_key) {
    unsigned char stored[kMstRecordSize];
    if (!EncodeMstRecord(record, stored)) ++cut_;
    const size_t at = buffer_.size();
    buffer_.resize(at + PackedRecord::kMaxSize);
    buffer_.resize(at + PackedRecord::Pack(stored, buffer_.data() + at));
    if (!keys_.empty() && sort_key < keys_.back().key) in_order_ = false;
    keys_.push_back({sort_key, written_ + at});
    if (buffer_.size() >= kBlockBytes) FlushBuffer();
  }

  // Writes every QSO to `writer`, by time (stable: QSOs of the same minute keep the
  // file's order) or in the file's order; false when the spill file failed.
  bool WriteTo(MstWriter& writer, bool keep_order) {
    if (!FlushBuffer()) return false;
    if (!keep_order && !in_order_) {
      // Record numbers should grow with time, as the tally reads newest first. Places
      // are unique, so this order is the stable one.
      std::sort(keys_.begin(), keys_.end(), [](const Keyed& a, const Keyed& b) {
        return a.key != b.key ? a.key < b.key : a.place < b.place;
      });
    }
    unsigned char stored[kMstRecordSize];
    unsigned char single[PackedRecord::kMaxSize];
    uint64_t previous = 0;
    uint64_t previous_end = 0;
    for (const Keyed& keyed : keys_) {
      const uint64_t place = keyed.place;
      size_t size = 0;
      if (place >= block_first_ && place < block_first_ + buffer_.size()) {
        size = PackedRecord::Unpack(buffer_.data() + (place - block_first_), buffer_.size() - (place - block_first_),
                                    stored);
      }
      if (size == 0) {
        // Not in the block read last. A run in the file's order reads on a block at a
        // time, and so does a run against it (a log written newest first), backwards; a
        // QSO out of its place (entered late) is read alone.
        const bool forwards = place == previous_end;
        const bool backwards = place < previous && previous - place <= PackedRecord::kMaxSize;
        if (forwards || backwards) {
          if (!LoadBlock(forwards ? place : previous > kBlockBytes ? previous - kBlockBytes : 0)) return false;
          size = PackedRecord::Unpack(buffer_.data() + (place - block_first_), buffer_.size() - (place - block_first_),
                                      stored);
        } else {
          const size_t want = static_cast<size_t>(std::min<uint64_t>(sizeof single, written_ - std::min(place, written_)));
          if (spill_.ReadAt(place, single, want) != static_cast<int64_t>(want)) return false;
          size = PackedRecord::Unpack(single, want, stored);
        }
        if (size == 0) return false;
      }
      writer.AppendStored(stored);
      previous = place;
      previous_end = place + size;
    }
    return true;
  }

  int cut() const { return cut_; }
  size_t count() const { return keys_.size(); }

 private:
  static constexpr size_t kBlockBytes = 1 << 20;

  struct Keyed {
    uint64_t key;
    uint64_t place;  // of the packed record in the spill file
  };

  bool FlushBuffer() {
    if (ok_ && !buffer_.empty()) ok_ = spill_.WriteAt(written_, buffer_.data(), buffer_.size());
    written_ += buffer_.size();
    buffer_.clear();
    block_first_ = written_;  // the buffer holds no block now
    return ok();
  }

  // The spill file's bytes from `first` (up to a block) into the buffer.
  bool LoadBlock(uint64_t first) {
    buffer_.resize(static_cast<size_t>(std::min<uint64_t>(kBlockBytes, written_ - std::min(first, written_))));
    block_first_ = first;
    const int64_t got = spill_.ReadAt(first, buffer_.data(), buffer_.size());
    if (got != static_cast<int64_t>(buffer_.size())) {
      buffer_.clear();
      return false;
    }
    return true;
  }

  MstFile spill_;
  std::string spill_path_;
  std::vector<unsigned char> buffer_;
  uint64_t written_ = 0;      // bytes in the spill file
  uint64_t block_first_ = 0;  // place of the buffer's first byte, once reading
  std::vector<Keyed> keys_;
  bool in_order_ = true;
  bool ok_ = true;
  int cut_ = 0;
};

bool IsLogFile(const ImportRequest& request) {
  if (request.form != ImportRequest::Form::kByName) return request.form == ImportRequest::Form::kAdif;
  return EndsWithNoCase(request.input, ".adi") || EndsWithNoCase(request.input, ".adif") ||
         EndsWithNoCase(request.input, ".adx");
}

// Reads an ADIF or ADX log into `qsos`. False, with the message written, when the file
// holds nothing to import.
bool ReadLogRecords(const ImportRequest& request, SortedQsos* qsos, std::ostream& err) {
  int unmapped = 0;
  MstRecord record;
  uint64_t key = 0;
  std::string why;
  const qso_log::LogReadResult read = qso_log::ReadLogFile(
      platform::PathFromCp932(request.input), request.encoding,
      [&](const qso_log::LogQso& qso, qso_log::LogEncoding encoding) {
        AdifQsoFields fields;
        for (const qso_log::LogField& field : qso.fields) fields.Take(field.name, field.value, request.mapping);
        if (MapAdifQso(fields, encoding, request.mapping, &record, &key, &why)) {
          qsos->Add(record, key);
        } else {
          ++unmapped;
        }
      });
  const std::string& name = request.input;
  if (read.problem != qso_log::LogProblem::kNone) {
    err << "korvax_import: " << name << " " << qso_log::DescribeLogProblem(read.problem)
        << "; nothing was written\n";
    return false;
  }
  for (size_t i = 0; i < read.skipped.size() && i < kSkippedNamed; ++i) {
    const qso_log::SkippedRecord& skipped = read.skipped[i];
    err << "korvax_import: " << name << ": line " << skipped.line << ": record " << skipped.number
        << " skipped: " << EscapedForMessage(skipped.reason) << "\n";
  }
  if (read.skipped.size() > kSkippedNamed) {
    err << "korvax_import: " << name << ": " << read.skipped.size() - kSkippedNamed
        << " more damaged records skipped\n";
  }
  if (unmapped > 0) err << "korvax_import: " << unmapped << " QSOs skipped (no CALL or QSO_DATE)\n";
  return true;
}

int Import(const ImportRequest& request, std::ostream& out, std::ostream& err) {
  const bool log_file = IsLogFile(request);
  std::string text;
  if (!log_file && !ReadWholeFile(request.input, &text)) {
    err << "korvax_import: cannot read " << request.input
        << " (missing, not a regular file, or larger than 256 MB)\n";
    return kExitInput;
  }
  MstWriter writer(request.output);
  if (writer.read_only()) {
    err << "korvax_import: " << request.output << " is read-only; it was left as it was\n";
    return kExitOutput;
  }
  int cut = 0;
  if (log_file) {
    // Sorted by time before any is written.
    SortedQsos qsos(request.output);
    if (!qsos.ok()) {
      err << "korvax_import: cannot write beside " << request.output << "\n";
      return kExitOutput;
    }
    if (!ReadLogRecords(request, &qsos, err)) return kExitInput;
    if (!qsos.WriteTo(writer, request.keep_order)) {
      err << "korvax_import: cannot write " << request.output << "\n";
      return kExitOutput;
    }
    cut = qsos.cut();
  } else {
    // In file order: each goes straight to the database, which an error abandons.
    std::string error;
    const auto append = [&](const MstRecord& record) {
      if (!writer.Append(record)) ++cut;
    };
    if (!ForEachQsoTextRecord(text, append, &error)) {
      err << "korvax_import: " << request.input << ": " << error << "\n";
      return kExitInput;
    }
  }
  if (!writer.ok() || !writer.Finish()) {
    err << "korvax_import: cannot write " << request.output << "\n";
    return kExitOutput;
  }
  if (cut > 0) err << "korvax_import: " << cut << " QSOs had texts cut to fit their fields\n";
  out << "korvax_import: " << writer.count() << " QSOs written to " << request.output << "\n";
  return 0;
}

}  // namespace

int RunImportTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() == 2 && args[0] == "--dump") return Dump(args[1], out, err);
  ImportRequest request;
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    bool has_value = i + 1 < args.size();
    if (arg == "--adif") {
      request.form = ImportRequest::Form::kAdif;
    } else if (arg == "--text") {
      request.form = ImportRequest::Form::kText;
    } else if (arg == "--utf8") {
      request.encoding = qso_log::LogEncoding::kUtf8;
    } else if (arg == "--encoding" && has_value) {
      qso_log::LogEncoding encoding;
      if (!qso_log::ParseEncodingName(args[++i], encoding)) {
        err << "korvax_import: unknown encoding " << EscapedForMessage(args[i])
            << " (Shift-JIS, UTF-8 or Latin-1)\n";
        return kExitUsage;
      }
      request.encoding = encoding;
    } else if (arg == "--keep-order") {
      request.keep_order = true;
    } else if (arg == "--qth-field" && has_value) {
      request.mapping.qth_field = args[++i];
      for (char& c : request.mapping.qth_field) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      }
    } else if (arg == "--qsl-mark" && has_value && args[i + 1].size() == 1 &&
               static_cast<unsigned char>(args[i + 1][0]) > ' ') {
      request.mapping.qsl_mark = args[++i][0];
    } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
      err << kUsage;
      return kExitUsage;
    } else {
      files.push_back(arg);
    }
  }
  if (files.size() != 2) {
    err << kUsage;
    return kExitUsage;
  }
  request.input = files[0];
  request.output = files[1];
  try {
    return Import(request, out, err);
  } catch (const std::bad_alloc&) {
    // A 32-bit process can run out of room for the largest inputs.
    err << "korvax_import: not enough memory to import " << request.input << "; " << request.output
        << " was left as it was\n";
    return kExitInput;
  }
}

}  // namespace korvax
