// Reads an ADIF log (.adi) as real programs write it, a block at a time, so that a log of
// any size is never held whole. Tags in any case, with or without a type indicator
// (<CALL:6:S>); a header or none; LF or CR LF; user-defined fields kept like the others.
// Field lengths count bytes for most writers and characters for some: where the two
// differ, the reading that ends the value where the next tag begins is taken.
// A damaged record (a tag that is not a field, a length that is no number or is absurd,
// a value that runs past the end, a file cut inside a record) costs that record only:
// reading goes on after its <EOR>, and the record is reported with its line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "qso_log/log_encoding.h"

namespace qso_log {

struct LogField {
  std::string name;   // upper case
  std::string value;  // the file's bytes, in its encoding
};

struct LogQso {
  std::vector<LogField> fields;
  std::int64_t number = 0;  // place in the file: 1 for its first record, damaged ones counted
  std::int64_t line = 0;    // line of the record's first tag
  // The value of field `name` (upper case); empty when absent.
  std::string_view Get(std::string_view name) const;
};

struct SkippedRecord {
  std::int64_t number = 0;
  std::int64_t line = 0;
  std::string reason;  // English, for the report and the command line
};

class AdifScanner {
 public:
  using QsoSink = std::function<void(const LogQso&)>;

  // Values longer than this are taken for damage, not data.
  static constexpr std::size_t kMaxValueLength = 1 << 20;

  AdifScanner(LogEncoding encoding, QsoSink on_qso);

  // The encoding of the values from here on; for a file whose first bytes were all ASCII,
  // before the block that holds its first byte above ASCII.
  void SetEncoding(LogEncoding encoding) { encoding_ = encoding; }
  // The next block of the file; a block may end anywhere, inside a tag or a value.
  void Feed(std::string_view block);
  // The end of the file: a record begun and not ended is reported as skipped.
  void Finish();

  // The first kSkippedListed records skipped, with their lines and reasons; the rest are
  // only counted, so that a file of damage costs no memory for each.
  static constexpr std::size_t kSkippedListed = 1000;
  const std::vector<SkippedRecord>& Skipped() const { return skipped_; }
  std::int64_t SkippedBeyondList() const { return skipped_beyond_; }
  std::int64_t QsosRead() const { return qsos_read_; }
  // Whether any ADIF tag at all was seen (false for a file that is not ADIF).
  bool SawTags() const { return saw_tags_; }
  bool SawHeader() const { return saw_header_; }

 private:
  enum class Step { kDone, kNeedMore };

  Step ScanBuffer();
  Step ReadTag(std::size_t open);
  Step SkipToEndOfRecord();
  // Where the value of `declared` length that starts at `start` ends, deciding between
  // bytes and characters; npos when more bytes are needed to tell.
  std::size_t ValueEnd(std::size_t start, std::size_t declared, bool& need_more) const;
  bool NextTagFollows(std::size_t pos, bool& need_more) const;
  void Damage(std::string reason);
  void EndRecord();
  void CountLines(std::size_t up_to);

  LogEncoding encoding_;
  QsoSink on_qso_;
  std::string buffer_;
  std::size_t at_ = 0;          // next byte of buffer_ to read
  std::size_t dropped_ = 0;     // bytes of the file before buffer_
  std::size_t counted_to_ = 0;  // buffer_'s lines are counted up to here
  std::int64_t line_ = 1;
  bool finished_ = false;
  bool first_bytes_ = true;
  bool skipping_ = false;   // a damaged record: reading resumes after its <EOR>
  bool in_header_ = false;  // before <EOH> in a file that begins with text
  LogQso current_;
  std::int64_t records_ = 0;
  std::int64_t qsos_read_ = 0;
  bool saw_tags_ = false;
  bool saw_header_ = false;
  std::vector<SkippedRecord> skipped_;
  std::int64_t skipped_beyond_ = 0;
  void NoteSkipped(SkippedRecord skipped);
};

}  // namespace qso_log
