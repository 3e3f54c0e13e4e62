// Moving to and showing cells, repainting parts of the grid, the disjunct row, column and cell
// selections beside the selection rectangle, and the per-row modified and enabled flags.
#include <algorithm>
#include <cstdlib>

#include "grid/base/HTMLTextOperations.h"
#include "grid/model/RivErodovOzar.h"

namespace {

// Grows a flag list with 0 entries to cover Index.
void Cover(TIntList& List, int Index) {
  while (List.Count() <= Index) List.Add(0);
}

// Reads a flag without growing the list: an index past the list's end reads as 0. IsRowSelected
// and IsColSelected use Cover instead, so reading through them can lengthen the list.
int Flag(const TIntList& List, int Index) { return Index < List.Count() ? List.GetItem(Index) : 0; }

}  // namespace

// ---- Moving and showing ----

void TRivErodovOzar::GotoCell(int ACol, int ARow) { MoveColRow(ACol, ARow, true, true); }

// Only the selection rectangle becomes this one cell. GotoCell, by contrast, goes through
// MoveColRow.
void TRivErodovOzar::FocusCell(int ACol, int ARow) { SetSelection(TGridRect{ACol, ARow, ACol, ARow}); }

void TRivErodovOzar::SelectCells(int FromCol, int FromRow, int ToCol, int ToRow) {
  SetSelection(TGridRect{FromCol, FromRow, ToCol, ToRow});
}

// The arguments come in a different order from SelectCells: both columns, then both rows. The
// current cell is moved to the To corner before the rectangle is set.
void TRivErodovOzar::SelectRange(int FromCol, int ToCol, int FromRow, int ToRow) {
  SetRow(ToRow);
  SetCol(ToCol);
  SelectCells(FromCol, FromRow, ToCol, ToRow);
}

// An index past the last column or row changes nothing. A column outside the visible window
// becomes current, and the window aims to centre it. For example, with 10 visible columns,
// ColIndex 40 and one fixed column, a = max(35, 1) = 35.
void TRivErodovOzar::ScrollInView(int ColIndex, int RowIndex) {
  if (ColIndex >= ColCount() || RowIndex >= RowCount()) return;
  const int visibleCols = VisibleColCount();
  const int visibleRows = VisibleRowCount();
  int a = LeftCol();
  int b = TopRow();
  if (ColIndex < LeftCol() || ColIndex >= LeftCol() + visibleCols) {
    SetCol(ColIndex);
    a = std::max(ColIndex - visibleCols / 2, FixedCols());
  }
  if (RowIndex < TopRow() || RowIndex >= TopRow() + visibleRows) {
    SetRow(RowIndex);
    b = std::max(RowIndex - visibleRows / 2, FixedRows());
  }
  // The target is capped near the end so the window does not run past the last column. With
  // ColCount 42 in the example, min(35, 42 - 10 + 1) gives 33.
  a = std::min(a, ColCount() - visibleCols + 1);
  if (FixedCols() + visibleCols < ColCount()) SetLeftCol(std::max(a, FixedCols()));
  b = std::min(b, RowCount() - visibleRows + 1);
  // When every row fits, the top row and the search footer handling are left alone.
  if (FixedRows() + visibleRows >= RowCount()) return;
  b = std::max(b, FixedRows());
  SetTopRow(b);
  // The last row is not left behind the search panel.
  if (FSearchFooter->Visible() && TopRow() == RowCount() - visibleRows) SetTopRow(b + 1);
  // On screen the footer covers the bottom of the rows the grid counts as visible: the row
  // scrolls on until it lies clear of it, as it does when it becomes the current row.
  if (FSearchFooter->Visible()) KeepRowClearOfFooters(ColIndex, RowIndex);
}

// The saved selection is replaced by the cell one past the last column and row, so IsSelected's
// rectangle test matches no real cell while hidden.
void TRivErodovOzar::HideSelection() {
  FOldSelection = Selection();
  SelectCells(ColCount(), RowCount(), ColCount(), RowCount());
  FSelHidden = true;
}

