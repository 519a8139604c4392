/*
 * Implements TForm. Show and ShowModal fire OnShow, then make the window visible. Closing is split
 * into CloseQuery, which only asks, and FinishClose, which fires OnClose, hides the form, ends a
 * modal loop and terminates the application for the main form. modal_ is shared by ShowModal and
 * FinishClose, so that ShowModal can tell whether its loop ended through a close. SelectNext does
 * the Tab cycling that TWinControl asks for.
 */
#include "ui/form.h"

#include <algorithm>

#include "ui/application.h"
#include "ui/backend.h"
#include "ui/controls.h"

namespace ui {

TForm::TForm(std::string_view class_name) : Widget(WidgetKind::kForm, nullptr, class_name) {}

void TForm::Show() {
  // Showing a visible form does nothing and does not fire OnShow again.
  if (Visible()) return;
  if (OnShow) OnShow();
  // If OnShow ended the program, the main form stays hidden.
  if (Application().Terminated() && Application().MainForm() == this) return;
  SetVisible(true);
}

bool TForm::CloseQuery() {
  // Without a handler, closing is always allowed.
  bool can_close = true;
  if (OnCloseQuery) OnCloseQuery(can_close);
  return can_close;
}

bool TForm::Close() {
  if (!CloseQuery()) return false;
  FinishClose();
  return true;
}

void TForm::FinishClose() {
  if (OnClose) OnClose();
  SetVisible(false);
  // Clearing modal_ before EndModal tells ShowModal, once its loop returns, that this close
  // already hid the form.
  if (modal_) {
    modal_ = false;
    backend().EndModal(Id());
  }
  // Closing the main form ends the program; any other form only hides.
  if (Application().MainForm() == this) Application().Terminate();
}

void TForm::ShowModal() {
  if (OnShow) OnShow();
  SetVisible(true);
  modal_ = true;
  backend().RunModalLoop(Id());
  if (modal_) {  // the loop ended without a close (the program is ending)
    modal_ = false;
    SetVisible(false);
  }
}

WindowState TForm::GetWindowState() const { return backend().GetWindowState(Id()); }
void TForm::SetWindowState(WindowState state) { backend().SetWindowState(Id(), state); }
Rect TForm::NormalBounds() const { return backend().GetNormalBounds(Id()); }
Rect TForm::ClientRect() const { return backend().GetClientRect(Id()); }

void TForm::MakeDialogFrame(int client_width, int client_height) {
  backend().MakeDialogFrame(Id(), client_width, client_height);
}

void TForm::SetMinClientSize(int width, int height) {
  backend().SetMinClientSize(Id(), width, height);
}

bool TForm::SelectNext(const TWinControl& from, bool forward) {
  const auto found = std::find(TabOrder.begin(), TabOrder.end(), &from);
  if (found == TabOrder.end()) return false;
  const int count = static_cast<int>(TabOrder.size());
  const int start = static_cast<int>(found - TabOrder.begin());
  // Steps 1 to count-1 leave out the starting control. If no other control is enabled and visible,
  // the focus stays put and the result is still true.
  for (int step = 1; step < count; ++step) {
    // The double modulo keeps the index non-negative going backward: count 4, start 0, step 1
    // gives ((-1 % 4) + 4) % 4 = 3.
    const int index = ((start + (forward ? step : -step)) % count + count) % count;
    TWinControl& next = *TabOrder[static_cast<size_t>(index)];
    if (next.Enabled() && next.Visible()) {
      next.SetFocus();
      break;
    }
  }
  return true;
}

void TForm::HandleEvent(Event& event) {
  switch (event.kind) {
    case EventKind::kCloseQuery:
      // Runs the whole Close, so accept tells whether the form really closed.
      event.accept = Close();
      break;
    // The main form speaks for the program when Windows ends its session: the same
    // question as on closing, and, once the session ends, the same close without a
    // second question.
    case EventKind::kQueryEndSession:
      if (Application().MainForm() == this) event.accept = CloseQuery();
      break;
    case EventKind::kEndSession:
      if (Application().MainForm() == this) FinishClose();
      break;
    case EventKind::kCancelKey:
      // Esc is ignored unless the cancel button is set, enabled and visible.
      if (CancelButton != nullptr && CancelButton->Enabled() && CancelButton->Visible()) {
        CancelButton->Click();
      }
      break;
    case EventKind::kActivate:
      if (OnActivate) OnActivate();
      break;
    case EventKind::kExitSizeMove:
      if (OnExitSizeMove) OnExitSizeMove();
      break;
    case EventKind::kResize:
      if (OnResize) OnResize();
      break;
    case EventKind::kMouseWheel:
      if (OnMouseWheel) OnMouseWheel(event.delta);
      break;
    case EventKind::kCopyData:
      // A kCopyData event without a block is ignored.
      if (OnCopyData && event.copy_data) OnCopyData(*event.copy_data);
      break;
    case EventKind::kAppDeactivate:
      if (OnAppDeactivate) OnAppDeactivate();
      break;
    default:
      break;
  }
}

}  // namespace ui
