// The grids' model: counts, sizes, current cell, selection, scrolling, geometry, and the
// string grid's cell store. Input and the inplace editor are in GridInput.cpp, painting in
// GridPaint.cpp.
#include "classlib/Grids.h"

#include <algorithm>

#include "classlib/Colors.h"
#include "classlib/GraphicsObjects.h"
#include "classlib/Math.h"
#include "classlib/qt/PaintGlue.h"
#include "classlib/qt/ScrollBars.h"

namespace {

// Returns Low whenever High is below Low, because max is applied last; for example Clamp(5, 3, 1)
// gives 3.
int Clamp(int Value, int Low, int High) { return std::max(Low, std::min(Value, High)); }

// Sizes are held between 0 and MaxGridExtent, so a negative width or height becomes 0.
int ClampExtent(int Value) { return Clamp(Value, 0, MaxGridExtent); }

}  // namespace

// Only the upper bound is checked here; zero and negative counts pass and are raised to 1 by the
// count setters.
void CheckGridCount(int Value) {
  if (Value > MaxGridCount) throw EInvalidGridOperation("Grid too large for operation");
}

// ---------------------------------------------------------------------------------------
// TCustomGrid: counts and sizes

TCustomGrid::TCustomGrid(TComponent* AOwner)
    : TCustomControl(AOwner),
      FColWidths(5, 64),
      FRowHeights(5, 24),
      FOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect},
      FFixedColor(clBtnFace) {
  // The size vectors start with five entries each, 64 pixels wide and 24 high, from the
  // initializer list; the count setters keep their lengths in step with the counts.
  InstallPaintGlue();
  FColor = clWindow;
  TabStop = true;
  ControlStyle += TControlStyle{csCaptureMouse, csOpaque, csDoubleClicks, csClickEvents};
  SetBounds(0, 0, 320, 120);
}

TCustomGrid::~TCustomGrid() = default;

// The limit check runs before the value is raised to 1, so a count above MaxGridCount throws and
// leaves the grid unchanged.
void TCustomGrid::SetColCount(int Value) {
  CheckGridCount(Value);
  Value = std::max(Value, 1);
  if (Value == FColCount) return;
  // This runs while FColCount still holds the old count, so SetFixedCols accepts Value - 1. For
  // example, with 3 fixed columns and a new count of 2, the fixed count becomes 1 first, which
  // also resets the current cell and top-left column.
  if (Value <= FFixedCols) SetFixedCols(Value - 1);
  int oldCols = FColCount;
  FColCount = Value;
  // Growing appends columns of FDefaultColWidth; shrinking drops the trailing widths.
  FColWidths.resize(static_cast<size_t>(Value), FDefaultColWidth);
  ClampToCounts();
  UpdateScrollRange();
  // SizeChanged gets the old column count with the unchanged row count; TStringGrid uses it to
  // drop cells outside the new counts.
  SizeChanged(oldCols, FRowCount);
  Invalidate();
}

void TCustomGrid::SetRowCount(int Value) {
  CheckGridCount(Value);
  Value = std::max(Value, 1);
  if (Value == FRowCount) return;
  // As for columns, the fixed rows are lowered while FRowCount still holds the old count, so
  // SetFixedRows' check passes.
  if (Value <= FFixedRows) SetFixedRows(Value - 1);
  int oldRows = FRowCount;
  FRowCount = Value;
  FRowHeights.resize(static_cast<size_t>(Value), FDefaultRowHeight);
  ClampToCounts();
  UpdateScrollRange();
  SizeChanged(FColCount, oldRows);
  Invalidate();
}

// Changing a fixed count starts over at the first scrolling cell, as the platform grid does.
void TCustomGrid::SetFixedCols(int Value) {
  // Zero fixed columns is allowed; the count must leave at least one scrolling column.
  if (Value < 0) throw EInvalidGridOperation("Grid index out of range");
  if (Value >= FColCount) throw EInvalidGridOperation("Fixed column count must be less than column count");
  FFixedCols = Value;
  // The editor is hidden before the current cell moves, and UpdateEdit below runs only if editor
  // mode is still on after HideEdit.
  if (FEditorMode) HideEdit(true);
  // The top-left, current and anchor columns are set directly, so SelectCell and TopLeftChanged
  // are not called for this move.
  FTopLeft.X = FFixedCols;
  FCurrent.X = FAnchor.X = FFixedCols;
  UpdateScrollRange();
  if (FEditorMode) UpdateEdit();
  Invalidate();
}

void TCustomGrid::SetFixedRows(int Value) {
  if (Value < 0) throw EInvalidGridOperation("Grid index out of range");
  if (Value >= FRowCount) throw EInvalidGridOperation("Fixed row count must be less than row count");
  FFixedRows = Value;
  if (FEditorMode) HideEdit(true);
  FTopLeft.Y = FFixedRows;
  FCurrent.Y = FAnchor.Y = FFixedRows;
  UpdateScrollRange();
  if (FEditorMode) UpdateEdit();
  Invalidate();
}

// Every existing column takes the new width, not only columns added later.
void TCustomGrid::SetDefaultColWidth(int Value) {
  FDefaultColWidth = Value = ClampExtent(Value);
  std::fill(FColWidths.begin(), FColWidths.end(), Value);
  UpdateScrollRange();
  ColWidthsChanged();
  Invalidate();
}

void TCustomGrid::SetDefaultRowHeight(int Value) {
  FDefaultRowHeight = Value = ClampExtent(Value);
  std::fill(FRowHeights.begin(), FRowHeights.end(), Value);
  UpdateScrollRange();
  RowHeightsChanged();
  Invalidate();
}

// Out-of-range indexes give the default width, so summing loops can pass any index.
int TCustomGrid::ColWidths(int Index) const {
  if (Index < 0 || Index >= FColCount) return FDefaultColWidth;
  return FColWidths[static_cast<size_t>(Index)];
}

// Out-of-range indexes are ignored, and an unchanged width sends no notification and no repaint.
void TCustomGrid::SetColWidths(int Index, int Value) {
  if (Index < 0 || Index >= FColCount) return;
  Value = ClampExtent(Value);
  if (FColWidths[static_cast<size_t>(Index)] == Value) return;
  FColWidths[static_cast<size_t>(Index)] = Value;
  UpdateScrollRange();
  ColWidthsChanged();
  Invalidate();
}

// Scaling by 1 or with a zero divisor is skipped. Otherwise each size is scaled and clamped; for
// example M = 3, D = 2 turns a width of 64 into 96.
void TCustomGrid::ChangeScale(int M, int D) {
  if (M == D || D == 0) return;
  TCustomControl::ChangeScale(M, D);
  FDefaultColWidth = ClampExtent(MulDiv(FDefaultColWidth, M, D));
  FDefaultRowHeight = ClampExtent(MulDiv(FDefaultRowHeight, M, D));
  for (int& w : FColWidths) w = ClampExtent(MulDiv(w, M, D));
  for (int& h : FRowHeights) h = ClampExtent(MulDiv(h, M, D));
  UpdateScrollRange();
  ColWidthsChanged();
  RowHeightsChanged();
  Invalidate();
}