void TRivErodovOzar::UnHideSelection() {
  FSelHidden = false;
  // The saved rectangle is restored only if its top-left corner still lies inside the grid. Rows
  // or columns may have been removed since it was hidden.
  if (FOldSelection.Top < RowCount() && FOldSelection.Left < ColCount()) {
    SetSelection(FOldSelection);
    return;
  }
  // With every column (row) fixed there is no normal cell: the first cell takes its place.
  const int col = FixedCols() < ColCount() ? FixedCols() : 0;
  const int row = FixedRows() < RowCount() ? FixedRows() : 0;
  FocusCell(col, row);
}

// ---- Repainting ----

void TRivErodovOzar::RepaintRow(int ARow) {
  // The invalidated strip runs from column 0 to the last visible column, capped at the grid's last
  // column. Its height is the taller of the two end cells.
  const TRect first = PlatformCellRect(0, ARow);
  const TRect last = PlatformCellRect(std::min(LeftCol() + VisibleColCount(), ColCount() - 1), ARow);
  InvalidateRect(Rect(first.Left, first.Top, last.Right, std::max(first.Bottom, last.Bottom)), false);
}

void TRivErodovOzar::RepaintCol(int ACol) {
  const TRect first = PlatformCellRect(ACol, TopRow());
  // The invalidated strip runs from the top visible row to the last visible one, capped at the
  // last row. Its width is the wider of the two end cells.
  const TRect last = PlatformCellRect(ACol, std::min(TopRow() + VisibleRowCount(), RowCount() - 1));
  InvalidateRect(Rect(first.Left, first.Top, std::max(first.Right, last.Right), last.Bottom), false);
}

void TRivErodovOzar::RepaintRect(const TRect& R) {
  // A negative corner repaints nothing. A corner cell with no size on screen makes the whole
  // control repaint instead. min and max let a rectangle given in either order work.
  if (R.Left < 0 || R.Top < 0 || R.Right < 0 || R.Bottom < 0) return;
  const TRect topLeft = CellRect(R.Left, R.Top);
  const TRect bottomRight = CellRect(R.Right, R.Bottom);
  if (topLeft.Width() <= 0 || topLeft.Height() <= 0 || bottomRight.Width() <= 0 || bottomRight.Height() <= 0) {
    Invalidate();
    return;
  }
  InvalidateRect(Rect(std::min(topLeft.Left, bottomRight.Left), std::min(topLeft.Top, bottomRight.Top),
                       std::max(topLeft.Right, bottomRight.Right), std::max(topLeft.Bottom, bottomRight.Bottom)),
                 true);
}

// ---- Disjunct selections ----

bool TRivErodovOzar::IsRowSelected(int ARow) {
  // In disjunct mode the flag list is grown to cover ARow before reading it. Otherwise the answer
  // comes from the rectangle's rows, taken in either order.
  if (ARow < 0 || ARow >= AllRowCount()) throw ERivGridError("Invalid row accessed");
  if (MouseActions()->DisjunctRowSelect()) {
    Cover(*FRowSelect, ARow);
    return FRowSelect->GetItem(ARow) != 0;
  }
  const TGridRect s = Selection();
  return ARow >= std::min(s.Top, s.Bottom) && ARow <= std::max(s.Top, s.Bottom);
}

