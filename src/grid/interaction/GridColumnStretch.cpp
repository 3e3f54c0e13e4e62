// Column stretching, the hooks after the counts, a column width or a row height changed
// (stretching again, scaling the other columns or rows after a border drag, the end-of-sizing
// events), the sizing-border test and the screen-to-cell conversion.
#include <algorithm>
#include <cmath>

#include "classlib/Bitmap.h"
#include "classlib/Forms.h"
#include "classlib/WinApi.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/paint/FloatingFooter.h"

void TRivErodovOzar::InteractionCreated() {
  RowColMoveCreated();
  FDragScrollOptions = new TDragScrollOptions();
  // Writing Stretch stretches at once on a grid with a parent; switched off, there is nothing to
  // stretch, and a stretch column the columns no longer reach raises nothing (a settings load
  // switches it off around its widths).
  ColumnSize()->OnStretch = [this](TObject*) {
    if (Parent() != nullptr && ColumnSize()->Stretch()) DoStretchColumn(ColumnSize()->StretchColumn);
  };
}

// The pan and drag-scroll timers are the grid's: they end with the grid.
void TRivErodovOzar::InteractionDestroyed() {
  CancelRowColMove();
  StopDragScroll();
  delete FDragScrollOptions;
  FDragScrollOptions = nullptr;
  if (wheelpan && HandleAllocated()) {
    KillTimer(Handle(), PanTimerID);
    if (GetCapture() == Handle()) ReleaseCapture();
  }
  wheelpan = false;
}

void TRivErodovOzar::DoStretchColumn(int ACol) {
  if (IsStreaming() || IsDestroying() || Application->Terminated()) return;
  if (ACol == -1) ACol = ColCount() - 1;
  // Any index outside the columns is refused, negative ones too: they would widen nothing.
  if (ACol >= ColCount() || ACol < 0) throw ERivGridError("Stretch column index out of range");
  if (ColCount() == 0 || !ColumnSize()->Stretch() || FIsColChanging) return;
  FIsColChanging = true;
  ColchgFlg = false;
  struct Restore {
    TRivErodovOzar* Grid;
    ~Restore() {
      Grid->ColchgFlg = true;
      Grid->FIsColChanging = false;
    }
  } restore{this};
  const int client = ClientWidth();
  if (ColCount() == 1) {
    SetColWidths(ACol, client);
  } else {
    int64_t others = 0;
    for (int c = 0; c < ColCount(); ++c)
      if (c != ACol) others += ColWidths(c);
    if (others < client)
      SetColWidths(ACol, ExtentSum(client - others - 1));
    else if (LeftCol() == FixedCols())
      SetColWidths(ACol, DefaultColWidth());
  }
  // The footer strip lines up under the columns again.
  if (FloatingFooterVisible()) FFooterPanel->SetAlign(alBottom);
}

void TRivErodovOzar::DoUpdateColumnSize(int ACol, int& AWidth) {
  if (OnUpdateColumnSize) OnUpdateColumnSize(this, ACol, AWidth);
}

void TRivErodovOzar::DoUpdateAutoSizedColumn(int ACol, int& AWidth) {
  if (OnUpdateColumnSize) OnUpdateColumnSize(this, ACol, AWidth);
}

// The reference widths are kept by real column, a hidden column's as it will come back, so
// that hiding or showing a column later leaves every column its own width.
void TRivErodovOzar::InitOrigColSizes() {
  FOrigColSizes->Clear();
  for (int c = 0; c < AllColCount(); ++c)
    FOrigColSizes->Add(IsHiddenColumn(c) ? FAllColWidths[static_cast<size_t>(c)] : ColWidths(DisplColFromReal(c)));
  FOldSize = Width();
}

// The columns after the grid's size changed: with SynchWithGrid each keeps its share of the
// width it had when the reference widths were recorded; with Stretch the stretch column fills
// what the others leave. True when the stretch was applied.
bool TRivErodovOzar::SizeColumnsToGrid() {
  const TColumnSize& cs = *ColumnSize();
  if (cs.SynchWithGrid && FOldSize > 0) {
    HideInplaceEdit();
    // Outer widths compare: the factor the border-adjusted client width gives.
    const double factor = static_cast<double>(Width()) / FOldSize;
    const int first = cs.SynchNormalCellsOnly ? FixedCols() : 0;
    const int last = cs.SynchNormalCellsOnly ? ColCount() - VisibleFixedRightCols() - 1 : ColCount() - 1;
    // Each shown column by its real column; a hidden one in the range keeps its share for
    // when it is shown again.
    for (int c = 0; c < AllColCount() && c < FOrigColSizes->Count(); ++c) {
      // (A hidden column maps to the place of the next shown one, past the last for the last.)
      const int shown = DisplColFromReal(c);
      const bool hidden = IsHiddenColumn(c);
      const bool normal = !cs.SynchNormalCellsOnly || c < AllColCount() - FixedRightCols();
      if (shown < first || shown > last + (hidden ? 1 : 0) || !normal) continue;
      const int width = static_cast<int>(std::lround(FOrigColSizes->Items(c) * factor));
      if (hidden)
        FAllColWidths[static_cast<size_t>(c)] = static_cast<uint16_t>(std::clamp(width, 0, 65535));
      else
        SetColWidths(shown, width);
    }
  }
  if (!cs.Stretch() || (ScrollBarAlways() != saNone && ScrollBarAlways() != saVert) || ColCount() == 0 ||
      !StretchColumnShown())
    return false;
  const int column = cs.StretchColumn == -1 ? ColCount() - 1 : cs.StretchColumn;
  int others = 0;
  for (int c = 0; c < ColCount(); ++c)
    if (c != column) others += ColWidths(c);
  if (others >= ClientWidth()) return false;
  DoStretchColumn(cs.StretchColumn);
  return true;
}