// Out-of-range indexes give the default height.
int TCustomGrid::RowHeights(int Index) const {
  if (Index < 0 || Index >= FRowCount) return FDefaultRowHeight;
  return FRowHeights[static_cast<size_t>(Index)];
}

// Out-of-range indexes are ignored, and an unchanged height sends no notification and no repaint.
void TCustomGrid::SetRowHeights(int Index, int Value) {
  if (Index < 0 || Index >= FRowCount) return;
  Value = ClampExtent(Value);
  if (FRowHeights[static_cast<size_t>(Index)] == Value) return;
  FRowHeights[static_cast<size_t>(Index)] = Value;
  UpdateScrollRange();
  RowHeightsChanged();
  Invalidate();
}

// A width of 0 adds nothing between cells in the geometry sums, and Paint then draws no lines.
void TCustomGrid::SetGridLineWidth(int Value) {
  FGridLineWidth = ClampExtent(Value);
  UpdateScrollRange();
  Invalidate();
}

// Clearing goEditing hides the editor. While goEditing and goAlwaysShowEditor are both set, any
// change of options calls ShowEditor again.
void TCustomGrid::SetOptions(TGridOptions Value) {
  if (Value == FOptions) return;
  FOptions = Value;
  if (!FOptions.Contains(goEditing)) {
    HideEditor();
  } else if (FOptions.Contains(goAlwaysShowEditor)) {
    ShowEditor();
  }
  Invalidate();
}

void TCustomGrid::SetFixedColor(TColor Value) {
  FFixedColor = Value;
  Invalidate();
}

void TCustomGrid::SetDefaultDrawing(bool Value) {
  FDefaultDrawing = Value;
  Invalidate();
}

// ---------------------------------------------------------------------------------------
// Current cell, selection, scrolling

void TCustomGrid::SetCol(int Value) {
  // FocusCell is called with MoveAnchor true, so a range selection collapses to the new cell; the
  // row is kept.
  if (Value != FCurrent.X) FocusCell(Value, FCurrent.Y, true);
}

// The anchor moves with the current cell, so the selection becomes this one cell.
void TCustomGrid::SetRow(int Value) {
  if (Value != FCurrent.Y) FocusCell(FCurrent.X, Value, true);
}

// The rectangle is normalised from the current cell and the anchor. For example, current (2,5) and
// anchor (4,3) give Left 2, Top 3, Right 4, Bottom 5.
TGridRect TCustomGrid::Selection() const {
  TGridRect r{std::min(FCurrent.X, FAnchor.X), std::min(FCurrent.Y, FAnchor.Y),
              std::max(FCurrent.X, FAnchor.X), std::max(FCurrent.Y, FAnchor.Y)};
  // Row selection spans every scrolling column, whatever the anchor's column.
  if (FOptions.Contains(goRowSelect)) {
    r.Left = FFixedCols;
    r.Right = FColCount - 1;
  }
  return r;
}

void TCustomGrid::SetSelection(const TGridRect& Value) {
  // The anchor is clamped to the scrolling cells. Left and Top become the anchor even when they
  // lie past Right and Bottom, since Selection normalises the corners.
  TGridCoord anchor{Clamp(Value.Left, FFixedCols, FColCount - 1), Clamp(Value.Top, FFixedRows, FRowCount - 1)};
  // The current cell moves to the Right/Bottom corner and scrolls into view, or stays where it is
  // if SelectCell refuses.
  MoveColRow(Value.Right, Value.Bottom, true, true);
  // The anchor is replaced only when the current cell really reached the clamped corner, so a
  // refused move leaves the old selection whole.
  if (FCurrent == TGridCoord{Clamp(Value.Right, FFixedCols, FColCount - 1), Clamp(Value.Bottom, FFixedRows, FRowCount - 1)}) {
    FAnchor = anchor;
    Invalidate();
  }
}

void TCustomGrid::FocusCell(int ACol, int ARow, bool MoveAnchor) {
  // Focusing always scrolls the cell into view.
  MoveColRow(ACol, ARow, MoveAnchor, true);
}

void TCustomGrid::MoveColRow(int ACol, int ARow, bool MoveAnchor, bool Show) {
  // Targets are clamped into the scrolling cells, so fixed cells never become current.
  ACol = Clamp(ACol, FFixedCols, FColCount - 1);
  ARow = Clamp(ARow, FFixedRows, FRowCount - 1);
  bool moves = ACol != FCurrent.X || ARow != FCurrent.Y;
  if (moves) {
    // SelectCell is asked only when the cell changes. A refusal returns before anything is
    // touched, the anchor included.
    if (!SelectCell(ACol, ARow)) return;
    // The editor's text belongs to the cell being left.
    if (FEditorMode) HideEdit(true);
  }
  FCurrent = {ACol, ARow};
  // With range selection off the anchor always follows, so the selection stays a single cell.
  if (MoveAnchor || !FOptions.Contains(goRangeSelect)) FAnchor = FCurrent;
  // Scrolling and the repaint happen even when the cell did not change.
  if (Show) ScrollIntoView(ACol, ARow);
  Invalidate();
  // After a move the editor either reloads for the new cell, with goAlwaysShowEditor, or editor
  // mode ends.
  if (moves && FEditorMode) {
    if (FOptions.Contains(goAlwaysShowEditor))
      UpdateEdit();
    else
      FEditorMode = false;
  }
}

void TCustomGrid::ClampToCounts() {
  // The edit is cancelled before clamping when its cell lies past the new counts, since its text
  // has no cell left to go to.
  if (FEditorMode && (FEditCol >= FColCount || FEditRow >= FRowCount)) CancelEditor();
  // Current cell and anchor are clamped directly, without SelectCell.
  FCurrent = {Clamp(FCurrent.X, FFixedCols, FColCount - 1), Clamp(FCurrent.Y, FFixedRows, FRowCount - 1)};
  FAnchor = {Clamp(FAnchor.X, FFixedCols, FColCount - 1), Clamp(FAnchor.Y, FFixedRows, FRowCount - 1)};
  TGridCoord topLeft{Clamp(FTopLeft.X, FFixedCols, FColCount - 1), Clamp(FTopLeft.Y, FFixedRows, FRowCount - 1)};
  // TopLeftChanged fires only when clamping actually moved the top-left cell.
  if (!(topLeft == FTopLeft)) {
    FTopLeft = topLeft;
    TopLeftChanged();
  }
}

