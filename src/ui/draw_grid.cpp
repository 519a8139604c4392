/*
 * Implements TDrawGrid around a GridModel it owns. The model is handed to the backend at
 * construction. Each setter writes the model, then calls Changed, which clamps the model to the
 * cell area and tells the backend. Focus and scrolling go through the grid_navigation functions,
 * which get the same CellArea. HandleEvent draws cells and raises the mouse handlers, and passes
 * every other event to TWinControl.
 */
#include "ui/draw_grid.h"

#include "ui/backend.h"

namespace ui {

TDrawGrid::TDrawGrid(Widget& parent) : TWinControl(WidgetKind::kDrawGrid, parent) {
  backend().AttachGrid(Id(), model_);
}

GridArea TDrawGrid::CellArea() const {
  // The model's client size is used once either dimension is set; until then the widget's bounds
  // stand in.
  if (model_.client_width > 0 || model_.client_height > 0) {
    return {model_.client_width, model_.client_height};
  }
  const Rect bounds = Bounds();
  return {bounds.width, bounds.height};
}

void TDrawGrid::Changed() {
  // Setters store raw values and rely on this clamp to pull the focused row and the top row back
  // into range.
  ClampGrid(model_, CellArea());
  backend().GridChanged(Id());
}

void TDrawGrid::SetColCount(int count) {
  model_.col_count = count;
  Changed();
}

void TDrawGrid::SetRowCount(int count) {
  model_.row_count = count;
  Changed();
}

void TDrawGrid::SetFixedCols(int count) {
  model_.fixed_cols = count;
  Changed();
}

void TDrawGrid::SetFixedRows(int count) {
  model_.fixed_rows = count;
  Changed();
}

void TDrawGrid::SetDefaultColWidth(int width) {
  model_.default_col_width = width;
  // Every existing column takes the new width, replacing widths set by the user or SetColWidths;
  // the number of entries stays the same.
  model_.col_widths.assign(model_.col_widths.size(), width);
  Changed();
}

void TDrawGrid::SetDefaultRowHeight(int height) {
  model_.default_row_height = height;
  Changed();
}

int TDrawGrid::ColWidths(int col) const { return ColumnWidth(model_, col); }

void TDrawGrid::SetColWidths(int col, int width) {
  // A column without an entry in col_widths is ignored.
  if (col < 0 || col >= static_cast<int>(model_.col_widths.size())) return;
  model_.col_widths[static_cast<size_t>(col)] = width;
  Changed();
}

void TDrawGrid::SetStretchLastCol(bool stretch) {
  model_.stretch_last_col = stretch;
  Changed();
}

// Keeps the current column and goes through FocusCell, which clamps and scrolls.
void TDrawGrid::SetRow(int row) { FocusCell(model_.col, row); }
void TDrawGrid::SetCol(int col) { FocusCell(col, model_.row); }

void TDrawGrid::FocusCell(int col, int row) {
  ui::FocusCell(model_, CellArea(), col, row);
  Changed();
}

void TDrawGrid::SetTopRow(int row) {
  model_.top_row = row;
  Changed();
}

bool TDrawGrid::RowShown() const {
  // With top_row 5 and 10 fully visible rows, rows 5 to 14 count as shown.
  return model_.row >= model_.top_row && model_.row < model_.top_row + VisibleRowCount();
}

void TDrawGrid::ScrollRowIntoView() {
  ui::ScrollRowIntoView(model_, CellArea());
  Changed();
}

void TDrawGrid::SetLeftCol(int col) {
  model_.left_col = col;
  Changed();
}

int TDrawGrid::VisibleRowCount() const { return FullyVisibleRows(model_, CellArea()); }
int TDrawGrid::VisibleColCount() const { return FullyVisibleCols(model_, CellArea()); }

void TDrawGrid::HandleEvent(Event& event) {
  switch (event.kind) {
    case EventKind::kDrawCell:
      // A draw event without a canvas is dropped, handler included.
      if (event.canvas == nullptr) return;
      if (OnDrawCell) {
        OnDrawCell(*this, event.col, event.row, event.rect, event.selected, *event.canvas);
      } else {
        DrawDefaultCell(event);
      }
      break;
    case EventKind::kMouseUp:
      if (OnMouseUp) OnMouseUp(*this);
      break;
    case EventKind::kMouseWheel:
      if (OnMouseWheel) {
        OnMouseWheel(*this, event.delta);
      } else {
        // Only the sign of delta counts: away from the user moves up one row, toward the user
        // moves down one row.
        SetRow(event.delta > 0 ? Row() - 1 : Row() + 1);
      }
      break;
    case EventKind::kMouseEnter:
      if (OnMouseEnter) OnMouseEnter(*this);
      break;
    case EventKind::kMouseLeave:
      if (OnMouseLeave) OnMouseLeave(*this);
      break;
    default:
      // Clicks, keys and focus changes go to TWinControl's handlers.
      TWinControl::HandleEvent(event);
      break;
  }
}

// Until the program connects its handler the grid shows plain cells, not garbage.
void TDrawGrid::DrawDefaultCell(const Event& event) {
  Color color = kClWhite;
  // Fixed cells are tested first, so a fixed cell never takes the selected colour.
  if (event.col < model_.fixed_cols || event.row < model_.fixed_rows) {
    color = FixedColor;
  } else if (event.selected) {
    color = SelectedColor;
  }
  event.canvas->FillRect(event.rect, color);
}

}  // namespace ui