void TRivErodovOzar::SetRowSelected(int ARow, bool Select) {
  // A row past AllRowCount is accepted only while the grid has no data rows. OnRowDisjunctSelect
  // is asked only when the state would change (an index beyond the list counts as a change), and
  // it can cancel by clearing allow. FSelectedRows is kept beside the flags, holding each selected
  // index once.
  if (ARow < 0 || (ARow >= AllRowCount() && RowCount() > FixedRows())) throw ERivGridError("Invalid row accessed");
  if (ARow >= FRowSelect->Count() || (FRowSelect->GetItem(ARow) != 0) != Select) {
    bool allow = true;
    if (OnRowDisjunctSelect) OnRowDisjunctSelect(this, ARow, Select, allow);
    if (!allow) return;
  }
  Cover(*FRowSelect, ARow);
  const bool was = FRowSelect->GetItem(ARow) != 0;
  if (Select) {
    if (!was) RepaintRow(ARow);
    FRowSelect->PutItem(ARow, 1);
    if (!FSelectedRows->HasValue(ARow)) FSelectedRows->Add(ARow);
  } else {
    if (was) RepaintRow(ARow);
    FRowSelect->PutItem(ARow, 0);
    FSelectedRows->DeleteValue(ARow);
  }
  if (OnRowDisjunctSelected) OnRowDisjunctSelected(this, ARow);
}

// Gives the index the flag list uses for a real row. Persistent mode keeps real rows. Otherwise it
// is the display index, and -1 for a hidden row. A negative row passes through unchanged.
int TRivErodovOzar::RowSelectEntry(int ARealRow) {
  if (ARealRow < 0 || MouseActions()->RowSelectPersistent) return ARealRow;
  return IsHiddenRow(ARealRow) ? -1 : DisplRowIndex(ARealRow);
}

bool TRivErodovOzar::IsColSelected(int ACol) {
  // Column flags are kept by display index, and only shown columns are accepted.
  if (ACol < 0 || ACol >= ColCount()) throw ERivGridError("Invalid column accessed");
  Cover(*FColSelect, ACol);
  return FColSelect->GetItem(ACol) != 0;
}

void TRivErodovOzar::SetColSelected(int ACol, bool Select) {
  if (ACol < 0 || ACol >= ColCount()) throw ERivGridError("Invalid column accessed");
  Cover(*FColSelect, ACol);
  if ((FColSelect->GetItem(ACol) != 0) != Select) RepaintCol(ACol);
  FColSelect->PutItem(ACol, Select ? 1 : 0);
}

// A run reaching outside the grid is cut to the rows (columns) it has, at either end.
void TRivErodovOzar::SelectRows(int RowIndex, int RCount) {
  // Counted wide, so that a run of any length from any start is cut, never wrapped.
  const Int64 end = std::min<Int64>(static_cast<Int64>(RowIndex) + RCount, RowCount());
  // The end is computed from the original start before the start is clamped. For example, RowIndex
  // -3, RCount 5 and RowCount 10 give end 2, start 0, and rows 0 to 1. Without the disjunct mode
  // the rows become a rectangle from the first non-fixed column to the last.
  RowIndex = std::max(RowIndex, 0);
  if (end <= RowIndex) return;
  RCount = static_cast<int>(end - RowIndex);
  if (!MouseActions()->DisjunctRowSelect()) {
    SetSelection(TGridRect{FixedCols(), RowIndex, ColCount() - 1, RowIndex + RCount - 1});
    return;
  }
  const bool persistent = MouseActions()->RowSelectPersistent;
  // In persistent mode the flags are written at the real row index.
  for (int r = RowIndex; r < RowIndex + RCount; ++r)
    if (r < RowCount()) SetRowSelected(persistent ? RealRowIndex(r) : r, true);
}

void TRivErodovOzar::UnSelectRows(int RowIndex, int RCount) {
  // Unselecting does nothing in rectangle mode: the selection rectangle is left as it is.
  if (!MouseActions()->DisjunctRowSelect()) return;
  const bool persistent = MouseActions()->RowSelectPersistent;
  // The run's end is counted wide: a count up to the largest integer means "to the last row".
  const Int64 end = std::min<Int64>(static_cast<Int64>(RowIndex) + RCount, RowCount());
  for (int r = std::max(RowIndex, 0); r < end; ++r) SetRowSelected(persistent ? RealRowIndex(r) : r, false);
}