// Sums of sizes are kept in 64 bits: a grid of many rows or columns may reach beyond an int.
int TCustomGrid::VisibleRowsFrom(int ATop) const {
  // The fixed rows and their lines come first. A row counts when it fits without its trailing
  // line; for example, with one fixed row, rows of 24, a line of 1 and a height of 100, y becomes
  // 25, then rows end at 49, 74 and 99, and the fourth would end at 124, so the count is 3.
  Int64 y = 0;
  for (int r = 0; r < FFixedRows; ++r) y += RowHeights(r) + FGridLineWidth;
  int count = 0;
  for (int r = ATop; r < FRowCount; ++r) {
    if (y + RowHeights(r) > ClientHeight()) break;
    y += RowHeights(r) + FGridLineWidth;
    ++count;
  }
  return count;
}

int TCustomGrid::VisibleColsFrom(int ALeft) const {
  // Same rule as VisibleRowsFrom, for columns across the width.
  Int64 x = 0;
  for (int c = 0; c < FFixedCols; ++c) x += ColWidths(c) + FGridLineWidth;
  int count = 0;
  for (int c = ALeft; c < FColCount; ++c) {
    if (x + ColWidths(c) > ClientWidth()) break;
    x += ColWidths(c) + FGridLineWidth;
    ++count;
  }
  return count;
}

int TCustomGrid::VisibleRowCount() const { return VisibleRowsFrom(FTopLeft.Y); }
int TCustomGrid::VisibleColCount() const { return VisibleColsFrom(FTopLeft.X); }

// Walks upwards from the last row while starting one row higher still shows every row to the end.
// For example, with 10 rows, 1 fixed and room for 3: from 8 two rows show, so 8; from 7 three
// show, so 7; from 6 only three of four, so it stops at 7. If even the last row does not fit, the
// result is the last row.
int TCustomGrid::LastTopRow() const {
  int top = FRowCount - 1;
  while (top > FFixedRows && VisibleRowsFrom(top - 1) >= FRowCount - (top - 1)) --top;
  return std::max(top, FFixedRows);
}

// Same walk as LastTopRow, for columns.
int TCustomGrid::LastLeftCol() const {
  int left = FColCount - 1;
  while (left > FFixedCols && VisibleColsFrom(left - 1) >= FColCount - (left - 1)) --left;
  return std::max(left, FFixedCols);
}

void TCustomGrid::ScrollIntoView(int ACol, int ARow) {
  TGridCoord topLeft = FTopLeft;
  // Fixed rows are always in view, so only a scrolling row moves the top row.
  if (ARow >= FFixedRows) {
    // A row above the view becomes the top row; a row below it is reached by stepping the top down
    // until it fits, stopping at the row itself even if it is taller than the view.
    if (ARow < topLeft.Y) topLeft.Y = ARow;
    while (topLeft.Y < ARow && ARow >= topLeft.Y + VisibleRowsFrom(topLeft.Y)) ++topLeft.Y;
  }
  // With row selection the horizontal position is left as it is.
  if (ACol >= FFixedCols && !FOptions.Contains(goRowSelect)) {
    if (ACol < topLeft.X) topLeft.X = ACol;
    while (topLeft.X < ACol && ACol >= topLeft.X + VisibleColsFrom(topLeft.X)) ++topLeft.X;
  }
  SetTopLeft(topLeft.X, topLeft.Y);
}

// No clamping is done here; callers clamp first. The editor is placed and the bars updated before
// the TopLeftChanged hook runs.
void TCustomGrid::SetTopLeft(int ALeft, int ATop) {
  if (ALeft == FTopLeft.X && ATop == FTopLeft.Y) return;
  FTopLeft = {ALeft, ATop};
  PlaceEditor();
  Invalidate();
  UpdateScrollPos();
  TopLeftChanged();
}

// Any scrolling row is accepted, not only rows up to LastTopRow.
void TCustomGrid::SetTopRow(int Value) {
  if (Value < FFixedRows || Value >= FRowCount) return;
  SetTopLeft(FTopLeft.X, Value);
}

void TCustomGrid::SetLeftCol(int Value) {
  if (Value < FFixedCols || Value >= FColCount) return;
  SetTopLeft(Value, FTopLeft.Y);
}

// ---------------------------------------------------------------------------------------
// Scroll bars

void TCustomGrid::SetScrollBars(TScrollStyle Value) {
  // Changing the allowed bars recomputes which bars show and the scroll range.
  if (Value == FScrollBars) return;
  FScrollBars = Value;
  UpdateScrollRange();
}

// A kept bar shows whether or not the cells fit.
void TCustomGrid::SetKeptScrollBars(bool Horz, bool Vert) {
  if (Horz == FKeepHorzBar && Vert == FKeepVertBar) return;
  FKeepHorzBar = Horz;
  FKeepVertBar = Vert;
  UpdateScrollRange();
}

TRect TCustomGrid::ClientRect() const {
  // Both client edges and each shown bar are taken off, and neither side goes below 0.
  const int edge = 2 * ClientEdgeWidth();
  return Rect(0, 0, std::max(0, Width() - edge - (FVertBar ? ScrollBarSize : 0)),
              std::max(0, Height() - edge - (FHorzBar ? ScrollBarSize : 0)));
}

// Whether every row (column) fits into Extent pixels, by the rule VisibleRowsFrom counts by: a
// cell fits when it does without the line after it.
bool TCustomGrid::AllFit(bool Rows, int Extent) const {
  // Counts from position 0 with the fixed rows included. For example, two rows of 24 with a line
  // of 1 fit into 49 pixels: the second row ends at 25 + 24 = 49, and its line is not needed.
  int count = Rows ? FRowCount : FColCount;
  Int64 pos = 0;
  for (int i = 0; i < count; ++i) {
    int size = Rows ? RowHeights(i) : ColWidths(i);
    if (pos + size > Extent) return false;
    pos += size + FGridLineWidth;
  }
  return true;
}

void TCustomGrid::UpdateScrollRange() {
  bool allowHorz = FScrollBars == ssHorizontal || FScrollBars == ssBoth;
  bool allowVert = FScrollBars == ssVertical || FScrollBars == ssBoth;
  // Each bar narrows the room the other direction has, so the answer may take another round.
  bool horz = false, vert = false;
  const int edge = 2 * ClientEdgeWidth();
  // Both tests in a round use the previous round's bars. Round one starts with none; if it finds a
  // horizontal bar needed, the next round retests the rows with that bar's height taken off. The
  // loop ends once a round changes nothing, or after three rounds.
  for (int round = 0; round < 3; ++round) {
    bool h = FKeepHorzBar || (allowHorz && !AllFit(false, Width() - edge - (vert ? ScrollBarSize : 0)));
    bool v = FKeepVertBar || (allowVert && !AllFit(true, Height() - edge - (horz ? ScrollBarSize : 0)));
    if (h == horz && v == vert) break;
    horz = h;
    vert = v;
  }
  // Repaint only when a bar appears or disappears, since that changes the client area.
  if (horz != FHorzBar || vert != FVertBar) {
    FHorzBar = horz;
    FVertBar = vert;
    Invalidate();
  }
  // More room leaves no empty space past the last row or column.
  TGridCoord topLeft{std::min(FTopLeft.X, LastLeftCol()), std::min(FTopLeft.Y, LastTopRow())};
  // Growing room can leave space after the last row or column, so the top-left is pulled back to
  // LastLeftCol and LastTopRow.
  if (!(topLeft == FTopLeft))
    SetTopLeft(topLeft.X, topLeft.Y);
  PlaceEditor();
  UpdateScrollPos();
}

