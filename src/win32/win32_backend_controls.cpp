// The control-specific services of the Win32 backend: fonts and text measurement,
// combo boxes, edits and status bars.
#include "win32/win32_backend.h"

#include <commctrl.h>
#include <imm.h>

#include <algorithm>

#include "win32/font_choice.h"
#include "win32/grid_window.h"
#include "win32/wide_text.h"

namespace win32 {

// The new font is created first, and a failure returns with the old one still set; only after the
// window has switched to the new font with a redraw is the old handle deleted, since deleting it
// first would leave the control with a dead font.
void Win32Backend::SetFont(ui::WidgetId id, const ui::Font& font) {
  Entry& entry = At(id);
  const LOGFONTW log_font = UsableLogFont(Wide(font.name), font.size, font.style);
  HFONT created = CreateFontIndirectW(&log_font);
  if (created == nullptr) return;
  HFONT old = entry.font;
  entry.font = created;
  entry.font_color = font.color;
  if (entry.hwnd) {
    SendMessageW(entry.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(created), TRUE);
    // A draw grid also gets the colour through its own message, as WM_SETFONT carries none.
    if (entry.kind == ui::WidgetKind::kDrawGrid) {
      SendMessageW(entry.hwnd, kGridSetFontColor, static_cast<WPARAM>(font.color), 0);
    }
    InvalidateRect(entry.hwnd, nullptr, TRUE);
  }
  if (old) DeleteObject(old);
}

// Measures with the widget's own font selected into its window's device context and puts the
// previous object back before releasing it; with no font set, whatever the context holds is used.
int Win32Backend::TextWidth(ui::WidgetId id, std::string_view text) {
  Entry& entry = At(id);
  HDC dc = GetDC(entry.hwnd);
  HGDIOBJ previous = entry.font ? SelectObject(dc, entry.font) : nullptr;
  const std::wstring wide = Wide(text);
  SIZE size{};
  GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
  if (previous) SelectObject(dc, previous);
  ReleaseDC(entry.hwnd, dc);
  return size.cx;
}

int Win32Backend::TextHeight(ui::WidgetId id, std::string_view text) {
  Entry& entry = At(id);
  HDC dc = GetDC(entry.hwnd);
  HGDIOBJ previous = entry.font ? SelectObject(dc, entry.font) : nullptr;
  // An empty text is measured as "X", so the height of one line comes back instead of 0.
  const std::wstring wide = Wide(text.empty() ? std::string_view("X") : text);
  SIZE size{};
  GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
  if (previous) SelectObject(dc, previous);
  ReleaseDC(entry.hwnd, dc);
  return size.cy;
}

void Win32Backend::Invalidate(ui::WidgetId id) {
  if (HWND hwnd = At(id).hwnd) InvalidateRect(hwnd, nullptr, FALSE);
}

void Win32Backend::SetFocus(ui::WidgetId id) {
  if (HWND hwnd = At(id).hwnd) ::SetFocus(hwnd);
}

void Win32Backend::SetInputMethodOpen(ui::WidgetId id, bool open) {
  HWND hwnd = At(id).hwnd;
  if (hwnd == nullptr) return;
  // Without an input method (no Japanese keyboard installed) there is no context.
  if (HIMC context = ImmGetContext(hwnd)) {
    ImmSetOpenStatus(context, open);
    ImmReleaseContext(hwnd, context);
  }
}

namespace {

// Asks for the length, makes room for it plus the terminating NUL, and cuts the string to the
// count actually copied; an empty window text gives a one-unit buffer and an empty result.
std::wstring WindowTextOf(HWND hwnd) {
  const int length = GetWindowTextLengthW(hwnd);
  std::wstring text(static_cast<size_t>(std::max(length, 0)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(hwnd, text.data(), length + 1)));
  return text;
}

}  // namespace

// The field's text is read before CB_RESETCONTENT and put back after the refill; each Wide
// temporary lives until the SendMessageW that reads it returns.
void Win32Backend::SetItems(ui::WidgetId combo, const std::vector<std::string>& items) {
  HWND hwnd = At(combo).hwnd;
  // Emptying the list empties a typed-into field too: what it held stays.
  const bool typed_into = At(combo).kind == ui::WidgetKind::kEditComboBox;
  const std::wstring field = typed_into ? WindowTextOf(hwnd) : std::wstring();
  SendMessageW(hwnd, CB_RESETCONTENT, 0, 0);
  for (const std::string& item : items) {
    SendMessageW(hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
  }
  if (typed_into) SetWindowTextW(hwnd, field.c_str());
}

std::vector<std::string> Win32Backend::GetItems(ui::WidgetId combo) {
  HWND hwnd = At(combo).hwnd;
  std::vector<std::string> items;
  const auto count = SendMessageW(hwnd, CB_GETCOUNT, 0, 0);
  for (LRESULT n = 0; n < count; ++n) {
    const auto length = SendMessageW(hwnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(n), 0);
    // A negative CB_ERR length is read as an empty item instead of sizing the buffer from it.
    std::wstring text(static_cast<size_t>(length < 0 ? 0 : length) + 1, L'\0');
    SendMessageW(hwnd, CB_GETLBTEXT, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length < 0 ? 0 : length));
    items.push_back(Narrow(text));
  }
  return items;
}

void Win32Backend::SetItemIndex(ui::WidgetId combo, int index) {
  SendMessageW(At(combo).hwnd, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int Win32Backend::GetItemIndex(ui::WidgetId combo) {
  // Returns CB_ERR, which is -1, when no item is selected.
  return static_cast<int>(SendMessageW(At(combo).hwnd, CB_GETCURSEL, 0, 0));
}

namespace {

// The edit counts UTF-16 units; the program counts code page 932 bytes.
int BytesBefore(const std::wstring& text, DWORD units) {
  // Units past the end are clamped to the text's length, then that prefix is converted and its
  // bytes counted: with L"aあ" and 2 units, "a" is one byte and "あ" two, giving 3.
  return static_cast<int>(Narrow(std::wstring_view(text).substr(0, std::min<size_t>(units, text.size()))).size());
}

// The other way round: the whole text is converted, the byte count clamped to 0..size, that prefix
// converted back and its UTF-16 units counted; with L"aあb" and 3 bytes the prefix is "aあ", 2
// units.
WPARAM UnitsBefore(const std::wstring& text, int bytes) {
  const std::string narrow = Narrow(text);
  const size_t count = std::min(narrow.size(), static_cast<size_t>(std::max(bytes, 0)));
  return static_cast<WPARAM>(Wide(std::string_view(narrow).substr(0, count)).size());
}

}  // namespace

// A caret is an empty selection at offset, counted in the program's bytes.
void Win32Backend::SetCaret(ui::WidgetId edit, int offset) { SetSelection(edit, {offset, offset}); }

ui::TextSelection Win32Backend::GetSelection(ui::WidgetId edit) {
  HWND hwnd = At(edit).hwnd;
  if (hwnd == nullptr) return {};
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  const std::wstring text = WindowTextOf(hwnd);
  // EM_GETSEL's two positions are ordered with min and max before conversion, so first never
  // exceeds last.
  const int first = BytesBefore(text, std::min(start, end));
  const int last = BytesBefore(text, std::max(start, end));
  return {first, last};
}

void Win32Backend::SetSelection(ui::WidgetId edit, ui::TextSelection selection) {
  HWND hwnd = At(edit).hwnd;
  if (hwnd == nullptr) return;
  const std::wstring text = WindowTextOf(hwnd);
  SendMessageW(hwnd, EM_SETSEL, UnitsBefore(text, selection.start),
               static_cast<LPARAM>(UnitsBefore(text, selection.end)));
}

// The hints of a form's controls live in one tooltip control owned by the form, made
// when the first hint is given. The tooltip watches the control's mouse messages itself.
void Win32Backend::SetHint(ui::WidgetId id, std::string_view hint) {
  HWND control = At(id).hwnd;
  const ui::WidgetId form = FormOf(id);
  // Nothing happens for a widget without a window, one outside any form, or the form itself.
  if (control == nullptr || form == 0 || form == id) return;
  Entry& form_entry = At(form);
  if (form_entry.tooltip == nullptr) {
    // An empty hint with no tooltip yet has nothing to remove, so no tooltip is made for it.
    if (hint.empty()) return;
    form_entry.tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                         WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                         CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                         form_entry.hwnd, nullptr, instance_, nullptr);
    if (form_entry.tooltip == nullptr) return;
    // A maximum width of 400 lets long hints wrap onto several lines.
    SendMessageW(form_entry.tooltip, TTM_SETMAXTIPWIDTH, 0, 400);
  }
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = GetParent(control);
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  // Any tool already registered for this control is deleted first, so a new hint replaces the old
  // one and an empty hint only removes it.
  SendMessageW(form_entry.tooltip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  if (hint.empty()) return;
  std::wstring text = Wide(hint);
  tool.lpszText = text.data();
  SendMessageW(form_entry.tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

// Without an input context the window takes keys as they are typed: no composition,
// whatever state the input method was left in by another window.
void Win32Backend::SetInputMethodEnabled(ui::WidgetId id, bool enabled) {
  HWND hwnd = At(id).hwnd;
  if (hwnd == nullptr) return;
  // A null context with flag 0 detaches the window's input context; IACE_DEFAULT gives it back the
  // default one.
  ImmAssociateContextEx(hwnd, nullptr, enabled ? IACE_DEFAULT : 0);
}

void Win32Backend::SetProgress(ui::WidgetId bar, int max, int position) {
  Entry& entry = At(bar);
  // A new range repaints the whole bar: only when it changed.
  if (entry.progress_max != max) {
    entry.progress_max = max;
    // PBM_SETRANGE32 takes the minimum in wparam, here 0, and the maximum in lparam.
    SendMessageW(entry.hwnd, PBM_SETRANGE32, 0, max);
  }
  SendMessageW(entry.hwnd, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

void Win32Backend::SetReadOnly(ui::WidgetId edit, bool read_only) {
  SendMessageW(At(edit).hwnd, EM_SETREADONLY, read_only, 0);
}

// Status bars want each panel's right edge, so widths are summed: {100, 50, -1} becomes {100, 150,
// -1}, where -1 stretches the last panel to the bar's right border.
void Win32Backend::SetStatusPanels(ui::WidgetId status_bar, const std::vector<int>& widths) {
  std::vector<int> right_edges;
  int right = 0;
  for (int width : widths) {
    right = width < 0 ? -1 : right + width;
    right_edges.push_back(right);
  }
  SendMessageW(At(status_bar).hwnd, SB_SETPARTS, right_edges.size(),
               reinterpret_cast<LPARAM>(right_edges.data()));
}

void Win32Backend::SetStatusText(ui::WidgetId status_bar, int panel, std::string_view text) {
  // A leading tab centres the text; the first panel is centred.
  const std::wstring wide = (panel == 0 ? L"\t" : L"") + Wide(text);
  SendMessageW(At(status_bar).hwnd, SB_SETTEXTW, static_cast<WPARAM>(panel),
               reinterpret_cast<LPARAM>(wide.c_str()));
}

std::string Win32Backend::GetStatusText(ui::WidgetId status_bar, int panel) {
  HWND hwnd = At(status_bar).hwnd;
  // The low word is the length; the high word carries the text's drawing type.
  const auto length = LOWORD(SendMessageW(hwnd, SB_GETTEXTLENGTHW, static_cast<WPARAM>(panel), 0));
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  SendMessageW(hwnd, SB_GETTEXTW, static_cast<WPARAM>(panel), reinterpret_cast<LPARAM>(text.data()));
  text.resize(length);
  // Drops the tab SetStatusText puts before panel 0's text, so what is read back matches what was
  // set; a text of any panel that begins with a tab loses it too.
  if (!text.empty() && text.front() == L'\t') text.erase(0, 1);
  return Narrow(text);
}

}  // namespace win32
