// The recovery copy of a list with unsaved changes: a program that ends unexpectedly must
// not take the operator's edits with it. While Save1 is enabled the lines are written
// beside the list ("<list>.recover") whenever they changed since the last copy; the copy
// goes once the changes are saved or given up, and the next load of the list offers it
// when it is still there.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "app/file_names.h"
#include "app/list_safety_texts.h"
#include "app/station.h"
#include "app/texts.h"
#include "base/platform.h"
#include "base/text_file.h"
#include "targets/list_file_io.h"
#include "targets/target_list.h"
#include "ui/application.h"
#include "ui/message_box.h"

namespace {

// FNV-1a over the lines and their ends: cheap enough to run every second on 30000 lines.
std::uint64_t HashOfLines(const std::vector<std::string>& lines) {
  std::uint64_t hash = 14695981039346656037ull;
  auto add = [&hash](unsigned char byte) {
    hash ^= byte;
    hash *= 1099511628211ull;
  };
  for (const std::string& line : lines) {
    for (const char byte : line) add(static_cast<unsigned char>(byte));
    add('\n');
  }
  return hash | 1;  // never 0, which stands for "no copy"
}

// A recovery copy moved to a name of its own beside it ("<copy>1", "<copy>2", ...), where
// the next copy of the list does not replace it.
std::string AsideName(const std::string& copy_name) {
  std::string kept_name;
  for (int n = 1; kept_name.empty() || FileExists(kept_name); ++n) kept_name = copy_name + std::to_string(n);
  return kept_name;
}

void KeepAside(const std::string& copy_name) {
  platform::MoveFileOver(platform::PathFromCp932(copy_name), platform::PathFromCp932(AsideName(copy_name)));
}

}  // namespace

void TStation::RecoverTimerTimer() {
  if (!Save1->Enabled() || ListFileName.empty()) return;
  const std::uint64_t hash = HashOfLines(TargetLines);
  if (hash == recovery_hash_) return;
  // A copy that cannot be written (a full disk, a folder without rights) is tried again
  // after the next change, not every second; the operator is told once.
  recovery_hash_ = hash;
  // A copy of an earlier run that the operator put off is kept aside, not replaced.
  if (recovery_held_) {
    recovery_held_ = false;
    if (FileExists(targets::RecoveryFileName(ListFileName))) KeepAside(targets::RecoveryFileName(ListFileName));
  }
  const Status status = WriteFileAtomic(targets::RecoveryFileName(ListFileName), JoinLinesCrLf(TargetLines));
  if (!status.ok()) {
    if (!recovery_unwritable_told_) {
      recovery_unwritable_told_ = true;
      ui::Application().ShowMessage(status.message() + app::kTextRecoveryUnwritable, app::kAppTitle,
                                    ui::kMbOk | ui::kMbIconWarning);
    }
    return;
  }
  // Noted at every copy, not only the first: a first copy that failed left no note.
  NoteRecoveryCopy(true);
}

void TStation::RemoveRecoveryCopy() {
  recovery_hash_ = 0;
  // The copy of an earlier run, put off at its offer, stays to be offered again.
  if (ListFileName.empty() || recovery_held_) return;
  platform::RemoveFileQuietly(platform::PathFromCp932(targets::RecoveryFileName(ListFileName)));
  NoteRecoveryCopy(false);
}

namespace {

// Beside the program: "Sorvano.recover" for "Sorvano.exe".
std::string RecoveryIndexName() { return app::ChangeFileExt(ui::Application().ExeName, ".recover"); }

std::vector<std::string> ReadRecoveryIndex() {
  std::string bytes;
  if (!FileExists(RecoveryIndexName()) || !ReadWholeFile(RecoveryIndexName(), bytes).ok()) return {};
  std::vector<std::string> names;
  for (std::string& name : SplitLines(bytes)) {
    if (!name.empty()) names.push_back(std::move(name));
  }
  return names;
}

bool SameFile(const std::string& a, const std::string& b) { return platform::CompareTextIgnoreCase(a, b) == 0; }

}  // namespace

void TStation::NoteRecoveryCopy(bool kept) {
  std::vector<std::string> names = ReadRecoveryIndex();
  const auto it = std::find_if(names.begin(), names.end(), [&](const std::string& name) { return SameFile(name, ListFileName); });
  if (kept == (it != names.end())) return;
  if (kept) {
    names.push_back(ListFileName);
  } else {
    names.erase(it);
  }
  if (names.empty()) {
    platform::RemoveFileQuietly(platform::PathFromCp932(RecoveryIndexName()));
  } else {
    WriteFileAtomic(RecoveryIndexName(), JoinLinesCrLf(names));  // a note only: a failure costs the reminder
  }
}

void TStation::OfferListLeftChanged() {
  for (const std::string& name : ReadRecoveryIndex()) {
    if (SameFile(name, ListFileName) || !FileExists(targets::RecoveryFileName(name))) continue;
    const int answer = ui::Application().ShowMessage(
        app::kTextLeftChangesHead + name + app::kTextLeftChangesQuestion, app::kAppTitle,
        ui::kMbYesNo | ui::kMbIconQuestion);
    // Opened, its copy is offered as it loads; otherwise the copy waits for its next open.
    if (answer == ui::kIdYes) OpenListFile(name);
    return;
  }
}

bool TStation::OfferRecoveryCopy(targets::LoadedList& list) {
  recovery_held_ = false;
  const std::string copy_name = targets::RecoveryFileName(list.file_name);
  if (!FileExists(copy_name)) return false;
  std::optional<targets::LoadedList> copy;
  try {
    copy = targets::LoadUsableList(copy_name);
  } catch (const std::exception&) {
    return false;  // unreadable: left where it is for the operator
  }
  if (!copy || copy->lines == list.lines) return false;
  // Declined or stale, the copy is kept under a name of its own, so that the next copy of
  // this list does not replace it.
  const std::string kept_name = AsideName(copy_name);
  // A copy older than the list was overtaken by a later save (or an edit elsewhere).
  std::error_code error;
  const auto copy_time = std::filesystem::last_write_time(platform::PathFromCp932(copy_name), error);
  const auto list_time = std::filesystem::last_write_time(platform::PathFromCp932(list.file_name), error);
  if (!error && copy_time < list_time) {
    KeepAside(copy_name);
    return false;
  }
  // Yes/No/Cancel: a stray Esc puts the copy off. It stays where it is, offered again at
  // the next open, until this run makes a copy of the list: then it is kept aside.
  const int answer = ui::Application().ShowMessage(
      list.file_name + app::kTextRecoveryQuestion + copy_name + app::kTextRecoveryQuestionTail +
          kept_name + app::kTextRecoveryCancelHint,
      app::kAppTitle, ui::kMbYesNoCancel | ui::kMbIconQuestion);
  recovery_held_ = answer != ui::kIdYes && answer != ui::kIdNo;
  if (answer == ui::kIdNo) KeepAside(copy_name);
  if (answer != ui::kIdYes) return false;
  // What the file itself held (read in part, lines that could not be read) still counts
  // for the next save into it; the rest comes from the copy.
  list.lines = std::move(copy->lines);
  targets::PreparedList& prepared = list.prepared;
  prepared.WorkedCount = copy->prepared.WorkedCount;
  prepared.ColumnTitles = copy->prepared.ColumnTitles;
  prepared.AwardName = copy->prepared.AwardName;
  prepared.AwardOptions = copy->prepared.AwardOptions;
  prepared.start_date = copy->prepared.start_date;
  return true;
}