// Positions count from the first scrolling row or column, so position 0 means the top row is
// FFixedRows. Any bar other than SB_VERT is treated as horizontal, and the page is at least 1.
TGridScrollInfo TCustomGrid::ScrollInfo(int Bar) const {
  TGridScrollInfo info;
  if (Bar == SB_VERT) {
    info.Visible = FVertBar;
    info.Position = FTopLeft.Y - FFixedRows;
    info.Max = LastTopRow() - FFixedRows;
    info.Page = std::max(1, VisibleRowCount());
  } else {
    info.Visible = FHorzBar;
    info.Position = FTopLeft.X - FFixedCols;
    info.Max = LastLeftCol() - FFixedCols;
    info.Page = std::max(1, VisibleColCount());
  }
  return info;
}

void TCustomGrid::UpdateScrollPos() {
  // Without a view there are no bars to update.
  if (View() == nullptr) return;
  auto state = [this](int Bar) {
    TGridScrollInfo info = ScrollInfo(Bar);
    return Views::ScrollBarState{info.Visible, info.Max, info.Page, info.Position};
  };
  Views::ApplyScrollBars(this, state(SB_HORZ), state(SB_VERT), ScrollBarSize);
}

void TCustomGrid::UpdateView() {
  TCustomControl::UpdateView();
  UpdateScrollPos();
}

void TCustomGrid::Resize() {
  // The scroll range is recomputed before the inherited Resize runs.
  UpdateScrollRange();
  TCustomControl::Resize();
}

void TCustomGrid::ScrollTo(bool Columns, int Target) {
  int fixed = Columns ? FFixedCols : FFixedRows;
  int last = Columns ? LastLeftCol() : LastTopRow();
  // The upper bound is raised to fixed when LastTopRow or LastLeftCol is lower, so the target
  // never lands on a fixed cell.
  Target = Clamp(Target, fixed, std::max(fixed, last));
  if (Columns)
    SetTopLeft(Target, FTopLeft.Y);
  else
    SetTopLeft(FTopLeft.X, Target);
}

// Thumb position 0 maps to the first scrolling row or column.
int TCustomGrid::ThumbTarget(int Bar, int Pos) const { return (Bar == SB_HORZ ? FFixedCols : FFixedRows) + Pos; }

// A request from a scroll bar; the thumb's position counts from the first scrolling row (column).
void TCustomGrid::ScrollRequest(int Bar, Word Code, int Pos) {
  bool columns = Bar == SB_HORZ;
  int first = columns ? FTopLeft.X : FTopLeft.Y;
  int fixed = columns ? FFixedCols : FFixedRows;
  // The page is at least 1, so page requests always move. For example, top row 5 with 4 rows in
  // view pages down to 9, which ScrollTo then clamps to LastTopRow.
  int page = std::max(1, columns ? VisibleColCount() : VisibleRowCount());
  switch (Code) {
    case SB_LINEUP: ScrollTo(columns, first - 1); break;
    case SB_LINEDOWN: ScrollTo(columns, first + 1); break;
    case SB_PAGEUP: ScrollTo(columns, first - page); break;
    case SB_PAGEDOWN: ScrollTo(columns, first + page); break;
    case SB_THUMBTRACK:
      // Without thumb tracking the grid moves when the thumb is let go.
      if (FOptions.Contains(goThumbTracking)) ScrollTo(columns, ThumbTarget(Bar, Pos));
      break;
    case SB_THUMBPOSITION: ScrollTo(columns, ThumbTarget(Bar, Pos)); break;
    case SB_TOP: ScrollTo(columns, fixed); break;
    case SB_BOTTOM: ScrollTo(columns, columns ? LastLeftCol() : LastTopRow()); break;
    default: break;
  }
  // The bar shows the grid's position again, also when nothing moved.
  UpdateScrollPos();
}

// ---------------------------------------------------------------------------------------
// Geometry

int TCustomGrid::ColumnStart(int ACol) const {
  // Returns -1 for an index outside the grid, a scrolling column scrolled off to the left, or a
  // column starting at or past the client width.
  if (ACol < 0 || ACol >= FColCount || (ACol >= FFixedCols && ACol < FTopLeft.X)) return -1;
  Int64 x = 0;
  // For a fixed column only the fixed columns before it are summed, and the next loop adds nothing
  // because ACol is below FTopLeft.X.
  for (int c = 0; c < std::min(ACol, FFixedCols); ++c) x += ColWidths(c) + FGridLineWidth;
  for (int c = FTopLeft.X; c < ACol; ++c) {
    x += ColWidths(c) + FGridLineWidth;
    // Stops early once the sum passes the client width, so long scrolling runs are not summed to
    // the end.
    if (x >= ClientWidth()) return -1;
  }
  return x < ClientWidth() ? static_cast<int>(x) : -1;
}

int TCustomGrid::RowStart(int ARow) const {
  // Same rules as ColumnStart, for rows.
  if (ARow < 0 || ARow >= FRowCount || (ARow >= FFixedRows && ARow < FTopLeft.Y)) return -1;
  Int64 y = 0;
  for (int r = 0; r < std::min(ARow, FFixedRows); ++r) y += RowHeights(r) + FGridLineWidth;
  for (int r = FTopLeft.Y; r < ARow; ++r) {
    y += RowHeights(r) + FGridLineWidth;
    if (y >= ClientHeight()) return -1;
  }
  return y < ClientHeight() ? static_cast<int>(y) : -1;
}

TRect TCustomGrid::CellRect(int ACol, int ARow) const {
  int x = ColumnStart(ACol);
  int y = RowStart(ARow);
  // A hidden cell gives an empty rectangle, which Paint tests by its width and height. A visible
  // cell keeps its full size even when it reaches past the client edge.
  if (x < 0 || y < 0) return TRect{};
  return Bounds(x, y, ColWidths(ACol), RowHeights(ARow));
}

void TCustomGrid::MouseToCell(int X, int Y, int& ACol, int& ARow) const {
  TGridCoord c = MouseCoord(X, Y);
  ACol = c.X;
  ARow = c.Y;
}

