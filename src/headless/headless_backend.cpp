/*
 * A backend with no windows for tests: every widget is an entry of widget state keyed by a
 * sequential id, and every setter and getter reads or writes that entry. Dialogs, message boxes
 * and key polls are recorded in public lists and answered from queues the test fills, with a
 * cancel or a default button when the queue is empty. Modal loops, message pumping and key polls
 * call optional hooks, which is where a test acts while the code under test waits. Frame and text
 * metrics are fixed numbers, so layout results do not depend on the machine.
 */
#include "headless/headless_backend.h"

#include <algorithm>
#include <stdexcept>

#include "ui/message_box.h"

namespace headless {

using ui::WidgetId;

// Throws for an id never created or already destroyed, so a test that touches a dead widget fails
// loudly; Find is the variant that returns null instead.
HeadlessBackend::WidgetState& HeadlessBackend::At(WidgetId id) {
  auto found = widgets_.find(id);
  if (found == widgets_.end()) throw std::logic_error("unknown widget");
  return found->second;
}

const HeadlessBackend::WidgetState* HeadlessBackend::Find(WidgetId id) const {
  auto found = widgets_.find(id);
  return found == widgets_.end() ? nullptr : &found->second;
}

// Returns the owner of a menu item carrying that command, or null, so a test can fire a menu
// command without holding the item.
ui::Widget* HeadlessBackend::FindCommand(int command) const {
  for (const auto& [id, state] : widgets_) {
    if (state.kind == ui::WidgetKind::kMenuItem && state.command == command) return state.owner;
  }
  return nullptr;
}

void HeadlessBackend::Fire(WidgetId id, ui::EventKind kind) {
  ui::Event event{kind};
  At(id).owner->Dispatch(event);
}

WidgetId HeadlessBackend::CreateWidget(ui::WidgetKind kind, WidgetId parent, ui::Widget& owner,
                                       std::string_view class_name) {
  WidgetId id = next_id_++;
  WidgetState state;
  state.kind = kind;
  state.parent = parent;
  state.owner = &owner;
  state.class_name = class_name;
  // Forms start hidden until shown; every other kind starts visible.
  state.visible = kind != ui::WidgetKind::kForm;
  widgets_.emplace(id, state);
  return id;
}

void HeadlessBackend::DestroyWidget(WidgetId id) { widgets_.erase(id); }
void HeadlessBackend::SetText(WidgetId id, std::string_view text) {
  WidgetState& state = At(id);
  state.text = text;
  // New text puts the selection back at the start, as replacing a control's text does.
  state.anchor = state.caret = 0;
}
std::string HeadlessBackend::GetText(WidgetId id) { return At(id).text; }
void HeadlessBackend::SetEnabled(WidgetId id, bool enabled) { At(id).enabled = enabled; }
bool HeadlessBackend::GetEnabled(WidgetId id) { return At(id).enabled; }
void HeadlessBackend::SetVisible(WidgetId id, bool visible) { At(id).visible = visible; }
bool HeadlessBackend::GetVisible(WidgetId id) { return At(id).visible; }
void HeadlessBackend::SetCheckState(WidgetId id, ui::CheckState state) { At(id).check = state; }
ui::CheckState HeadlessBackend::GetCheckState(WidgetId id) { return At(id).check; }

void HeadlessBackend::SetBounds(WidgetId id, ui::Rect bounds) {
  WidgetState& state = At(id);
  state.bounds = bounds;
  // The restore bounds follow only while the form is normal, so bounds set while maximized or
  // minimized leave GetNormalBounds at the last normal size.
  if (state.window_state == ui::WindowState::kNormal) state.normal_bounds = bounds;
}

ui::Rect HeadlessBackend::GetBounds(WidgetId id) { return At(id).bounds; }

void HeadlessBackend::SetMenuCommand(WidgetId item, int command, std::string_view shortcut_text) {
  At(item).command = command;
  At(item).shortcut = shortcut_text;
}

void HeadlessBackend::SetWindowState(WidgetId form, ui::WindowState state) {
  At(form).window_state = state;
}

ui::WindowState HeadlessBackend::GetWindowState(WidgetId form) { return At(form).window_state; }
ui::Rect HeadlessBackend::GetNormalBounds(WidgetId form) { return At(form).normal_bounds; }

// A frame of 8 pixels on either side, and a caption and menu bar of 40 on top of that.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 48;

void HeadlessBackend::MakeDialogFrame(WidgetId form, int client_width, int client_height) {
  // A client area of 400 by 300 gives bounds of 416 by 348, and GetClientRect turns those back
  // into 400 by 300.
  SetBounds(form, {0, 0, client_width + kFrameWidth, client_height + kFrameHeight});
}

void HeadlessBackend::SetMinClientSize(WidgetId form, int width, int height) {
  At(form).min_client = {0, 0, width, height};
}

ui::Rect HeadlessBackend::GetClientRect(WidgetId form) {
  const ui::Rect bounds = At(form).bounds;
  // Bounds smaller than the frame give an empty client area instead of a negative one.
  return {0, 0, std::max(0, bounds.width - kFrameWidth), std::max(0, bounds.height - kFrameHeight)};
}

void HeadlessBackend::SetTimer(WidgetId timer, unsigned interval_ms, bool enabled) {
  At(timer).interval_ms = interval_ms;
  At(timer).enabled = enabled;
}

int HeadlessBackend::ShowMessageBox(std::string_view text, std::string_view caption, unsigned flags) {
  message_boxes.push_back({std::string(text), std::string(caption), flags});
  // The hook runs before an answer is taken, so it may queue the answer for this very box.
  if (auto hook = on_message_box) hook();  // a copy: the hook may replace itself
  if (!message_box_answers.empty()) {
    int answer = message_box_answers.front();
    message_box_answers.pop_front();
    return answer;
  }
  // With no queued answer, a Yes/No or Yes/No/Cancel box answers Yes and any other box answers OK.
  switch (flags & ui::kMbButtonMask) {
    case ui::kMbYesNo:
    case ui::kMbYesNoCancel:
      return ui::kIdYes;
    default:
      return ui::kIdOk;
  }
}

void HeadlessBackend::RunModalLoop(WidgetId form) {
  // Without a hook the loop returns at once, as though the form had closed straight away.
  if (on_modal_loop) on_modal_loop(form);
}

void HeadlessBackend::ProcessMessages() {
  if (on_process_messages) on_process_messages();
}

bool HeadlessBackend::ShellOpen(std::string_view target) {
  shell_opens.emplace_back(target);
  // Each request is recorded whether or not it succeeds; shell_open_succeeds decides the result.
  return shell_open_succeeds;
}

}  // namespace headless

