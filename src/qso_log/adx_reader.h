// Reads an ADX log (ADIF's XML form) a block at a time, through expat: each <RECORD>
// becomes a QSO whose fields are its child elements, a <USERDEF FIELDNAME="x"> as x and an
// <APP PROGRAMID="p" FIELDNAME="f"> as APP_p_f, as the same fields are named in .adi files.
// Values come out in UTF-8, whatever the file's declared encoding. A document that stops
// being well-formed costs the record where it broke: reading starts again at the next
// <RECORD>, and the damaged one is reported with its line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "qso_log/adif_scanner.h"

namespace qso_log {

class AdxReader {
 public:
  // `encoding`: the encoding expat is to read the bytes in whatever the file declares
  // ("UTF-8", "ISO-8859-1"), or nothing for the file's own.
  explicit AdxReader(AdifScanner::QsoSink on_qso, const char* encoding = nullptr);
  ~AdxReader();
  AdxReader(const AdxReader&) = delete;
  AdxReader& operator=(const AdxReader&) = delete;

  void Feed(std::string_view block);
  void Finish();

  const std::vector<SkippedRecord>& Skipped() const;
  std::int64_t QsosRead() const;
  // Whether an <ADX> root element was seen (false for a file that is not ADX).
  bool SawAdx() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Whether a log file's first bytes are those of an ADX document (an XML declaration or an
// <ADX> element first, after an optional byte-order mark and blanks).
bool LooksLikeAdx(std::string_view sample);

}  // namespace qso_log
