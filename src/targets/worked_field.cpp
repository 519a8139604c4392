/*
 * Applies the worked-field rule of worked_field.h to one record's fields or to every record of a
 * list, skipping the header line.
 */
#include "targets/worked_field.h"

#include "base/cp932.h"
#include "targets/comma_text.h"

namespace targets {

WorkedState WorkedStateOf(const std::vector<std::string>& fields, std::string_view confirmed_open) {
  if (!IsWorked(fields)) return WorkedState::kUnworked;
  // The search is multibyte-aware, so a trail byte inside the field cannot match the bracket.
  if (cp932::Find(fields[kWorkedField], confirmed_open) != std::string_view::npos) {
    return WorkedState::kConfirmed;
  }
  return WorkedState::kWorked;
}

int CountWorkedRecords(const std::vector<std::string>& lines) {
  int count = 0;
  std::vector<std::string> fields;
  for (size_t n = 1; n < lines.size(); ++n) {
    SplitCommaText(lines[n], fields, kWorkedField + 1);
    if (IsWorked(fields)) ++count;
  }
  return count;
}

}  // namespace targets
