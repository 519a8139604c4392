// Edit mode: the line above the grid becomes editable and its text can be added as a new
// record, replace the current record or the current record deleted; the worked entries
// of every record can be reset. Nothing reaches the file before the operator saves.
#include <algorithm>
#include <string>
#include <vector>

#include "app/list_safety_texts.h"
#include "app/station.h"
#include "app/texts.h"
#include "targets/list_search.h"
#include "targets/list_texts.h"
#include "targets/record_edit.h"
#include "targets/worked_field.h"
#include "ui/application.h"
#include "ui/message_box.h"

namespace {

constexpr unsigned kEditQuestion = ui::kMbYesNo | ui::kMbIconQuestion | ui::kMbDefButton2;

// A list that would be refused when opened again is not made: the operator is told and
// the list stays as it was.
bool RefusedAsTooShort(const std::vector<std::string>& changed) {
  if (targets::OpensAsList(changed)) return false;
  ui::Application().ShowMessage(targets::kTextTooFewRecords, app::kAppTitle, ui::kMbOk | ui::kMbIconInformation);
  return true;
}

}  // namespace

void TStation::N5Click(ui::Widget* sender) {
  bool on = false;
  if (sender != nullptr) {
    if (CheckedFilterTag() >= 0) {
      N6Click(nullptr);  // edit mode works on the whole list
      on = true;
    } else {
      on = !N5->Checked();
    }
  }
  N5->SetChecked(on);
  for (auto* item : {A1.get(), E1.get(), D1.get(), W1.get()}) item->SetEnabled(on);
  Edit2.SetReadOnly(!on);
}

int TStation::RowOfLine(int index) const {
  if (index < 1) return 0;
  const int rows = std::min(dGrid1.RowCount(), static_cast<int>(RowMap.size()));
  if (index < rows && RowMap[static_cast<size_t>(index)] == index) return index;
  for (int row = 1; row < rows; ++row) {
    if (RowMap[static_cast<size_t>(row)] == index) return row;
  }
  return 0;
}

// The edit commands act on the target that the line above the grid shows, never on the
// grid's current cell: a click in another row's name or code does not move that line.
int TStation::SelectedRecord() {
  if (Timer2.IsEnabled()) Timer2Timer();
  if (CurrentIndex < 1 || static_cast<size_t>(CurrentIndex) >= TargetLines.size()) return -1;
  if (const int row = RowOfLine(CurrentIndex); row > 0) dGrid1.FocusCell(1, row);
  return CurrentIndex;
}

void TStation::SelectLine(int index) {
  if (const int row = RowOfLine(index); row > 0) dGrid1.FocusCell(1, row);
  FollowSelection(false);
}

// Text that does not read as the record it seems to show is not stored: the operator is
// told why, and nothing changes.
bool TStation::RefusedEditText(const std::string& text, const std::string& caption) {
  const targets::EditTextProblem problem = targets::CheckEditText(text);
  if (problem == targets::EditTextProblem::kNone) return false;
  const char* reason = problem == targets::EditTextProblem::kTooLong ? targets::kTextEditTooLong
                                                                      : targets::kTextEditStrayQuote;
  ui::Application().ShowMessage(std::string(reason) + targets::kTextNoChange, caption,
                                ui::kMbOk | ui::kMbIconInformation);
  return true;
}

bool TStation::SettleTypedText() {
  if (!N5->Checked()) return true;
  const std::string text = Edit2.Text();
  if (CurrentIndex >= 1 && static_cast<size_t>(CurrentIndex) < TargetLines.size()) {
    const std::string shown = targets::EditTextOfRecord(TargetLines[static_cast<size_t>(CurrentIndex)]);
    if (text == shown || text == targets::AsShownByWindows(shown)) return true;
  }
  return ui::Application().ShowMessage(app::kTextTypedTextHead + text + app::kTextTypedTextQuestion, app::kAppTitle,
                                       ui::kMbYesNo | ui::kMbIconWarning | ui::kMbDefButton2) == ui::kIdYes;
}