// A cell owns the grid line to its right and below it.
TGridCoord TCustomGrid::MouseCoord(int X, int Y) const {
  auto find = [this](int P, int Fixed, int First, int Count, int Extent, auto Size) {
    if (P < 0 || P >= Extent) return -1;
    Int64 pos = 0;
    for (int i = 0; i < Fixed; ++i) {
      pos += Size(i) + FGridLineWidth;
      if (P < pos) return i;
    }
    // The scrolling search stops once the positions reach the client extent, so a point past the
    // last visible cell finds nothing.
    for (int i = First; i < Count && pos < Extent; ++i) {
      pos += Size(i) + FGridLineWidth;
      if (P < pos) return i;
    }
    return -1;
  };
  int col = find(X, FFixedCols, FTopLeft.X, FColCount, ClientWidth(), [this](int i) { return ColWidths(i); });
  int row = find(Y, FFixedRows, FTopLeft.Y, FRowCount, ClientHeight(), [this](int i) { return RowHeights(i); });
  if (col < 0 || row < 0) return {-1, -1};
  return {col, row};
}

// Every invalidation helper repaints the whole control.
void TCustomGrid::InvalidateCell(int, int) { Invalidate(); }
void TCustomGrid::InvalidateRow(int) { Invalidate(); }
void TCustomGrid::InvalidateCol(int) { Invalidate(); }

// ---------------------------------------------------------------------------------------
// Moving and deleting rows and columns

void TCustomGrid::MoveColumn(int FromIndex, int ToIndex) {
  // Moves with equal or out-of-range indexes do nothing.
  if (FromIndex == ToIndex || FromIndex < 0 || ToIndex < 0 || FromIndex >= FColCount || ToIndex >= FColCount) return;
  if (FEditorMode) HideEdit(true);
  auto first = FColWidths.begin();
  // The rotation shifts the widths in between by one; for example, moving 1 to 3 turns a, b, c, d,
  // e into a, c, d, b, e.
  if (FromIndex < ToIndex)
    std::rotate(first + FromIndex, first + FromIndex + 1, first + ToIndex + 1);
  else
    std::rotate(first + ToIndex, first + FromIndex, first + FromIndex + 1);
  // ColumnMoved runs before the scroll range update, so TStringGrid's cells are rotated the same
  // way as the widths.
  ColumnMoved(FromIndex, ToIndex);
  UpdateScrollRange();  // the moved width changes which columns fill the view
  Invalidate();
}

void TCustomGrid::MoveRow(int FromIndex, int ToIndex) {
  if (FromIndex == ToIndex || FromIndex < 0 || ToIndex < 0 || FromIndex >= FRowCount || ToIndex >= FRowCount) return;
  if (FEditorMode) HideEdit(true);
  auto first = FRowHeights.begin();
  if (FromIndex < ToIndex)
    std::rotate(first + FromIndex, first + FromIndex + 1, first + ToIndex + 1);
  else
    std::rotate(first + ToIndex, first + FromIndex, first + FromIndex + 1);
  RowMoved(FromIndex, ToIndex);
  UpdateScrollRange();  // the moved height changes which rows fill the view
  Invalidate();
}

void TCustomGrid::DeleteColumn(int ACol) {
  // Moving the column to the end lets the smaller count drop it; with a single column the count
  // stays at 1.
  MoveColumn(ACol, FColCount - 1);
  SetColCount(FColCount - 1);
}

void TCustomGrid::DeleteRow(int ARow) {
  // Moving the row to the end lets the smaller count drop it, and RowMoved rotates the stored
  // cells with it.
  MoveRow(ARow, FRowCount - 1);
  SetRowCount(FRowCount - 1);
}

// ---------------------------------------------------------------------------------------
// Hooks with empty defaults

void TCustomGrid::DrawCell(int, int, const TRect&, TGridDrawState) {}
// By default every cell may become current.
bool TCustomGrid::SelectCell(int, int) { return true; }
String TCustomGrid::GetEditText(int, int) { return ""; }
void TCustomGrid::SetEditText(int, int, const String&) {}
String TCustomGrid::GetEditMask(int, int) { return ""; }
int TCustomGrid::GetEditLimit() { return 0; }
void TCustomGrid::SizeChanged(int, int) {}
void TCustomGrid::ColumnMoved(int, int) {}
void TCustomGrid::RowMoved(int, int) {}
void TCustomGrid::TopLeftChanged() {}
// A size change moves the editor along with its cell.
void TCustomGrid::ColWidthsChanged() { PlaceEditor(); }
void TCustomGrid::RowHeightsChanged() { PlaceEditor(); }

// ---------------------------------------------------------------------------------------
// TDrawGrid

void TDrawGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
  if (OnDrawCell) OnDrawCell(this, ACol, ARow, ARect, AState);
}

// A handler sets can to false to veto the move; MoveColRow then leaves the current cell where it
// was.
bool TDrawGrid::SelectCell(int ACol, int ARow) {
  bool can = true;
  if (OnSelectCell) OnSelectCell(this, ACol, ARow, can);
  return can;
}

// With no handler the edit text is empty.
String TDrawGrid::GetEditText(int ACol, int ARow) {
  String value;
  if (OnGetEditText) OnGetEditText(this, ACol, ARow, value);
  return value;
}

void TDrawGrid::SetEditText(int ACol, int ARow, const String& Value) {
  if (OnSetEditText) OnSetEditText(this, ACol, ARow, Value);
}

String TDrawGrid::GetEditMask(int ACol, int ARow) {
  String value;
  if (OnGetEditMask) OnGetEditMask(this, ACol, ARow, value);
  return value;
}

void TDrawGrid::TopLeftChanged() {
  // The base hook runs before the event.
  TCustomGrid::TopLeftChanged();
  if (OnTopLeftChanged) OnTopLeftChanged(this);
}

void TDrawGrid::ColumnMoved(int FromIndex, int ToIndex) {
  if (OnColumnMoved) OnColumnMoved(this, FromIndex, ToIndex);
}

void TDrawGrid::RowMoved(int FromIndex, int ToIndex) {
  if (OnRowMoved) OnRowMoved(this, FromIndex, ToIndex);
}

// ---------------------------------------------------------------------------------------
// Inserting and deleting runs of rows

void TCustomGrid::InsertGridRows(int ARow, int Count, const std::vector<int>* Heights) {
  if (Count <= 0) return;
  // ARow may equal FRowCount, which appends after the last row.
  ARow = Clamp(ARow, 0, FRowCount);
  if (FEditorMode) HideEdit(true);
  std::vector<int> sizes(static_cast<size_t>(Count), FDefaultRowHeight);
  // Missing heights take the default and extra heights are ignored; each given height is clamped.
  if (Heights != nullptr)
    for (size_t i = 0; i < sizes.size() && i < Heights->size(); ++i) sizes[i] = ClampExtent((*Heights)[i]);
  FRowHeights.insert(FRowHeights.begin() + ARow, sizes.begin(), sizes.end());
  FRowCount += Count;
  // The store hook runs before ClampToCounts and the scroll range update.
  GridRowsInserted(ARow, Count);
  ClampToCounts();
  UpdateScrollRange();
  Invalidate();
}

