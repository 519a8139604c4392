// A log file's QSO as the tally reads it: any field values, in any encoding and for any
// award's rules, give a QSO whose texts keep their forms (a yy/mm/dd date, a call of at
// most 20 bytes, each named code followed by its comma) or a refusal with a reason.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tally/log_file_source.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  tally::AwardCodeRules rules;
  static const char* const kFields[] = {"", "POTA_REF SIG_INFO", "CNTY", "comment,notes", "WWFF_REF"};
  rules.fields = kFields[data[0] % 5];
  rules.sig = data[0] & 0x10 ? "POTA" : "";
  rules.confirm = static_cast<tally::ConfirmRule>((data[0] >> 5) % 3);
  const auto encoding = static_cast<qso_log::LogEncoding>((data[0] >> 6) % 3);

  // "NAME=value" lines make the record.
  qso_log::LogQso qso;
  qso.number = 7;
  for (size_t at = 0; at <= input.size();) {
    size_t end = input.find('\n', at);
    if (end == std::string_view::npos) end = input.size();
    const std::string_view line = input.substr(at, end - at);
    const size_t equals = line.find('=');
    qso.fields.push_back({std::string(line.substr(0, equals)),
                          equals == std::string_view::npos ? std::string() : std::string(line.substr(equals + 1))});
    at = end + 1;
  }
  tally::LogQsoReader reader(rules);
  tally::LogQsoFacts facts;
  std::string why;
  if (!reader.Read(qso, encoding, facts, why)) {
    Check(!why.empty());
    return 0;
  }
  Check(facts.place == 7);
  Check(!facts.call.empty() && facts.call.size() <= 20);
  Check(facts.date.size() == 8 && facts.date[2] == '/' && facts.date[5] == '/');
  Check(facts.time.empty() || facts.time.size() == 5);
  Check(facts.band >= -1 && facts.band < 15);
  Check(facts.mark == ' ' || facts.mark == 'Y' || facts.mark == 'V' || facts.mark == 'L' || facts.mark == 'E');
  if (!rules.FieldNames().empty()) Check(facts.codes1.empty() || facts.codes1.back() == ',');
  return 0;
}
