/*
 * Computes a grid's layout, hit-testing, scrolling and key navigation from a GridModel and the
 * pixel size of its drawing area. Rows all share one height, so row positions come from
 * arithmetic, while column positions come from adding widths one by one. Fixed rows and columns
 * stay at the top and left, and the scrollable ones start at top_row and left_col. ClampGrid
 * brings every field into range. The calls that change the model then keep row and col at or past
 * the fixed cells, and keep top_row and left_col between the fixed count and MaxTopRow or
 * MaxLeftCol. The scroll-bar functions turn those positions into a range counted from the first
 * scrollable row or column.
 */
#include "ui/grid_navigation.h"

#include <algorithm>
#include <cstdlib>

#include "ui/event.h"
#include "ui/keys.h"

namespace ui {
namespace {

// A height below 1 counts as 1, so the divisions by it can never divide by zero.
int RowHeight(const GridModel& grid) { return std::max(1, grid.default_row_height); }
// Never below fixed_rows, so a grid with no scrollable rows still gives the focus a row to be
// clamped to; fixed_rows 1 and row_count 1 give 1.
int LastRow(const GridModel& grid) { return std::max(grid.fixed_rows, grid.row_count - 1); }
int LastCol(const GridModel& grid) { return std::max(grid.fixed_cols, grid.col_count - 1); }

// Scrollable rows that fit whole below the fixed rows, whether or not there are that many.
int RowsThatFit(const GridModel& grid, GridArea area) {
  const int room = area.height - FixedRowsHeight(grid);
  // A row shown only in part does not count: 100 pixels of room at height 24 gives 4.
  return room > 0 ? room / RowHeight(grid) : 0;
}

// Columns from `first` on that fit whole beside the fixed columns.
int ColsThatFitFrom(const GridModel& grid, GridArea area, int first) {
  const int room = area.width - FixedColsWidth(grid);
  int used = 0;
  int count = 0;
  for (int col = first; col < grid.col_count; ++col) {
    used += ColumnWidth(grid, col);
    // Stops at the first column that overflows, so one wide column ends the count even when
    // narrower columns after it would fit.
    if (used > room) break;
    ++count;
  }
  return count;
}

int PageRows(const GridModel& grid, GridArea area) {
  // At least 1, so paging moves by at least a row even when no row fits whole.
  return std::max(1, RowsThatFit(grid, area));
}

}  // namespace

int ColumnWidth(const GridModel& grid, int col) {
  // A column with no entry in col_widths uses the default width; ClampGrid sizes the vector to
  // col_count.
  if (col < 0 || col >= static_cast<int>(grid.col_widths.size())) return grid.default_col_width;
  return grid.col_widths[static_cast<size_t>(col)];
}

int ShownColumnWidth(const GridModel& grid, GridArea area, int col) {
  const int width = ColumnWidth(grid, col);
  if (!grid.stretch_last_col || col != grid.col_count - 1) return width;
  int others = 0;
  // The sum covers every column before this one, including those scrolled away: with area 500 and
  // widths 100, 100, 150, the last column is drawn 300 wide.
  for (int n = 0; n < col; ++n) others += ColumnWidth(grid, n);
  return std::max(width, area.width - others);
}

int FixedColsWidth(const GridModel& grid) {
  int width = 0;
  // Also bounded by col_count, so a fixed_cols larger than the grid adds no default-width columns.
  for (int col = 0; col < grid.fixed_cols && col < grid.col_count; ++col) {
    width += ColumnWidth(grid, col);
  }
  return width;
}

int FixedRowsHeight(const GridModel& grid) {
  return std::min(grid.fixed_rows, grid.row_count) * RowHeight(grid);
}

int FullyVisibleRows(const GridModel& grid, GridArea area) {
  // Clamped at 0 so that a top_row past the last row gives no negative count.
  return std::clamp(grid.row_count - grid.top_row, 0, RowsThatFit(grid, area));
}

int FullyVisibleCols(const GridModel& grid, GridArea area) {
  return ColsThatFitFrom(grid, area, grid.left_col);
}

int MaxTopRow(const GridModel& grid, GridArea area) {
  // Leaves a full page below the top: 50 rows, 1 fixed and 10 that fit give 40, so rows 40 to 49
  // fill the page.
  return std::max(grid.fixed_rows, grid.row_count - PageRows(grid, area));
}

int MaxLeftCol(const GridModel& grid, GridArea area) {
  const int room = area.width - FixedColsWidth(grid);
  int left = grid.col_count - 1;
  // With no scrollable columns, the fixed count is the only valid left column.
  if (left < grid.fixed_cols) return grid.fixed_cols;
  int used = ColumnWidth(grid, left);
  // Walks left from the last column while the columns gathered still fit. The last column is
  // always kept, even when it is wider than the room.
  while (left - 1 >= grid.fixed_cols && used + ColumnWidth(grid, left - 1) <= room) {
    --left;
    used += ColumnWidth(grid, left);
  }
  return left;
}

std::vector<GridSpan> ShownRows(const GridModel& grid, GridArea area) {
  std::vector<GridSpan> rows;
  const int height = RowHeight(grid);
  int y = 0;
  // Fixed rows are drawn from y 0 whatever top_row is, and the loop stops once the area's height
  // is used up.
  for (int row = 0; row < grid.fixed_rows && row < grid.row_count && y < area.height; ++row) {
    rows.push_back({row, y, height});
    y += height;
  }
  // Starting at no less than fixed_rows means a top_row inside the fixed band never draws a row
  // twice. The last row added may be cut off by the area's edge.
  for (int row = std::max(grid.top_row, grid.fixed_rows); row < grid.row_count && y < area.height;
       ++row) {
    rows.push_back({row, y, height});
    y += height;
  }
  return rows;
}

std::vector<GridSpan> ShownCols(const GridModel& grid, GridArea area) {
  std::vector<GridSpan> cols;
  int x = 0;
  for (int col = 0; col < grid.fixed_cols && col < grid.col_count && x < area.width; ++col) {
    cols.push_back({col, x, ColumnWidth(grid, col)});
    x += ColumnWidth(grid, col);
  }
  for (int col = std::max(grid.left_col, grid.fixed_cols); col < grid.col_count && x < area.width;
       ++col) {
    // The stretched width lets the last scrollable column reach the right edge, while fixed
    // columns keep their own widths.
    const int width = ShownColumnWidth(grid, area, col);
    cols.push_back({col, x, width});
    x += width;
  }
  return cols;
}

GridCell CellAt(const GridModel& grid, GridArea area, int x, int y) {
  if (x < 0 || y < 0 || x >= area.width || y >= area.height) return {};
  const int fixed_height = FixedRowsHeight(grid);
  // With height 20, one fixed row and top_row 5, y 45 gives 5 + 25 / 20 = 6.
  const int row = y < fixed_height ? y / RowHeight(grid)
                                   : grid.top_row + (y - fixed_height) / RowHeight(grid);
  if (row >= grid.row_count) return {};
  // Columns differ in width, so the column is found by scanning the spans on screen.
  for (const GridSpan& col : ShownCols(grid, area)) {
    if (x >= col.start && x < col.start + col.size) return {col.index, row};
  }
  return {};
}

int ColumnEdgeAt(const GridModel& grid, GridArea area, int x, int y) {
  // Column edges can be grabbed only in the fixed rows at the top.
  if (y < 0 || y >= FixedRowsHeight(grid) || y >= area.height) return -1;
  int found = -1;
  // Starts one past the grip, so that only distances within kColumnEdgeGrip can match.
  int best_distance = kColumnEdgeGrip + 1;
  for (const GridSpan& col : ShownCols(grid, area)) {
    const int distance = std::abs(x - (col.start + col.size));
    // On a tie the later column wins, so a column dragged down to nothing can be widened.
    if (distance <= best_distance && distance <= kColumnEdgeGrip) {
      found = col.index;
      best_distance = distance;
    }
  }
  return found;
}

void DragColumnWidth(GridModel& grid, int col, int width) {
  // A column with no stored width is left alone.
  if (col < 0 || col >= static_cast<int>(grid.col_widths.size())) return;
  grid.col_widths[static_cast<size_t>(col)] = std::max(kMinColumnWidth, width);
}

void ClampGrid(GridModel& grid, GridArea area) {
  // The counts are settled before the focus and scroll positions, because those clamps read them.
  // The widths are resized before MaxLeftCol adds them up.
  grid.fixed_rows = std::max(0, grid.fixed_rows);
  grid.fixed_cols = std::max(0, grid.fixed_cols);
  grid.row_count = std::max(grid.row_count, grid.fixed_rows);
  grid.col_count = std::max(grid.col_count, grid.fixed_cols);
  grid.default_row_height = std::max(1, grid.default_row_height);
  grid.default_col_width = std::max(0, grid.default_col_width);
  // New entries get the default width, and entries past col_count are dropped.
  grid.col_widths.resize(static_cast<size_t>(grid.col_count), grid.default_col_width);
  for (int& width : grid.col_widths) width = std::max(0, width);
  grid.row = std::clamp(grid.row, grid.fixed_rows, LastRow(grid));
  grid.col = std::clamp(grid.col, grid.fixed_cols, LastCol(grid));
  grid.top_row = std::clamp(grid.top_row, grid.fixed_rows, MaxTopRow(grid, area));
  grid.left_col = std::clamp(grid.left_col, grid.fixed_cols, MaxLeftCol(grid, area));
}

void ScrollRowIntoView(GridModel& grid, GridArea area) {
  const int page = PageRows(grid, area);
  if (grid.row < grid.top_row) {
    grid.top_row = grid.row;
  } else if (grid.row > grid.top_row + page - 1) {
    // Moves top_row as little as needed: with page 10, top 5 and row 20, top becomes 11, which
    // shows rows 11 to 20.
    grid.top_row = grid.row - page + 1;
  }
  grid.top_row = std::clamp(grid.top_row, grid.fixed_rows, MaxTopRow(grid, area));
}

void ScrollIntoView(GridModel& grid, GridArea area) {
  ScrollRowIntoView(grid, area);

  // When the focus is left of the view, its column becomes the first one. Otherwise left_col moves
  // right until the columns through the focus fit. It stops at the focused column itself, so a
  // column wider than the room starts at the left edge.
  if (grid.col < grid.left_col) {
    grid.left_col = grid.col;
  } else {
    const int room = area.width - FixedColsWidth(grid);
    int used = 0;
    for (int col = grid.left_col; col <= grid.col; ++col) used += ColumnWidth(grid, col);
    while (grid.left_col < grid.col && used > room) {
      used -= ColumnWidth(grid, grid.left_col);
      ++grid.left_col;
    }
  }
  grid.left_col = std::clamp(grid.left_col, grid.fixed_cols, MaxLeftCol(grid, area));
}

void FocusCell(GridModel& grid, GridArea area, int col, int row) {
  grid.row = std::clamp(row, grid.fixed_rows, LastRow(grid));
  grid.col = std::clamp(col, grid.fixed_cols, LastCol(grid));
  ScrollIntoView(grid, area);
}

bool ApplyNavigationKey(GridModel& grid, GridArea area, int key, unsigned shift) {
  const bool ctrl = (shift & kShiftCtrl) != 0;
  const int page = PageRows(grid, area);
  int row = grid.row;
  int col = grid.col;
  // top is tracked apart from row so that Page Up and Page Down move the view and the focus
  // together, keeping the focus at the same place on screen.
  int top = grid.top_row;
  switch (key) {
    case kVkUp:
      --row;
      break;
    case kVkDown:
      ++row;
      break;
    case kVkLeft:
      --col;
      break;
    case kVkRight:
      ++col;
      break;
    case kVkNext:
      if (ctrl) {
        row = std::min(LastRow(grid), top + page - 1);  // last row shown whole
      } else {
        row += page;
        top += page;
      }
      break;
    case kVkPrior:
      if (ctrl) {
        // Ctrl+Page Up goes to the top row now shown.
        row = top;
      } else {
        row -= page;
        top -= page;
      }
      break;
    case kVkHome:
      col = grid.fixed_cols;
      if (ctrl) row = grid.fixed_rows;
      break;
    case kVkEnd:
      col = LastCol(grid);
      if (ctrl) row = LastRow(grid);
      break;
    default:
      return false;
  }
  // The view is set first. FocusCell then scrolls only if the focus is still out of sight, for
  // example when the top was clamped near the grid's end.
  grid.top_row = std::clamp(top, grid.fixed_rows, MaxTopRow(grid, area));
  FocusCell(grid, area, col, row);
  return true;
}

ScrollBarState VerticalScrollBar(const GridModel& grid, GridArea area) {
  const int scrollable = grid.row_count - grid.fixed_rows;
  // With no scrollable rows the default state applies, whose page 1 exceeds its max 0.
  if (scrollable <= 0) return {};
  const int last_pos = MaxTopRow(grid, area) - grid.fixed_rows;
  // The page is set so that max - page + 1 equals last_pos: with 50 rows, 1 fixed and 10 fitting,
  // this gives max 48, page 10, and a thumb that ends at 39.
  return {scrollable - 1, scrollable - last_pos, grid.top_row - grid.fixed_rows};
}

ScrollBarState HorizontalScrollBar(const GridModel& grid, GridArea area) {
  const int scrollable = grid.col_count - grid.fixed_cols;
  if (scrollable <= 0) return {};
  const int last_pos = MaxLeftCol(grid, area) - grid.fixed_cols;
  return {scrollable - 1, scrollable - last_pos, grid.left_col - grid.fixed_cols};
}

void ScrollRows(GridModel& grid, GridArea area, ScrollRequest request, int pos) {
  const int page = PageRows(grid, area);
  int top = grid.top_row;
  switch (request) {
    case ScrollRequest::kLineBack: --top; break;
    case ScrollRequest::kLineForward: ++top; break;
    case ScrollRequest::kPageBack: top -= page; break;
    case ScrollRequest::kPageForward: top += page; break;
    case ScrollRequest::kFirst: top = grid.fixed_rows; break;
    case ScrollRequest::kLast: top = MaxTopRow(grid, area); break;
    // pos counts from the first scrollable row, the same as VerticalScrollBar's pos.
    case ScrollRequest::kTo: top = grid.fixed_rows + pos; break;
  }
  grid.top_row = std::clamp(top, grid.fixed_rows, MaxTopRow(grid, area));
}

void ScrollCols(GridModel& grid, GridArea area, ScrollRequest request, int pos) {
  // A page is as many columns as are shown whole from left_col, at least 1, so pages differ in
  // size when widths differ.
  const int page = std::max(1, FullyVisibleCols(grid, area));
  int left = grid.left_col;
  switch (request) {
    case ScrollRequest::kLineBack: --left; break;
    case ScrollRequest::kLineForward: ++left; break;
    case ScrollRequest::kPageBack: left -= page; break;
    case ScrollRequest::kPageForward: left += page; break;
    case ScrollRequest::kFirst: left = grid.fixed_cols; break;
    case ScrollRequest::kLast: left = MaxLeftCol(grid, area); break;
    // pos counts from the first scrollable column, the same as HorizontalScrollBar's pos.
    case ScrollRequest::kTo: left = grid.fixed_cols + pos; break;
  }
  grid.left_col = std::clamp(left, grid.fixed_cols, MaxLeftCol(grid, area));
}

}  // namespace ui
