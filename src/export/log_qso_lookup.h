// The QSO columns of the export when the tally's QSOs come from a log file: the file is
// read through once, a block at a time, keeping the texts of only the QSOs that the rows'
// first worked entries name (their places in the file), and each QSO's confirmation mark
// fills the column "QSL".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "export/export_rows.h"
#include "qso_log/log_encoding.h"
#include "tally/award_code_rules.h"
#include "tally/log_file_source.h"
#include "tally/qso_record.h"

namespace spreadsheet {

class LogQsoLookup {
 public:
  // `path` is the log file as the settings name it (Shift-JIS); `rules` are the award's,
  // as the tally used them, so that the marks are the tally's.
  LogQsoLookup(const ExportRowsInput& input, std::string path, std::optional<qso_log::LogEncoding> encoding,
               tally::AwardCodeRules rules);
  ~LogQsoLookup();
  LogQsoLookup(const LogQsoLookup&) = delete;
  LogQsoLookup& operator=(const LogQsoLookup&) = delete;

  // Reads the file; false when it cannot be used (Result().problem says why). A QSO that
  // the file no longer holds at its place leaves its row's QSO cells empty.
  bool Open();
  // The lookup for BuildExportRows; only after Open() succeeded.
  QsoLookup Lookup();
  const qso_log::LogReadResult& Result() const { return source_.Result(); }

 private:
  std::string path_;
  std::vector<int32_t> places_;  // sorted
  tally::LogFileSource source_;
  QsoRecord record_;
};

}  // namespace spreadsheet
