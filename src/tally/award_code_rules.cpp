/*
 * Stores an award's code rules in the AwardCode section of the settings store under keys built
 * from the award's name, and picks the confirmation mark a QSO earns. An empty trimmed value
 * deletes its key, so an award without rules leaves no lines.
 */
#include "tally/award_code_rules.h"

#include "base/sjis_text.h"
#include "settings/settings_store.h"

namespace tally {

namespace {

constexpr char kSection[] = "AwardCode";

// The award's name as a key: bytes that would end or break a key are left out of it.
std::string KeyOf(std::string_view award_name, std::string_view what) {
  std::string key;
  for (char c : sjis::TrimBlanks(award_name)) {
    const auto byte = static_cast<unsigned char>(c);
    // WriteString refuses a key that holds '=' or starts with '[' or ';', so these bytes and
    // control bytes become '_'. For example, "JCC=1" is stored as "JCC_1.Field".
    key += byte < 0x20 || c == '=' || c == '[' || c == ']' || c == ';' ? '_' : c;
  }
  key += '.';
  key += what;
  return key;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Only a single 'Y' or 'y' counts once blanks and tabs at either end are gone; "YES" does not.
bool IsYes(std::string_view value) {
  value = Trim(value);
  return value.size() == 1 && (value[0] == 'Y' || value[0] == 'y');
}

}  // namespace

std::vector<std::string> AwardCodeRules::FieldNames() const {
  std::vector<std::string> names;
  std::string name;
  const auto flush = [&] {
    // A moved-from string has unspecified contents, hence the clear; empty pieces from repeated
    // separators are dropped.
    if (!name.empty()) names.push_back(std::move(name));
    name.clear();
  };
  for (char c : fields) {
    if (c == ' ' || c == ',' || c == '\t' || c == ';') {
      flush();
    } else {
      // Only ASCII letters are upper-cased, so "call, grid;;state" gives CALL, GRID and STATE.
      name += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
  }
  flush();
  return names;
}

AwardCodeRules LoadAwardCodeRules(const TKrxIni& store, std::string_view award_name) {
  AwardCodeRules rules;
  rules.fields = std::string(Trim(store.ReadString(kSection, KeyOf(award_name, "Field"), "")));
  rules.sig = std::string(Trim(store.ReadString(kSection, KeyOf(award_name, "Sig"), "")));
  // The current rule is the default, and a number outside 0 to kAny leaves it in place. A text
  // that is not an integer reads as 0, which is in range.
  const int confirm = store.ReadInteger(kSection, KeyOf(award_name, "Confirm"), static_cast<int>(rules.confirm));
  if (confirm >= 0 && confirm <= static_cast<int>(ConfirmRule::kAny)) rules.confirm = static_cast<ConfirmRule>(confirm);
  return rules;
}

void SaveAwardCodeRules(const AwardCodeRules& rules, TKrxIni& store, std::string_view award_name) {
  store.WriteOrDelete(kSection, KeyOf(award_name, "Field"), Trim(rules.fields));
  store.WriteOrDelete(kSection, KeyOf(award_name, "Sig"), Trim(rules.sig));
  // The default is not written, so that an award never set up leaves no key behind.
  store.WriteOrDelete(kSection, KeyOf(award_name, "Confirm"),
                      rules.confirm == ConfirmRule::kAny ? "" : std::to_string(static_cast<int>(rules.confirm)));
}

char ConfirmationMark(std::string_view qsl_rcvd, std::string_view lotw_qsl_rcvd,
                      std::string_view eqsl_qsl_rcvd, ConfirmRule rule) {
  const std::string_view paper = Trim(qsl_rcvd);
  // A qsl_rcvd of Y or V wins under every rule. LotW is checked next unless the rule is
  // kPaperOnly, and eQSL only under kAny.
  if (paper.size() == 1 && (paper[0] == 'Y' || paper[0] == 'y')) return 'Y';
  if (paper.size() == 1 && (paper[0] == 'V' || paper[0] == 'v')) return 'V';
  if (rule != ConfirmRule::kPaperOnly && IsYes(lotw_qsl_rcvd)) return kLotwMark;
  if (rule == ConfirmRule::kAny && IsYes(eqsl_qsl_rcvd)) return kEqslMark;
  return ' ';
}

}  // namespace tally