void TCustomGrid::DeleteGridRows(int ARow, int Count) {
  if (ARow < 0 || ARow >= FRowCount) return;
  // Count is cut to the rows that exist from ARow on.
  Count = std::min(Count, FRowCount - ARow);
  if (Count <= 0) return;
  // At least one row stays, as with the row count; the fixed rows give way when needed.
  if (FRowCount - Count < 1) Count = FRowCount - 1;
  if (Count <= 0) return;
  if (FRowCount - Count <= FFixedRows) SetFixedRows(FRowCount - Count - 1);
  if (FEditorMode) HideEdit(true);
  FRowHeights.erase(FRowHeights.begin() + ARow, FRowHeights.begin() + ARow + Count);
  FRowCount -= Count;
  GridRowsDeleted(ARow, Count);
  ClampToCounts();
  UpdateScrollRange();
  Invalidate();
}

void TCustomGrid::SetAllRowHeights(const std::vector<int>& Heights) {
  // Only the overlapping part is written: extra heights are ignored, and rows past a short list
  // keep their heights.
  for (size_t i = 0; i < Heights.size() && i < FRowHeights.size(); ++i) FRowHeights[i] = ClampExtent(Heights[i]);
  UpdateScrollRange();
  RowHeightsChanged();
  Invalidate();
}

// Grids without a cell store need nothing here.
void TCustomGrid::GridRowsInserted(int, int) {}
void TCustomGrid::GridRowsDeleted(int, int) {}

// ---------------------------------------------------------------------------------------
// TStringGrid: the cell store

void TStringGridRow::SetObject(size_t ACol, TObject* Value) {
  // A null object past the end does not grow the row; a null object inside it keeps the row's
  // length.
  if (ACol >= Objects.size()) {
    if (Value == nullptr) return;
    Objects.resize(ACol + 1, nullptr);
  }
  Objects[ACol] = Value;
}

// A row whose texts are all empty and whose objects are all null counts as empty, even when its
// vectors hold entries.
bool TStringGridRow::Empty() const {
  for (const TCellText& text : Texts)
    if (!text.empty()) return false;
  for (TObject* obj : Objects)
      if (obj != nullptr) return false;
  return true;
}

TStringGrid::~TStringGrid() = default;

const TStringGridRow* TStringGrid::FindRow(int ARow) const {
  // The pointer goes into FData and is invalidated when FData resizes.
  if (ARow < 0 || static_cast<size_t>(ARow) >= FData.size()) return nullptr;
  return &FData[static_cast<size_t>(ARow)];
}

String TStringGrid::Cells(int ACol, int ARow) const {
  const TStringGridRow* row = FindRow(ARow);
  // Cells never stored read as empty. Kept cells past the counts still read back.
  if (row == nullptr || ACol < 0 || static_cast<size_t>(ACol) >= row->Texts.size()) return String();
  return row->Texts[static_cast<size_t>(ACol)].Str();
}

bool TStringGrid::StoreText(size_t ACol, size_t ARow, const String& Value) {
  // Storage grows only when needed: an empty text past the stored extent is not stored and returns
  // false. For example, with two stored rows, (3, 5, "x") grows FData to 6 rows and row 5 to 4
  // texts, while (0, 5, "") changes nothing.
  if (ARow >= FData.size()) {
    if (Value.empty()) return false;
    FData.resize(ARow + 1);
  }
  auto& texts = FData[ARow].Texts;
  if (ACol >= texts.size()) {
    if (Value.empty()) return false;
    texts.resize(ACol + 1);
  }
  // Returns true whenever it writes, even when the text was already the same; an empty text inside
  // the extent clears the cell but keeps the sizes.
  texts[ACol] = Value;
  return true;
}

void TStringGrid::SetCells(int ACol, int ARow, const String& Value) {
  if (ACol < 0 || ARow < 0) return;
  // The text is stored even past the counts; only cells inside them are repainted.
  if (!StoreText(static_cast<size_t>(ACol), static_cast<size_t>(ARow), Value)) return;
  if (ACol < ColCount() && ARow < RowCount()) InvalidateCell(ACol, ARow);
}

bool TStringGrid::CellTagged(int ACol, int ARow) const {
  // Cells never stored read as not tagged.
  const TStringGridRow* row = FindRow(ARow);
  return row != nullptr && ACol >= 0 && static_cast<size_t>(ACol) < row->Texts.size() &&
         row->Texts[static_cast<size_t>(ACol)].Tagged();
}

void TStringGrid::SetCellTagged(int ACol, int ARow, bool Tagged) {
  if (ACol < 0 || ARow < 0 || static_cast<size_t>(ARow) >= FData.size()) return;
  auto& texts = FData[static_cast<size_t>(ARow)].Texts;
  // Only stored cells take a tag; this never grows storage.
  if (static_cast<size_t>(ACol) < texts.size()) texts[static_cast<size_t>(ACol)].SetTagged(Tagged);
}

TCellText TStringGrid::StoredCell(int ACol, int ARow) const {
  const TStringGridRow* row = FindRow(ARow);
  // Gives the stored value with its tag, or a default TCellText for cells never stored.
  if (row == nullptr || ACol < 0 || static_cast<size_t>(ACol) >= row->Texts.size()) return TCellText();
  return row->Texts[static_cast<size_t>(ACol)];
}

void TStringGrid::SetStoredCell(int ACol, int ARow, const TCellText& Value) {
  if (ACol < 0 || ARow < 0) return;
  // An empty value past the stored extent is dropped, tag and all, because SetCellTagged finds no
  // stored cell.
  if (!StoreText(static_cast<size_t>(ACol), static_cast<size_t>(ARow), Value.Str())) return;
  SetCellTagged(ACol, ARow, Value.Tagged());
  if (ACol < ColCount() && ARow < RowCount()) InvalidateCell(ACol, ARow);
}

TObject* TStringGrid::Objects(int ACol, int ARow) const {
  const TStringGridRow* row = FindRow(ARow);
  // Negative columns and rows without storage give nullptr; the column bound is left to the row's
  // Object.
  return row != nullptr && ACol >= 0 ? row->Object(static_cast<size_t>(ACol)) : nullptr;
}

void TStringGrid::SetObjects(int ACol, int ARow, TObject* Value) {
  if (ACol < 0 || ARow < 0) return;
  // A null object past the stored rows does not grow storage. Objects are stored without a
  // repaint.
  if (static_cast<size_t>(ARow) >= FData.size()) {
    if (Value == nullptr) return;
    FData.resize(static_cast<size_t>(ARow) + 1);
  }
  FData[static_cast<size_t>(ARow)].SetObject(static_cast<size_t>(ACol), Value);
}