// Clamped as in SelectRows. Without the disjunct mode the rectangle runs from the first non-fixed
// row to the last row.
void TRivErodovOzar::SelectCols(int ColIndex, int CCount) {
  const Int64 end = std::min<Int64>(static_cast<Int64>(ColIndex) + CCount, ColCount());
  ColIndex = std::max(ColIndex, 0);
  if (end <= ColIndex) return;
  CCount = static_cast<int>(end - ColIndex);
  if (!MouseActions()->DisjunctColSelect()) {
    SetSelection(TGridRect{ColIndex, FixedRows(), ColIndex + CCount - 1, RowCount() - 1});
    return;
  }
  for (int c = ColIndex; c < ColIndex + CCount && c < ColCount(); ++c) SetColSelected(c, true);
}

void TRivErodovOzar::UnSelectCols(int ColIndex, int CCount) {
  if (!MouseActions()->DisjunctColSelect()) return;
  const Int64 end = std::min<Int64>(static_cast<Int64>(ColIndex) + CCount, ColCount());
  for (int c = std::max(ColIndex, 0); c < end; ++c) SetColSelected(c, false);
}

void TRivErodovOzar::ClearRowSelect() {
  // Only rows whose flag was set are repainted.
  for (int r = 0; r < FRowSelect->Count(); ++r)
    if (FRowSelect->GetItem(r) != 0) {
      FRowSelect->PutItem(r, 0);
      RepaintRow(r);
    }
  if (FSelectedRows->Count() > 0) FSelectedRows->Clear();
}

// Unlike rows, columns fire no event and keep no list of selected indices.
void TRivErodovOzar::ClearColSelect() {
  for (int c = 0; c < FColSelect->Count(); ++c)
    if (FColSelect->GetItem(c) != 0) {
      FColSelect->PutItem(c, 0);
      RepaintCol(c);
    }
}

// Rows in the rectangle are selected. With AllRows every other data row is unselected, otherwise
// only the rectangle's rows are touched. When rows are hidden, the whole grid is repainted as
// well.
void TRivErodovOzar::SelectionToRowSelect(bool AllRows) {
  const TGridRect s = Selection();
  const int top = std::min(s.Top, s.Bottom), bottom = std::max(s.Top, s.Bottom);
  const bool persistent = MouseActions()->RowSelectPersistent;
  const int first = AllRows ? FixedRows() : top;
  const int last = AllRows ? RowCount() - 1 : bottom;
  for (int r = first; r <= last; ++r) SetRowSelected(persistent ? RealRowIndex(r) : r, r >= top && r <= bottom);
  if (AllRowCount() > RowCount()) Invalidate();
}

void TRivErodovOzar::SelectionToColSelect(bool AllCols) {
  const TGridRect s = Selection();
  const int left = std::min(s.Left, s.Right), right = std::max(s.Left, s.Right);
  const int first = AllCols ? FixedCols() : left;
  const int last = AllCols ? ColCount() - 1 : right;
  for (int c = first; c <= last; ++c) SetColSelected(c, c >= left && c <= right);
}

// Fixed cells are never selected. Otherwise the first mode that is on decides: disjunct cells,
// then disjunct rows, then disjunct columns, then the rectangle.
bool TRivErodovOzar::IsSelected(int ACol, int ARow) {
  if (ACol < FixedCols() || ARow < FixedRows()) return false;
  if (MouseActions()->DisjunctCellSelect()) return FSelectedCells->HasValue(TDisjunctCellList::Packed(ACol, ARow));
  if (MouseActions()->DisjunctRowSelect()) {
    const int r = MouseActions()->RowSelectPersistent ? RealRowIndex(ARow) : ARow;
    return r >= 0 && Flag(*FRowSelect, r) != 0;
  }
  if (MouseActions()->DisjunctColSelect()) return Flag(*FColSelect, ACol) != 0;
  const TGridRect s = Selection();
  return ACol >= std::min(s.Left, s.Right) && ACol <= std::max(s.Left, s.Right) &&
         ARow >= std::min(s.Top, s.Bottom) && ARow <= std::max(s.Top, s.Bottom);
}

