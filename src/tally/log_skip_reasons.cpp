#include "tally/log_skip_reasons.h"

#include "tally/log_tally_texts.h"

namespace tally {

namespace {

// The text between `head` and `tail` when `reason` is exactly head + text + tail.
bool Between(std::string_view reason, std::string_view head, std::string_view tail, std::string_view& text) {
  if (reason.size() < head.size() + tail.size() || !reason.starts_with(head) || !reason.ends_with(tail)) return false;
  text = reason.substr(head.size(), reason.size() - head.size() - tail.size());
  return true;
}

}  // namespace

std::string JapaneseSkipReason(std::string_view reason) {
  using namespace skip_texts;
  std::string_view name;
  if (reason.starts_with("the file ends inside this record")) return kCutShort;
  if (reason == "a '<' that begins no tag") return kStrayOpen;
  if (reason == "no CALL") return kNoCall;
  if (reason == "no valid QSO_DATE") return kNoDate;
  if (Between(reason, "the value of ", " runs past the end of the file", name)) {
    return kField + std::string(name) + kPastEndOfFile;
  }
  if (Between(reason, "the length of ", " runs over the end of its record", name)) {
    return kField + std::string(name) + kPastEndOfRecord;
  }
  if (Between(reason, "field ", "', which is no number", name)) {
    const size_t quote = name.find(" has the length '");
    if (quote != std::string_view::npos) {
      return kField + std::string(name.substr(0, quote)) + kLengthOf + "'" +
             std::string(name.substr(quote + 17)) + "'" + kNoNumber;
    }
  }
  if (Between(reason, "field ", " bytes", name)) {
    const size_t claims = name.find(" claims ");
    if (claims != std::string_view::npos) {
      return kField + std::string(name.substr(0, claims)) + kLengthOf + std::string(name.substr(claims + 8)) + kTooLong;
    }
  }
  if (Between(reason, "<", "> is not a field", name)) return "<" + std::string(name) + ">" + kNotAField;
  for (const auto& [head, words] : {std::pair{std::string_view("the XML breaks between records, on line "), kXmlBetween},
                                    std::pair{std::string_view("the XML breaks on line "), kXml}}) {
    if (!reason.starts_with(head)) continue;
    const std::string_view rest = reason.substr(head.size());
    const size_t colon = rest.find(": ");
    if (colon == std::string_view::npos) break;
    return words + std::string(rest.substr(0, colon)) + kBreaksOnLine + std::string(rest.substr(colon + 2));
  }
  return std::string(reason);
}

}  // namespace tally
