// How an ADIF QSO becomes a database record (the field mapping is documented in
// korvax50/README.md).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "../mst_format.h"
#include "qso_log/log_encoding.h"

namespace korvax {

struct AdifMapping {
  std::string qth_field = "CNTY";  // upper-case ADIF field that holds the QTH code
  char qsl_mark = 'J';             // stored for QSL_RCVD Y or V
};

// The fields of one QSO that the mapping reads: each the value of the first field of that
// name, empty when the QSO has none. Values are the file's bytes.
struct AdifQsoFields {
  std::string_view call;
  std::string_view qso_date;
  std::string_view time_on;
  std::string_view qth;  // the field AdifMapping::qth_field names
  std::string_view qsl_rcvd;
  std::string_view freq;
  std::string_view band;
  std::string_view mode;
  std::string_view submode;
  std::string_view comment;
  std::string_view notes;

  // Sets the member that upper-case field `name` maps to, unless it was set before.
  void Take(std::string_view name, std::string_view value, const AdifMapping& mapping);
};

// Fills `record` and `sort_key` (yyyymmddhhmmss as a number, 000000 when the time is
// missing); false with `why` when the QSO has no call sign or no valid QSO_DATE. Texts in
// `encoding` are stored as Shift-JIS.
bool MapAdifQso(const AdifQsoFields& qso, qso_log::LogEncoding encoding, const AdifMapping& mapping,
                MstRecord* record, uint64_t* sort_key, std::string* why);

}  // namespace korvax