TStrings* TStringGrid::Rows(int ARow) {
  // Each row index gets one adapter, made on first use and kept in FRowStrings, so later calls
  // return the same object. Any index from 0 up is accepted, not only rows within the count.
  if (ARow < 0) throw EInvalidGridOperation("Grid index out of range");
  if (static_cast<size_t>(ARow) >= FRowStrings.size()) FRowStrings.resize(static_cast<size_t>(ARow) + 1);
  auto& slot = FRowStrings[static_cast<size_t>(ARow)];
  if (!slot) slot = std::make_unique<TStringGridStrings>(this, true, ARow);
  return slot.get();
}

TStrings* TStringGrid::Cols(int ACol) {
  // Each column index gets one adapter, made on first use, as for rows.
  if (ACol < 0) throw EInvalidGridOperation("Grid index out of range");
  if (static_cast<size_t>(ACol) >= FColStrings.size()) FColStrings.resize(static_cast<size_t>(ACol) + 1);
  auto& slot = FColStrings[static_cast<size_t>(ACol)];
  if (!slot) slot = std::make_unique<TStringGridStrings>(this, false, ACol);
  return slot.get();
}

std::vector<String> TStringGrid::RowTexts(int ARow) const {
  std::vector<String> texts;
  // One entry per column, empty for unstored cells.
  for (int c = 0; c < ColCount(); ++c) texts.push_back(Cells(c, ARow));
  return texts;
}

void TStringGrid::SetRowTexts(int ARow, const std::vector<String>& Texts) {
  // Missing entries clear their cells and extra entries are ignored.
  for (int c = 0; c < ColCount(); ++c)
    SetCells(c, ARow, static_cast<size_t>(c) < Texts.size() ? Texts[static_cast<size_t>(c)] : String());
}

std::vector<String> TStringGrid::ColTexts(int ACol) const {
  std::vector<String> texts;
  for (int r = 0; r < RowCount(); ++r) texts.push_back(Cells(ACol, r));
  return texts;
}

void TStringGrid::SetColTexts(int ACol, const std::vector<String>& Texts) {
  if (ACol < 0) return;
  const size_t col = static_cast<size_t>(ACol);
  const size_t rows = static_cast<size_t>(RowCount());
  const String none;
  bool written = false;
  // StoreText stands left of the || so it runs for every row. Instead of one repaint per cell, the
  // column is invalidated once if anything was written.
  for (size_t r = 0; r < rows; ++r) written = StoreText(col, r, r < Texts.size() ? Texts[r] : none) || written;
  if (written && ACol < ColCount()) InvalidateCol(ACol);
}

void TStringGrid::ClearAllTexts() {
  // Texts are cleared but row and column sizes stay, and objects are kept.
  for (auto& row : FData)
    for (auto& text : row.Texts) text.clear();
  Invalidate();
}

void TStringGrid::TakeRows(TStringGridRows&& Rows) {
  FData.swap(Rows);
  // Swapping with a new empty store releases the grid's former rows and leaves Rows empty.
  TStringGridRows().swap(Rows);
  if (!FKeepCellsBeyondCounts) DropCellsBeyondCounts();
  Invalidate();
}

void TStringGrid::DropCellsBeyondCounts() {
  // Rows past RowCount go, then texts and objects past ColCount in each remaining row.
  if (FData.size() > static_cast<size_t>(RowCount())) FData.resize(static_cast<size_t>(RowCount()));
  const size_t cols = static_cast<size_t>(ColCount());
  for (auto& row : FData) {
    if (row.Texts.size() > cols) row.Texts.resize(cols);
    if (row.Objects.size() > cols) row.Objects.resize(cols);
  }
}

void TStringGrid::StoredExtent(int& Cols, int& Rows) const {
  // Gives the extent of storage, which can exceed the counts while cells beyond them are kept.
  Rows = static_cast<int>(FData.size());
  Cols = 0;
  for (const auto& row : FData) {
    Cols = std::max(Cols, static_cast<int>(row.Texts.size()));
    Cols = std::max(Cols, static_cast<int>(row.Objects.size()));
  }
}

void TStringGrid::SizeChanged(int OldColCount, int OldRowCount) {
  TDrawGrid::SizeChanged(OldColCount, OldRowCount);
  // The base hook runs first; cells outside the new counts are then dropped unless they are to be
  // kept.
  if (!FKeepCellsBeyondCounts) DropCellsBeyondCounts();
}

namespace {
template <class V>
void RotateOne(V& Items, int FromIndex, int ToIndex) {
  // Short vectors are padded to reach both indexes, so a row with two texts moved from 1 to 4
  // grows to five texts before it rotates.
  size_t last = static_cast<size_t>(std::max(FromIndex, ToIndex));
  if (Items.size() <= last) Items.resize(last + 1);
  auto first = Items.begin();
  if (FromIndex < ToIndex)
    std::rotate(first + FromIndex, first + FromIndex + 1, first + ToIndex + 1);
  else
    std::rotate(first + ToIndex, first + FromIndex, first + FromIndex + 1);
}
}  // namespace

void TStringGrid::ColumnMoved(int FromIndex, int ToIndex) {
  for (auto& row : FData) {
    RotateOne(row.Texts, FromIndex, ToIndex);
    // Texts are always rotated, padding them as needed; objects only in rows that hold any.
    if (!row.Objects.empty()) RotateOne(row.Objects, FromIndex, ToIndex);
  }
  TDrawGrid::ColumnMoved(FromIndex, ToIndex);
}

void TStringGrid::RowMoved(int FromIndex, int ToIndex) {
  // The rows rotate like the heights, padding the store so both indexes exist.
  RotateOne(FData, FromIndex, ToIndex);
  TDrawGrid::RowMoved(FromIndex, ToIndex);
}

// The store follows row insertions and deletions made through InsertGridRows and DeleteGridRows.
void TStringGrid::GridRowsInserted(int ARow, int Count) { StoreInsertRows(ARow, Count); }
void TStringGrid::GridRowsDeleted(int ARow, int Count) { StoreDeleteRows(ARow, Count); }

void TStringGrid::StoreInsertRows(int ARow, int Count) {
  // Inserting at or after the stored end needs nothing, since rows past it read as empty.
  if (ARow < 0 || Count <= 0 || static_cast<size_t>(ARow) >= FData.size()) return;
  FData.insert(FData.begin() + ARow, static_cast<size_t>(Count), TStringGridRow());
}

void TStringGrid::StoreDeleteRows(int ARow, int Count) {
  if (ARow < 0 || Count <= 0 || static_cast<size_t>(ARow) >= FData.size()) return;
  // The range is cut to the stored rows.
  size_t end = std::min(FData.size(), static_cast<size_t>(ARow) + static_cast<size_t>(Count));
  FData.erase(FData.begin() + ARow, FData.begin() + static_cast<std::ptrdiff_t>(end));
}