namespace headless {

// Fixed metrics so that layout tests do not depend on fonts: 8 pixels a byte, a line
// as high as the font's point size plus 4.
int HeadlessBackend::TextWidth(WidgetId, std::string_view text) {
  // Counts bytes, not characters: a Shift-JIS double-byte character is 16 pixels, and "abc" is 24.
  return static_cast<int>(text.size()) * 8;
}

int HeadlessBackend::TextHeight(WidgetId id, std::string_view) { return At(id).font.size + 4; }

void HeadlessBackend::SetFont(WidgetId id, const ui::Font& font) { At(id).font = font; }
void HeadlessBackend::Invalidate(WidgetId id) { ++At(id).invalidations; }
void HeadlessBackend::SetFocus(WidgetId id) { focused = id; }

void HeadlessBackend::SetItems(WidgetId combo, const std::vector<std::string>& items) {
  At(combo).items = items;
  // New items leave nothing chosen.
  At(combo).item_index = -1;
}

std::vector<std::string> HeadlessBackend::GetItems(WidgetId combo) { return At(combo).items; }

void HeadlessBackend::SetItemIndex(WidgetId combo, int index) {
  WidgetState& state = At(combo);
  // An index outside the items, such as 5 among three items, clears the choice to -1.
  state.item_index = index >= 0 && index < static_cast<int>(state.items.size()) ? index : -1;
  // As a real combo box does, a choice shows in a typed-into field.
  if (state.kind == ui::WidgetKind::kEditComboBox && state.item_index >= 0) {
    state.text = state.items[static_cast<size_t>(state.item_index)];
  }
}

int HeadlessBackend::GetItemIndex(WidgetId combo) { return At(combo).item_index; }
void HeadlessBackend::SetReadOnly(WidgetId edit, bool read_only) { At(edit).read_only = read_only; }

void HeadlessBackend::SetCaret(WidgetId edit, int offset) { PlaceCaret(edit, offset); }

void HeadlessBackend::PlaceCaret(WidgetId edit, int anchor, int caret) {
  WidgetState& state = At(edit);
  // Both ends are clamped to the text: in a text of 5 bytes, an anchor of 7 becomes 5 and a caret
  // of -1 becomes 0.
  const int length = static_cast<int>(state.text.size());
  state.anchor = std::clamp(anchor, 0, length);
  state.caret = std::clamp(caret, 0, length);
}

ui::TextSelection HeadlessBackend::GetSelection(WidgetId edit) {
  const WidgetState& state = At(edit);
  // The anchor may lie after the caret; an anchor of 5 and a caret of 2 come back as the selection
  // 2 to 5.
  return {std::min(state.anchor, state.caret), std::max(state.anchor, state.caret)};
}

void HeadlessBackend::SetSelection(WidgetId edit, ui::TextSelection selection) {
  PlaceCaret(edit, selection.start, selection.end);
}

void HeadlessBackend::SetProgress(WidgetId bar, int max, int position) {
  At(bar).progress_max = max;
  At(bar).progress_position = position;
  // Counts the calls, so a test can check how often the bar was stepped and not just where it
  // ended.
  ++At(bar).progress_updates;
}

void HeadlessBackend::SetStatusPanels(WidgetId status_bar, const std::vector<int>& widths) {
  At(status_bar).panel_widths = widths;
  // Keeps the texts of panels that remain; added panels get empty text.
  At(status_bar).panel_texts.resize(widths.size());
}

void HeadlessBackend::SetStatusText(WidgetId status_bar, int panel, std::string_view text) {
  auto& texts = At(status_bar).panel_texts;
  if (panel < 0) return;
  // A panel beyond those set up still takes text, and the list grows to reach it.
  if (static_cast<size_t>(panel) >= texts.size()) texts.resize(static_cast<size_t>(panel) + 1);
  texts[static_cast<size_t>(panel)] = text;
}

std::string HeadlessBackend::GetStatusText(WidgetId status_bar, int panel) {
  const auto& texts = At(status_bar).panel_texts;
  // A panel that holds no text reads as empty.
  return panel >= 0 && static_cast<size_t>(panel) < texts.size() ? texts[static_cast<size_t>(panel)]
                                                                  : std::string();
}

}  // namespace headless

