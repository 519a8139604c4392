// Where an award's codes stand in a log file, and which confirmations count for it. Kept
// per award (the list header's award name) in section "AwardCode" of the settings file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class TKrxIni;

namespace tally {

// Which QSL sources confirm a QSO for the award.
enum class ConfirmRule {
  kPaperOnly = 0,     // QSL_RCVD Y or V
  kPaperAndLotw = 1,  // and LOTW_QSL_RCVD Y
  kAny = 2,           // and EQSL_QSL_RCVD Y
};

// The marks a log file's QSO gets for its confirmation: the paper QSL's own Y or V, L for
// LoTW, E for eQSL, blank for none. The give-up marks apply to them as to the database's.
inline constexpr char kLotwMark = 'L';
inline constexpr char kEqslMark = 'E';

struct AwardCodeRules {
  // ADIF field names, blanks or commas between, looked in in this order; empty: the
  // remarks (a log file's COMMENT, then NOTES). A named field may hold several codes.
  std::string fields;                    // "Field"
  std::string sig;                       // "Sig": with SIG_INFO, the SIG it must go with
  ConfirmRule confirm = ConfirmRule::kAny;  // "Confirm": 0, 1 or 2

  // The field names upper-cased, in order; empty for the remarks.
  std::vector<std::string> FieldNames() const;
};

AwardCodeRules LoadAwardCodeRules(const TKrxIni& store, std::string_view award_name);
void SaveAwardCodeRules(const AwardCodeRules& rules, TKrxIni& store, std::string_view award_name);

// The confirmation mark of a log file's QSO from its three QSL fields (values as written).
char ConfirmationMark(std::string_view qsl_rcvd, std::string_view lotw_qsl_rcvd,
                      std::string_view eqsl_qsl_rcvd, ConfirmRule rule);

}  // namespace tally