// After a record was added, replaced or deleted: every line shown again, in file order.
void TStation::AfterRecordsChanged() {
  // A record added, replaced or deleted may be a worked one: the count follows the list.
  WorkedCount = targets::CountWorkedRecords(TargetLines);
  RowMap = targets::IdentityRowMap(TargetLines.size());
  Filtered = false;
  DrawRow = -1;
  StatBar1.SetPanelText(0, StatusText());
  dGrid1.SetRowCount(std::max(static_cast<int>(TargetLines.size()), 1));
  if (dGrid1.Row() >= dGrid1.RowCount()) dGrid1.SetRow(std::max(1, dGrid1.RowCount() - 1));
  Save1->SetEnabled(true);
  dGrid1.Invalidate();
}

void TStation::A1Click(ui::Widget* sender) {
  const bool modify = sender != nullptr && sender->Tag == 1;
  const int selected = SelectedRecord();
  if (modify && selected < 1) return;
  const std::string text = Edit2.Text();
  const std::string caption =
      AwardTitle() + (modify ? targets::kModifyCaptionTail : targets::kAddCaptionTail);
  if (RefusedEditText(text, caption)) return;
  // Characters with two codes come back from the window in one of them: a field typed as
  // it was shown keeps the record's own bytes.
  std::string record = targets::RecordFromEditText(
      text, modify ? std::string_view(TargetLines[static_cast<size_t>(selected)]) : std::string_view());
  const int index = std::max(selected, 0);  // an add without a selected target goes first
  std::string question;
  if (modify) {
    question = TargetLines[static_cast<size_t>(index)] + targets::kModifyArrow + text +
               targets::kTextModifyQuestion;
    // A record written back as one field is dropped when the list is read again.
    std::vector<std::string> changed = TargetLines;
    changed[static_cast<size_t>(index)] = record;
    if (RefusedAsTooShort(changed)) return;
  } else {
    question = text + targets::kTextAddQuestion;
  }
  if (ui::Application().ShowMessage(question, caption, kEditQuestion) != ui::kIdYes) return;
  dGrid1.SetVisible(false);
  if (modify) {
    TargetLines[static_cast<size_t>(index)] = std::move(record);
  } else {
    TargetLines.insert(TargetLines.begin() + index + 1, std::move(record));
  }
  AfterRecordsChanged();
  dGrid1.SetVisible(true);
  // The record just stored is the selected one, so that the next command acts on it.
  SelectLine(modify ? index : index + 1);
}

void TStation::D1Click(ui::Widget*) {
  const int index = SelectedRecord();
  if (index < 1) return;
  std::vector<std::string> remaining = TargetLines;
  remaining.erase(remaining.begin() + index);
  if (RefusedAsTooShort(remaining)) return;
  // The question names the record that goes, whatever was typed above the grid since.
  const std::string question =
      targets::EditTextOfRecord(TargetLines[static_cast<size_t>(index)]) + targets::kTextDeleteQuestion;
  if (ui::Application().ShowMessage(question, AwardTitle() + targets::kDeleteCaptionTail,
                                    kEditQuestion) != ui::kIdYes) {
    return;
  }
  TargetLines = std::move(remaining);
  AfterRecordsChanged();
  // The record that took its place is selected, and the line above the grid shows it.
  SelectLine(std::min(index, static_cast<int>(TargetLines.size()) - 1));
}

void TStation::W1Click(ui::Widget*) {
  if (!SettleTypedText()) return;  // the reset ends edit mode and shows the record again
  std::vector<std::string> reset = TargetLines;
  targets::ResetWorkedEntries(reset);
  // Records of fewer than three fields go: too many of them would leave no usable list.
  if (RefusedAsTooShort(reset)) return;
  TargetLines = std::move(reset);
  N5Click(nullptr);
  // Records too short to keep may have gone: the rows follow the lines again, and the
  // count is 0.
  AfterRecordsChanged();
  Timer2.SetTimerEnabled(true);
  Settings->EraseSection("Hist");
}

void TStation::Copy1Click(ui::Widget*) { ui::Application().backend().SetClipboardText(Edit2.Text()); }