// Whether the stretch column is one of the columns: a count or size change after it left them
// (hidden, removed, grouped out, cut off by a smaller count) stretches nothing rather than raise
// out of a change that has been done, and stretches it again once it is back.
bool TRivErodovOzar::StretchColumnShown() const {
  const int column = ColumnSize()->StretchColumn;
  return column >= -1 && column < ColCount();
}

void TRivErodovOzar::SizeChanged(int OldColCount, int OldRowCount) {
  if (Parent() != nullptr && !IsStreaming() && !Application->Terminated() && ColumnSize()->Stretch() &&
      StretchColumnShown())
    DoStretchColumn(ColumnSize()->StretchColumn);
  TBaseGrid::SizeChanged(OldColCount, OldRowCount);
}

void TRivErodovOzar::ColWidthsChanged() {
  if (ColchgFlg && ColumnSize()->Stretch() && !FIsColChanging && StretchColumnShown())
    DoStretchColumn(ColumnSize()->StretchColumn);
  if (IsDesigning()) HideScrollHint();
  TBaseGrid::ColWidthsChanged();
  ColSizeFlg = true;
  if (ColSized && MouseActions()->AllColumnSize && Colclickedsize > 0 && Colclicked >= 0 &&
      Colclicked < ColCount()) {
    const double f = static_cast<double>(ColWidths(Colclicked)) / Colclickedsize;
    ColSized = false;
    // Fixed columns keep their widths, the shown fixed right ones too.
    for (int c = FixedCols(); c < ColCount() - VisibleFixedRightCols(); ++c)
      if (c != Colclicked) SetColWidths(c, static_cast<int>(std::lround(ColWidths(c) * f)));
    ColSized = true;
  }
  if (ColSized) {
    ColSized = false;
    if (OnEndColumnSize) OnEndColumnSize(this, Colclicked);
    if (Colclicked >= 0 && Colclicked < ColCount()) {
      int w = ColWidths(Colclicked);
      const int before = w;
      DoUpdateColumnSize(Colclicked, w);
      if (w != before) SetColWidths(Colclicked, w);
    }
    Colclicked = -1;
    Rowclicked = -1;
  }
  AfterCellSizeChange();
  InvalidateFooter();
  if (ColumnSize()->Stretch() && ScrollProportional()) UpdateVertScrollProportional();
}

// After a width or a height changed: a check box cell has no editor, and the controls standing in
// cells and an open special editor move with their cells.
void TRivErodovOzar::AfterCellSizeChange() {
  if (GetCellType(RealColIndex(Col()), Row()) == ctCheckBox) HideInplaceEdit();
  CellControlsUpdate(false);
  PlaceSpecialEditor();
}

void TRivErodovOzar::RowHeightsChanged() {
  if (IsDesigning()) HideScrollHint();
  TBaseGrid::RowHeightsChanged();
  if (Rowsized && MouseActions()->AllRowSize && Rowclickedsize > 0 && Rowclicked >= 0 &&
      Rowclicked < RowCount()) {
    const double f = static_cast<double>(RowHeights(Rowclicked)) / Rowclickedsize;
    Rowsized = false;
    // Fixed footer rows are fixed: they keep their height.
    for (int r = FixedRows(); r < RowCount() - FFixedFooters; ++r)
      if (r != Rowclicked) SetRowHeights(r, static_cast<int>(std::lround(RowHeights(r) * f)));
    Rowsized = true;
  }
  if (Rowsized) {
    Rowsized = false;
    if (OnEndRowSize) OnEndRowSize(this, Rowclicked);
    Colclicked = -1;
    Rowclicked = -1;
  }
  AfterCellSizeChange();
}

// Within 3 pixels of a cell's left or right edge on the fixed rows and the first row below them
// (column sizing), or of its top or bottom edge on the fixed columns and the first column right
// of them (row sizing).
bool TRivErodovOzar::IsOnSizingBorder(int X, int Y) {
  int c = -1;
  int r = -1;
  MouseToCell(X, Y, c, r);
  if (c < 0 || r < 0) return false;
  const TRect rc = CellRect(c, r);
  bool result = false;
  if (r <= FixedRows() && Options().Contains(goColSizing))
    result = std::abs(X - rc.Left) <= 3 || std::abs(X - rc.Right) <= 3;
  if (c <= FixedCols() && Options().Contains(goRowSizing))
    result = std::abs(Y - rc.Top) <= 3 || std::abs(Y - rc.Bottom) <= 3;
  return result;
}

void TRivErodovOzar::ScreenToCell(TPoint pt, int& ACol, int& ARow) {
  const TPoint p = ScreenToClient(pt);
  MouseToCell(MirroredClientX(p.X), p.Y, ACol, ARow);
}

TCanvas* TRivErodovOzar::FooterCanvas() const {
  if (FFooterPanel != nullptr && FFooterPanel->Canvas() != nullptr) return FFooterPanel->Canvas();
  // Outside its painting the footer has no canvas of its own: text is measured in its font.
  TCanvas* canvas = MeasuringCanvas();
  canvas->Font()->Assign(FFooterPanel != nullptr ? FFooterPanel->Font() : Font());
  return canvas;
}
