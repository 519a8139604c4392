// The ADIF importer's reading and mapping: any text is read without harm, and every QSO
// that maps has a call, a calendar date and a sort key of 14 digits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "adif_mapping.h"
#include "qso_log/adif_scanner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const qso_log::LogEncoding encoding :
       {qso_log::LogEncoding::kShiftJis, qso_log::LogEncoding::kUtf8, qso_log::LogEncoding::kLatin1}) {
    const korvax::AdifMapping mapping;
    qso_log::AdifScanner scanner(encoding, [&](const qso_log::LogQso& qso) {
      korvax::AdifQsoFields fields;
      for (const qso_log::LogField& field : qso.fields) fields.Take(field.name, field.value, mapping);
      korvax::MstRecord record;
      uint64_t key = 0;
      std::string why;
      if (!korvax::MapAdifQso(fields, encoding, mapping, &record, &key, &why)) return;
      if (record.call.empty() || key > 99999999999999ULL || record.date.size() != 8) {
        std::abort();
      }
      const int month = (record.date[3] - '0') * 10 + (record.date[4] - '0');
      const int day = (record.date[6] - '0') * 10 + (record.date[7] - '0');
      if (month < 1 || month > 12 || day < 1 || day > 31) std::abort();
      unsigned char stored[korvax::kMstRecordSize];
      korvax::EncodeMstRecord(record, stored);
    });
    scanner.Feed(text);
    scanner.Finish();
  }
  return 0;
}