TStringGridRow TStringGrid::StoreTakeRow(int ARow) {
  if (ARow < 0 || static_cast<size_t>(ARow) >= FData.size()) return {};
  // The slot is reset after the move, so it is left as an empty row.
  TStringGridRow row = std::move(FData[static_cast<size_t>(ARow)]);
  FData[static_cast<size_t>(ARow)] = TStringGridRow();
  return row;
}

void TStringGrid::StorePutRow(int ARow, TStringGridRow&& Row) {
  if (ARow < 0) return;
  if (static_cast<size_t>(ARow) >= FData.size()) {
    // An empty row past the stored end is not stored.
    if (Row.Empty()) return;
    FData.resize(static_cast<size_t>(ARow) + 1);
  }
  FData[static_cast<size_t>(ARow)] = std::move(Row);
}

void TStringGrid::StoreSwapRows(int ARow1, int ARow2) {
  if (ARow1 < 0 || ARow2 < 0 || ARow1 == ARow2) return;
  size_t last = static_cast<size_t>(std::max(ARow1, ARow2));
  // The store grows to reach both rows, so a stored row can swap with an unstored one.
  if (FData.size() <= last) FData.resize(last + 1);
  std::swap(FData[static_cast<size_t>(ARow1)], FData[static_cast<size_t>(ARow2)]);
}

void TStringGrid::StoreInsertCols(int ACol, int Count) {
  if (ACol < 0 || Count <= 0) return;
  for (auto& row : FData) {
    // Each row grows only where ACol lies inside its stored texts or objects; shorter rows have
    // nothing to shift.
    if (static_cast<size_t>(ACol) < row.Texts.size())
      row.Texts.insert(row.Texts.begin() + ACol, static_cast<size_t>(Count), TCellText());
    if (static_cast<size_t>(ACol) < row.Objects.size())
      row.Objects.insert(row.Objects.begin() + ACol, static_cast<size_t>(Count), nullptr);
  }
}

void TStringGrid::StoreDeleteCols(int ACol, int Count) {
  if (ACol < 0 || Count <= 0) return;
  // Each vector loses only the part of the range that it stores.
  auto drop = [ACol, Count](auto& Items) {
    if (static_cast<size_t>(ACol) >= Items.size()) return;
    size_t end = std::min(Items.size(), static_cast<size_t>(ACol) + static_cast<size_t>(Count));
    Items.erase(Items.begin() + ACol, Items.begin() + static_cast<std::ptrdiff_t>(end));
  };
  for (auto& row : FData) {
    drop(row.Texts);
    drop(row.Objects);
  }
}

void TStringGrid::StoreReserveRow(int ARow, int Cols) {
  if (ARow < 0 || Cols <= 0) return;
  if (static_cast<size_t>(ARow) >= FData.size()) FData.resize(static_cast<size_t>(ARow) + 1);
  // This reserves capacity only; the row's size is unchanged, so its cells still read as empty.
  FData[static_cast<size_t>(ARow)].Texts.reserve(static_cast<size_t>(Cols));
}

void TStringGrid::StoreClearRow(int ARow) {
  if (ARow < 0 || static_cast<size_t>(ARow) >= FData.size()) return;
  // The row's texts and objects are emptied, but the row keeps its place in the store.
  FData[static_cast<size_t>(ARow)] = TStringGridRow();
}

void TStringGrid::StoreClearTexts(int Col1, int Row1, int Col2, int Row2) {
  if (Row1 < 0) Row1 = 0;
  if (Col1 < 0) Col1 = 0;
  // Bounds are inclusive. Negative starts are raised to 0, loops stop at the stored extent, and
  // nothing happens when an end lies before its start.
  for (int r = Row1; r <= Row2 && static_cast<size_t>(r) < FData.size(); ++r) {
    auto& texts = FData[static_cast<size_t>(r)].Texts;
    for (int c = Col1; c <= Col2 && static_cast<size_t>(c) < texts.size(); ++c) texts[static_cast<size_t>(c)].clear();
  }
}

// ---------------------------------------------------------------------------------------
// TStringGridStrings

String TStringGridStrings::Get(Integer Index) const {
  // In a row adapter the list index is a column; in a column adapter it is a row.
  return FIsRow ? FGrid->Cells(Index, FIndex) : FGrid->Cells(FIndex, Index);
}

// A column adapter counts RowCount entries.
Integer TStringGridStrings::GetCount() const { return FIsRow ? FGrid->RowListCount() : FGrid->RowCount(); }

void TStringGridStrings::Put(Integer Index, const String& S) {
  // Writes go through SetCells, so cells inside the counts repaint.
  if (FIsRow)
    FGrid->SetCells(Index, FIndex, S);
  else
    FGrid->SetCells(FIndex, Index, S);
}

TObject* TStringGridStrings::GetObject(Integer Index) const {
  return FIsRow ? FGrid->Objects(Index, FIndex) : FGrid->Objects(FIndex, Index);
}

void TStringGridStrings::PutObject(Integer Index, TObject* AObject) {
  if (FIsRow)
    FGrid->SetListObject(Index, FIndex, AObject);
  else
    FGrid->SetListObject(FIndex, Index, AObject);
}

// The list's length is set by the grid, so inserting and deleting entries always throw.
void TStringGridStrings::Insert(Integer, const String&) { throw EInvalidGridOperation("Grid index out of range"); }
void TStringGridStrings::Delete(Integer) { throw EInvalidGridOperation("Grid index out of range"); }

// A null source clears every entry of the line.
void TStringGridStrings::Clear() { FGrid->AssignLine(FIsRow, FIndex, nullptr); }

void TStringGridStrings::Assign(TPersistent* Source) {
  // Only string lists are copied cell by cell; other sources go to TStrings::Assign.
  auto* source = dynamic_cast<TStrings*>(Source);
  if (source == nullptr) {
    TStrings::Assign(Source);
    return;
  }
  FGrid->AssignLine(FIsRow, FIndex, source);
}

void TStringGrid::AssignLine(bool IsRow, int Index, TStrings* Source) {
  const int count = IsRow ? RowListCount() : RowCount();
  // Entries past the source's count are cleared, and extra source entries are ignored.
  for (int i = 0; i < count; ++i) {
    const bool inSource = Source != nullptr && i < Source->Count();
    const int col = IsRow ? i : Index, row = IsRow ? Index : i;
    SetCells(col, row, inSource ? Source->Strings(i) : String());
    SetListObject(col, row, inSource ? Source->Objects(i) : nullptr);
  }
}

String TStringGrid::GetEditText(int ACol, int ARow) {
  // The handler starts from the cell's own text and may replace it.
  String value = TStringGrid::Cells(ACol, ARow);
  if (OnGetEditText) OnGetEditText(this, ACol, ARow, value);
  return value;
}

void TStringGrid::SetEditText(int ACol, int ARow, const String& Value) {
  // The text is stored before the event, so a handler reading the cell sees the new value.
  TStringGrid::SetCells(ACol, ARow, Value);
  TDrawGrid::SetEditText(ACol, ARow, Value);
}
