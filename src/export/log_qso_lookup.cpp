/*
 * Collects the places named by the rows' first worked entries, so that the log file source keeps
 * only QSOs at those places. Lookup then hands BuildExportRows the source, its record and each
 * place's confirmation mark, and the destructor closes the record if it is open.
 */
#include "export/log_qso_lookup.h"

#include <algorithm>
#include <utility>

namespace spreadsheet {

LogQsoLookup::LogQsoLookup(const ExportRowsInput& input, std::string path,
                           std::optional<qso_log::LogEncoding> encoding, tally::AwardCodeRules rules)
    : path_(std::move(path)),
      source_(path_, encoding, std::move(rules), [this](const tally::LogQsoFacts& facts) {
        // binary_search needs places_ sorted, which FirstEntryNumbers guarantees.
        return std::binary_search(places_.begin(), places_.end(), facts.place);
      }) {
  places_ = FirstEntryNumbers(input, [this](const std::string& text) { return source_.StrToLong(text.c_str()); });
}

LogQsoLookup::~LogQsoLookup() {
  if (record_.IsOpen()) source_.KorvaxClose(record_.data(), 1);
}

bool LogQsoLookup::Open() { return source_.KorvaxOpen(0, record_.data(), path_.c_str(), 1) == 0; }

QsoLookup LogQsoLookup::Lookup() {
  return {&source_, &record_, [this](int32_t place) { return source_.MarkAt(place); }};
}

}  // namespace spreadsheet
