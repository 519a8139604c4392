// A second start of the program file while this one runs: its note brings the window to
// the front at once; the list it names is opened a moment later, from the message loop,
// so that the second process is not kept waiting on the save question, and only while
// no message box or dialog is open, so that the open never runs inside another command.
#include "app/second_start.h"
#include "app/station.h"
#include "base/cp932.h"
#include "ui/application.h"

void TStation::ReceiveSecondStart(const ui::CopyData& block) {
  const std::optional<std::string> list_file = app::ParseSecondStartNote(block.data, block.size);
  if (!list_file) return;
  if (GetWindowState() == ui::WindowState::kMinimized) SetWindowState(ui::WindowState::kNormal);
  ui::CopyDataChannel& channel = ui::Application().copy_data();
  channel.BringToFront(channel.HandleOf(Id()));
  if (list_file->empty()) return;
  // The last start wins when several arrive before the first is opened.
  SecondStartFile = *list_file;
  SecondStartTimer.SetTimerEnabled(true);
}

void TStation::SecondStartTimerTimer() {
  if (!Visible() || !ui::Application().backend().TakesInput(Id())) return;  // try again later
  SecondStartTimer.SetTimerEnabled(false);
  const std::string list_file = std::move(SecondStartFile);
  SecondStartFile.clear();
  if (list_file.empty() || cp932::ToLower(list_file) == cp932::ToLower(ListFileName)) return;
  Settings->WriteInteger("Hist", ListFileName, RememberedRow());
  // The usual way to another list: the save question first, and a file that cannot be
  // read ends here with its message, the open list untouched.
  OpenListFile(list_file);
}