void TRivErodovOzar::ClearSelectedCells() {
  FocusCell(FixedCols(), FixedRows());
  FSelectedCells->Clear();
  Invalidate();
}

int TRivErodovOzar::RowSelectCount() {
  // Flags past AllRowCount are not counted.
  if (MouseActions()->DisjunctRowSelect()) {
    int n = 0;
    for (int r = 0; r < std::min(AllRowCount(), FRowSelect->Count()); ++r) n += FRowSelect->GetItem(r) != 0;
    return n;
  }
  const TGridRect s = Selection();
  return std::abs(s.Bottom - s.Top) + 1;
}

int TRivErodovOzar::ColSelectCount() {
  if (MouseActions()->DisjunctColSelect()) {
    int n = 0;
    for (int c = 0; c < FColSelect->Count(); ++c) n += FColSelect->GetItem(c) != 0;
    return n;
  }
  const TGridRect s = Selection();
  return s.Right - s.Left + 1;
}

// A merged cell at an end widens the count. For example, Top 4 in a block over rows 4 to 6
// (firstSpan 2) with Bottom 5 gives 3. With Top 2, and Bottom 4 in a block over rows 4 to 5, it
// gives 2 + 1 + 1 = 4.
int TRivErodovOzar::SelectedRowCount() {
  if (MouseActions()->DisjunctRowSelect()) return FSelectedRows->Count();
  const TGridRect s = Selection();
  const TRect first = ShownFullCell(s.Left, s.Top), last = ShownFullCell(s.Left, s.Bottom);
  const int firstSpan = first.Bottom - first.Top, lastSpan = last.Bottom - last.Top;
  if (IsMergedCell(RealColIndex(s.Left), s.Top) && s.Bottom < s.Top + firstSpan) return firstSpan + 1;
  if (IsMergedCell(RealColIndex(s.Left), s.Bottom)) return std::abs(s.Top - s.Bottom) + lastSpan + 1;
  return std::abs(s.Top - s.Bottom) + 1;
}

int TRivErodovOzar::SelectedColCount() {
  if (MouseActions()->DisjunctColSelect()) return ColSelectCount();
  const TGridRect s = Selection();
  // Spans in shown columns: a hidden column inside a block is not counted.
  const TRect first = ShownFullCell(s.Left, s.Top), last = ShownFullCell(s.Right, s.Top);
  const int firstSpan = first.Right - first.Left, lastSpan = last.Right - last.Left;
  // Follows the same rule as rows: a selection ending inside the first block counts the whole
  // block, and a block at the right end adds its extra columns.
  if (IsMergedCell(RealColIndex(s.Left), s.Top) && s.Right < s.Left + firstSpan) return firstSpan + 1;
  if (IsMergedCell(RealColIndex(s.Right), s.Top)) return std::abs(s.Left - s.Right) + lastSpan + 1;
  return std::abs(s.Left - s.Right) + 1;
}

int TRivErodovOzar::SelectedCellsCount() {
  // Outside disjunct-cell mode the cell list is rebuilt from the rectangle on every call. A
  // single-cell selection records the current cell rather than the rectangle's corner.
  if (!MouseActions()->DisjunctCellSelect()) {
    FSelectedCells->Clear();
    const TGridRect s = Selection();
    if (s.Left == s.Right && s.Top == s.Bottom) {
      FSelectedCells->Add(TDisjunctCellList::Packed(Col(), Row()));
    } else {
      // Every cell of the rectangle is a distinct entry: no look-up, which made large
      // selections take time growing with the square of their size.
      for (int c = s.Left; c <= s.Right; ++c)
        for (int r = s.Top; r <= s.Bottom; ++r) FSelectedCells->Add(TDisjunctCellList::Packed(c, r));
    }
  }
  return FSelectedCells->Count();
}

