/*
 * Implements the standard controls as thin wrappers over backend(). Setters store a copy of the
 * value where the control keeps one, then pass it to the backend under the control's Id(); most
 * getters ask the backend directly. TWinControl::HandleEvent turns backend events into the
 * control's handlers and sends Tab through the owning form's TabOrder by way of TabKey and
 * OwningForm. TProgressBar keeps the last position it showed and when it showed it, so SetPosition
 * reaches the backend only when the drawn bar would change. TStatusBar keeps the panel widths so
 * that one width can change and the whole list be sent again.
 */
#include "ui/controls.h"

#include <algorithm>

#include "ui/backend.h"
#include "ui/form.h"
#include "ui/keys.h"

namespace ui {

TWinControl::TWinControl(WidgetKind kind, Widget& parent) : Widget(kind, &parent) {}

void TWinControl::SetFont(const Font& font) {
  font_ = font;
  backend().SetFont(Id(), font);
}

int TWinControl::TextWidth(std::string_view text) const { return backend().TextWidth(Id(), text); }
int TWinControl::TextHeight(std::string_view text) const {
  return backend().TextHeight(Id(), text);
}
void TWinControl::SetFocus() { backend().SetFocus(Id()); }

void TWinControl::SetHint(std::string_view hint) {
  hint_ = hint;
  backend().SetHint(Id(), hint);
}

void TWinControl::SetInputMethodEnabled(bool enabled) {
  input_method_enabled_ = enabled;
  backend().SetInputMethodEnabled(Id(), enabled);
}

void TWinControl::Invalidate() { backend().Invalidate(Id()); }

TForm* TWinControl::OwningForm() const {
  // Walks up the parent chain and returns the nearest TForm ancestor, or null when the control has
  // none.
  for (Widget* widget = Parent(); widget != nullptr; widget = widget->Parent()) {
    if (auto* form = dynamic_cast<TForm*>(widget)) return form;
  }
  return nullptr;
}

// Tab and Shift+Tab go through the form's tab order; the character that follows the key
// is not for the control that has the focus then.
bool TWinControl::TabKey(const Event& event) {
  // Only plain Tab and Shift+Tab belong to the form; Ctrl+Tab and Alt+Tab stay with the control.
  if (event.key != kVkTab || (event.shift & (kShiftCtrl | kShiftAlt)) != 0) return false;
  TForm* form = OwningForm();
  // The character event moves nothing. It is swallowed only when the form has a tab order, so a
  // dialog's empty TabOrder lets the Tab character through to the control.
  if (event.kind == EventKind::kKeyPress) {
    return form != nullptr && !form->TabOrder.empty();
  }
  // Moves forward unless Shift is held. SelectNext is false when this control is not in TabOrder,
  // so the key then stays with the control.
  return form != nullptr && form->SelectNext(*this, (event.shift & kShiftShift) == 0);
}

void TWinControl::HandleEvent(Event& event) {
  switch (event.kind) {
    case EventKind::kClick:
      if (OnClick) OnClick(*this);
      break;
    case EventKind::kDoubleClick:
      if (OnDblClick) OnDblClick(*this);
      break;
    case EventKind::kChange:
      if (OnChange) OnChange(*this);
      break;
    case EventKind::kEnter:
      if (OnEnter) OnEnter(*this);
      break;
    case EventKind::kExit:
      if (OnExit) OnExit(*this);
      break;
    case EventKind::kKeyDown:
      // OnKeyDown runs first and may set key to 0; TabKey then no longer sees kVkTab, so a handler
      // that consumes Tab stops the focus move.
      if (OnKeyDown) OnKeyDown(*this, event.key, event.shift);
      if (TabKey(event)) event.key = 0;
      break;
    case EventKind::kKeyPress:
      // Checked before OnKeyPress, so the handler never receives a Tab character the form took.
      if (TabKey(event)) {
        event.key = 0;
        break;
      }
      if (OnKeyPress) OnKeyPress(*this, event.key);
      break;
    case EventKind::kKeyUp:
      if (OnKeyUp) OnKeyUp(*this, event.key, event.shift);
      break;
    default:
      break;
  }
}

void TButton::Click() {
  // A click made from code, such as the form's Esc handling, travels as a kClick event through
  // Dispatch instead of calling OnClick directly.
  Event event{EventKind::kClick};
  Dispatch(event);
}

void TCheckBox::SetChecked(bool checked) {
  // false gives kUnchecked, which also clears a three-state box's greyed state.
  SetState(checked ? CheckState::kChecked : CheckState::kUnchecked);
}

CheckState TCheckBox::State() const { return backend().GetCheckState(Id()); }
void TCheckBox::SetState(CheckState state) { backend().SetCheckState(Id(), state); }

bool TRadioButton::Checked() const { return backend().GetCheckState(Id()) == CheckState::kChecked; }

void TRadioButton::SetChecked(bool checked) {
  backend().SetCheckState(Id(), checked ? CheckState::kChecked : CheckState::kUnchecked);
}

void TProgressBar::SetMax(int max) {
  max_ = max;
  // The width at this moment is what PixelOf scales by until the next SetMax.
  width_ = Bounds().width;
  shown_position_ = position_;
  backend().SetProgress(Id(), max_, position_);
}

long long TProgressBar::PixelOf(int position) const {
  // Scales in 64 bits so that position times width cannot overflow int; a zero width counts as 1.
  // With width 200 and max 1000, positions 5 and 9 both give pixel 1 (1000/1000, 1800/1000). With
  // max <= 0 the position itself is returned.
  return max_ > 0 ? static_cast<long long>(position) * std::max(width_, 1) / max_ : position;
}

void TProgressBar::SetPosition(int position) {
  if (position == position_) return;
  position_ = position;
  // Positions at or past either end are always sent, so the bar shows empty and full even inside
  // the repaint interval.
  const bool at_an_end = position <= 0 || position >= max_;
  if (!at_an_end) {
    // A skipped position still updates position_, so Position() reports it; the bar shows it only
    // once a later call gets through.
    if (PixelOf(position) == PixelOf(shown_position_)) return;
    if (backend().TickCount() - shown_at_ < kRepaintIntervalMs) return;
  }
  shown_position_ = position;
  shown_at_ = backend().TickCount();
  backend().SetProgress(Id(), max_, position_);
}

void TEdit::SetReadOnly(bool read_only) { backend().SetReadOnly(Id(), read_only); }
void TEdit::SetCaret(int offset) { backend().SetCaret(Id(), offset); }
TextSelection TEdit::Selection() const { return backend().GetSelection(Id()); }
void TEdit::SetSelection(TextSelection selection) { backend().SetSelection(Id(), selection); }

std::vector<std::string> TComboBox::Items() const { return backend().GetItems(Id()); }
void TComboBox::SetItems(const std::vector<std::string>& items) { backend().SetItems(Id(), items); }
int TComboBox::ItemIndex() const { return backend().GetItemIndex(Id()); }
void TComboBox::SetItemIndex(int index) { backend().SetItemIndex(Id(), index); }

void TStatusBar::SetPanels(const std::vector<int>& widths) {
  widths_ = widths;
  backend().SetStatusPanels(Id(), widths_);
}

void TStatusBar::SetPanelWidth(int panel, int width) {
  // An index outside the panels set by SetPanels is ignored; no panel is added.
  if (panel < 0 || static_cast<size_t>(panel) >= widths_.size()) return;
  widths_[static_cast<size_t>(panel)] = width;
  backend().SetStatusPanels(Id(), widths_);
}

std::string TStatusBar::PanelText(int panel) const { return backend().GetStatusText(Id(), panel); }

void TStatusBar::SetPanelText(int panel, std::string_view text) {
  backend().SetStatusText(Id(), panel, text);
}

}  // namespace ui