namespace headless {

bool HeadlessBackend::ShowOpenDialog(ui::OpenDialogOptions& options) {
  // The options are recorded as the code passed them, before any answer fills in the file name.
  open_dialogs.push_back(options);
  if (open_dialog_answers.empty()) return false;
  std::optional<std::string> answer = open_dialog_answers.front();
  open_dialog_answers.pop_front();
  // A queued nullopt stands for the operator cancelling, as does an empty queue.
  if (!answer) return false;
  options.file_name = *answer;
  return true;
}

bool HeadlessBackend::ShowSaveDialog(ui::OpenDialogOptions& options) {
  save_dialogs.push_back(options);
  if (save_dialog_answers.empty()) return false;
  std::optional<std::string> answer = save_dialog_answers.front();
  save_dialog_answers.pop_front();
  if (!answer) return false;
  options.file_name = *answer;
  return true;
}

bool HeadlessBackend::ShowFontDialog(ui::Font& font) {
  // Unlike the other dialogs, the font dialog keeps no record of being shown.
  if (font_dialog_answers.empty()) return false;
  std::optional<ui::Font> answer = font_dialog_answers.front();
  font_dialog_answers.pop_front();
  if (!answer) return false;
  font = *answer;
  return true;
}

bool HeadlessBackend::ShowFolderDialog(std::string_view, std::string& folder) {
  // Records the folder the dialog would open at, before the answer replaces it.
  folder_dialogs.push_back(folder);
  if (folder_dialog_answers.empty()) return false;
  std::optional<std::string> answer = folder_dialog_answers.front();
  folder_dialog_answers.pop_front();
  if (!answer) return false;
  folder = *answer;
  return true;
}

void HeadlessBackend::SetClipboardText(std::string_view text) { clipboard = text; }
std::string HeadlessBackend::GetClipboardText() { return clipboard; }
bool HeadlessBackend::IsKeyDown(int virtual_key) { return keys_down.count(virtual_key) != 0; }

bool HeadlessBackend::IsKeyPressedNow(int virtual_key) {
  // The hook runs before the key is read, so a test can press Esc in the middle of a loop that
  // polls the keyboard, as the sheet writing does.
  if (on_key_poll) on_key_poll(virtual_key);
  return keys_down.count(virtual_key) > 0;
}

bool HeadlessBackend::BringWindowToFront(std::string_view title) {
  // Only a visible fake spreadsheet whose caption is exactly `title` is brought forward and
  // recorded; anything else returns false and records nothing.
  if (!spreadsheet || !spreadsheet->visible || title != spreadsheet->caption) return false;
  windows_brought_to_front.emplace_back(title);
  return true;
}

}  // namespace headless