// Cells are joined by tabs and rows by CR LF, with none after the last row. In row-select mode
// with OleEntireRows every column is taken. In disjunct row mode only the flagged data rows are
// taken, still limited to the rectangle's columns.
String TRivErodovOzar::SelectedText() {
  TGridRect s = Selection();
  if (Options().Contains(goRowSelect) && DragDropSettings()->OleEntireRows) {
    s.Left = 0;
    s.Right = ColCount() - 1;
  }
  std::vector<int> rows;
  if (MouseActions()->DisjunctRowSelect()) {
    const bool persistent = MouseActions()->RowSelectPersistent;
    for (int r = FixedRows(); r < RowCount(); ++r)
      if (Flag(*FRowSelect, persistent ? RealRowIndex(r) : r) != 0) rows.push_back(r);
  } else {
    for (int r = s.Top; r <= s.Bottom; ++r) rows.push_back(r);
  }
  String text;
  for (size_t i = 0; i < rows.size(); ++i) {
    for (int c = s.Left; c <= s.Right; ++c) {
      const int real = RealColIndex(c);
      // The search's highlight and mark tags are no part of the text handed out.
      String cell = UntaggedCells(real, rows[i]);
      if (IsRichText(cell)) cell = RichPlainText(real, rows[i]);
      // A CR LF pair becomes one LF, because its CR is skipped. A lone CR becomes LF and each
      // quote is doubled. For example, a"b, CR LF, c becomes "a""b, LF, c".
      if (ExcelClipboardFormat && cell.find_first_of("\r\n") != String::npos) {
        // One quoted line holding the cell's line breaks, as spreadsheets paste it.
        String quoted = "\"";
        for (size_t k = 0; k < cell.size(); ++k) {
          if (cell[k] == '\r' && k + 1 < cell.size() && cell[k + 1] == '\n') continue;
          quoted += cell[k] == '"' ? String("\"\"") : String(1, cell[k] == '\r' ? '\n' : cell[k]);
        }
        cell = quoted + "\"";
      }
      if (c > s.Left) text += '\t';
      text += cell;
    }
    if (i + 1 < rows.size()) text += "\r\n";
  }
  return text;
}

// ---- Row flags ----

// A row outside the grid is refused: the flag list would otherwise grow to any index passed.
// The flags are kept by real row, so a hidden record keeps its own until it is shown again.
void TRivErodovOzar::SetRowModified(int ARow, bool Modified) {
  if (ARow < 0 || ARow >= RowCount()) return;
  const int real = ToReal(GridIndex::DisplayRow(ARow)).Value;
  Cover(*FModifiedRows, real);
  FModifiedRows->PutItem(real, Modified ? 1 : 0);
  // Only column 0 is repainted, the cell that shows the row's state.
  RepaintCell(0, ARow);
}

bool TRivErodovOzar::IsRowModified(int ARow) {
  // Only the value 1 counts as modified, and a row outside the grid is never modified.
  return ARow >= 0 && ARow < RowCount() && Flag(*FModifiedRows, ToReal(GridIndex::DisplayRow(ARow)).Value) == 1;
}

int TRivErodovOzar::ModifiedRowCount() {
  int n = 0;
  // Entries for hidden rows count too, since the list is kept by real row.
  for (int r = 0; r < FModifiedRows->Count(); ++r) n += FModifiedRows->GetItem(r) == 1;
  return n;
}

void TRivErodovOzar::ClearModifiedRows() {
  FModifiedRows->Clear();
  Invalidate();
}

bool TRivErodovOzar::IsRowEnabled(int ARow) {
  // The list stores disabled rows as 1, so the default 0, and any row outside the grid, count as
  // enabled.
  return ARow < 0 || ARow >= RowCount() || Flag(*FEnabledRows, ToReal(GridIndex::DisplayRow(ARow)).Value) == 0;
}

void TRivErodovOzar::SetRowEnabled(int ARow, bool Enabled) {
  if (ARow < 0 || ARow >= RowCount()) return;
  const int real = ToReal(GridIndex::DisplayRow(ARow)).Value;
  Cover(*FEnabledRows, real);
  FEnabledRows->PutItem(real, Enabled ? 0 : 1);
  RepaintRow(ARow);
}
