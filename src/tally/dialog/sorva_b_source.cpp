// The tally's QSO source in the dialog: the logging program's database or a log file that
// any logger writes, the encoding to read the file in, and, for the open list's award,
// where such a file keeps the codes and which confirmations count.
#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/file_names.h"
#include "app/station.h"
#include "base/sjis_text.h"
#include "qso_log/log_encoding.h"
#include "tally/award_code_rules.h"
#include "tally/dialog/sorva_b.h"
#include "tally/dialog/sorva_b_texts.h"
#include "ui/application.h"

namespace {

// Combo3 lists "told from the bytes" first, then the encodings by the names the settings
// keep.
constexpr std::array<qso_log::LogEncoding, 3> kEncodings = {
    qso_log::LogEncoding::kShiftJis, qso_log::LogEncoding::kUtf8, qso_log::LogEncoding::kLatin1};

int EncodingIndex(const tally::QsoSourceChoice& source) {
  const auto encoding = source.Encoding();
  if (!encoding) return 0;
  for (size_t n = 0; n < kEncodings.size(); ++n) {
    if (kEncodings[n] == *encoding) return static_cast<int>(n) + 1;
  }
  return 0;
}

// The remarks are the default; the item that names them stands for "no field named".
bool MeansTheRemarks(std::string_view fields) {
  tally::AwardCodeRules rules;
  rules.fields = fields;
  const auto names = rules.FieldNames();
  return names.empty() || names == std::vector<std::string>{"COMMENT", "NOTES"};
}

}  // namespace

void TSorvaB::ShowSource() {
  const std::optional<std::string> unavailable =
      DatabaseUnavailable ? DatabaseUnavailable() : std::optional<std::string>();
  Radio9.SetEnabled(!unavailable);
  Label7.SetCaption(unavailable.value_or(""));
  Label7.SetVisible(unavailable.has_value());

  const tally::QsoSourceChoice& source = settings_.source;
  std::string file = source.log_file;
  if (file.empty() && !source.recent.empty()) file = source.recent.front();
  // Without the database, a log file that is known is the source the operator can use.
  const bool log_file = source.kind == tally::QsoSourceKind::kLogFile || (unavailable && !file.empty());
  Radio9.SetChecked(!log_file);
  Radio10.SetChecked(log_file);
  Combo2.SetItems(source.recent);
  Combo2.SetText(file);
  Combo3.SetItemIndex(EncodingIndex(source));

  const tally::AwardCodeRules& rules = settings_.code_rules;
  Combo4.SetText(MeansTheRemarks(rules.fields) ? std::string(tally::dialog_texts::kRemarksFields) : rules.fields);
  Edit6.SetText(rules.sig);
  Combo5.SetItemIndex(static_cast<int>(rules.confirm));
  EnableSourceControls();
}

void TSorvaB::TakeSource() {
  tally::QsoSourceChoice& source = settings_.source;
  // A database that cannot be used stays chosen only when nothing else is.
  if (Radio10.Checked()) {
    source.kind = tally::QsoSourceKind::kLogFile;
  } else if (Radio9.Checked()) {
    source.kind = tally::QsoSourceKind::kDatabase;
  }
  source.log_file = LogFileShown();
  const int encoding = Combo3.ItemIndex();
  source.encoding = encoding >= 1 && encoding <= static_cast<int>(kEncodings.size())
                        ? qso_log::EncodingName(kEncodings[static_cast<size_t>(encoding - 1)])
                        : "";

  tally::AwardCodeRules& rules = settings_.code_rules;
  const std::string fields_text = Combo4.Text();
  const std::string fields(sjis::TrimBlanks(fields_text));
  rules.fields = MeansTheRemarks(fields) ? std::string() : fields;
  const std::string sig = Edit6.Text();
  rules.sig = std::string(sjis::TrimBlanks(sig));
  const int confirm = Combo5.ItemIndex();
  if (confirm >= 0 && confirm <= static_cast<int>(tally::ConfirmRule::kAny)) {
    rules.confirm = static_cast<tally::ConfirmRule>(confirm);
  }
}

void TSorvaB::EnableSourceControls() {
  const bool log_file = Radio10.Checked();
  for (ui::TWinControl* control : std::initializer_list<ui::TWinControl*>{
           &Combo2, &Button2, &Label8, &Combo3, &Label9, &Combo4, &Label10, &Edit6, &Label11, &Combo5}) {
    control->SetEnabled(log_file);
  }
}

std::string TSorvaB::LogFileShown() const {
  const std::string text = Combo2.Text();
  std::string_view path = sjis::TrimBlanks(text);
  // "Copy as path" in the file manager wraps the path in quotes.
  if (path.size() >= 2 && path.front() == '"' && path.back() == '"') {
    path = sjis::TrimBlanks(path.substr(1, path.size() - 2));
  }
  return std::string(path);
}

void TSorvaB::SourceRadioClick(ui::Widget& sender) {
  const bool log_file = &sender == &Radio10;
  Radio10.SetChecked(log_file);
  Radio9.SetChecked(!log_file);
  EnableSourceControls();
}

void TSorvaB::Button2Click(ui::Widget&) {
  ui::OpenDialogOptions options;
  options.title = tally::dialog_texts::kOpenLogTitle;
  options.filter = tally::dialog_texts::kOpenLogFilter;
  const std::string shown = LogFileShown();
  options.initial_dir = shown.empty() ? app::ExtractFilePath(station_.ListFileName) : app::ExtractFilePath(shown);
  options.must_exist = true;
  if (!ui::Application().backend().ShowOpenDialog(options) || options.file_name.empty()) return;
  Combo2.SetText(options.file_name);
  Radio10.SetChecked(true);
  Radio9.SetChecked(false);
  EnableSourceControls();
}
