// The mouse hooks of the grid: hover rows and hovered fixed cells, the header selection modes
// and their cursors, dragging whole rows or columns, links under the mouse, and sizing a
// column or row by its border in the fixed area (the platform grid has no sizing of its own).
#include <algorithm>

#include "classlib/Cursors.h"
#include "classlib/SysUtils.h"
#include "classlib/WinApi.h"
#include "grid/interaction/GridCursorResources.h"
#include "grid/model/RivErodovOzar.h"

void TRivErodovOzar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) { HandleMouseDown(Button, Shift, X, Y); }
void TRivErodovOzar::MouseMove(TShiftState Shift, int X, int Y) { HandleMouseMove(Shift, X, Y); }
void TRivErodovOzar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) { HandleMouseUp(Button, Shift, X, Y); }

bool TRivErodovOzar::IsHoverFixedCell(int ACol, int ARow) {
  if (ACol < 0 || ARow < 0) return false;
  const bool fixedCol = ACol < FixedCols();
  const bool fixedRow = ARow < FixedRows();
  switch (HoverFixedCells) {
    case hfAll: return fixedCol || fixedRow;
    case hfFixedRows: return fixedRow;
    case hfFixedColumns: return fixedCol;
    default: return false;
  }
}

void TRivErodovOzar::ResetFixedCellHighlight() {
  FNoMouseLeave = false;
  if (HoverFixedCells != hfNone && FHoverFixedX >= 0) {
    const int c = FHoverFixedX;
    const int r = FHoverFixedY;
    FHoverFixedX = -1;
    FHoverFixedY = -1;
    RepaintCell(c, r);
  }
}

void TRivErodovOzar::HandleMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  CancelHoverHint(-1, -1);
  int ACol = -1;
  int ARow = -1;
  MouseToCell(X, Y, ACol, ARow);
  if (Button == mbLeft && MouseActions()->RangeSelectAndEdit && !MouseActions()->EditOnDblClickOnly() && ACol >= 0) {
    if (!Options().Contains(goEditing) && ACol == Col() && ARow == Row() && IsEditable(RealColIndex(ACol), ARow)) {
      SetOptions(Options() + goEditing);
      TBaseGrid::MouseDown(Button, Shift, X, Y);
      ShowInplaceEdit();
      return;
    }
    if (Options().Contains(goEditing) && Shift.Contains(ssShift) && !(ACol == Col() && ARow == Row())) {
      SetOptions(Options() - goEditing);
      TBaseGrid::MouseDown(Button, Shift, X, Y);
      return;
    }
  }
  if (Button == mbLeft && FixedDropDownPress(ACol, ARow, X, Y)) return;
  RepaintPressedHeader(ACol, ARow);
  // The press of a double click on a border autosizes (the double-click handler); it starts
  // no drag.
  if (Button == mbLeft && !Shift.Contains(ssDouble) && StartBorderSizing(X, Y)) {
    if (CanFocus() && !Focused()) SetFocus();
    return;
  }
  // A press on a node's expand mark selects nothing; the press handler opened or closed the
  // node (or, on the header's mark, all of them) already.
  // The mark sits in the real first column: with that column hidden, the first shown one has none.
  const bool onNodeMark = ACol >= 0 && RealColIndex(ACol) == 0 && ARow >= 0 && IsNode(ARow) && IsInNodeGlyph(ARow, X);
  if (Button == mbLeft && !Shift.Contains(ssDouble) && onNodeMark) return;
  FEditStart = true;
  // An editor this press opens reads LButFlg (set by the left press with CaretPositioning) as
  // it takes the focus, to put its caret under the mouse.
  TBaseGrid::MouseDown(Button, Shift, X, Y);
  FEditStart = false;
  if (Shift.Contains(ssShift) && SelectionRectangle) RepaintSelectionArea(Selection());
  if ((Button == mbLeft && FixedCellEditPress(fceLeftClick, X, Y)) ||
      (Button == mbRight && FixedCellEditPress(fceRightClick, X, Y)))
    return;
  FollowInSyncGrid();
}

void TRivErodovOzar::HandleMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (FGridState == gsColSizing || FGridState == gsRowSizing) {
    // A release beyond the grid cancels the sizing: the border goes back.
    if ((FGridState == gsColSizing && X > Width()) || (FGridState == gsRowSizing && Y > Height())) {
      if (FGridState == gsColSizing) SetColWidths(FSizingIndex, Colclickedsize);
      else SetRowHeights(FSizingIndex, Rowclickedsize);
      FGridState = gsNormal;
      FSizingIndex = -1;
      FSizingHint.clear();
      HideScrollHint();
      return;
    }
    TrackBorderSizing(X, Y);
    EndBorderSizing();
    return;
  }
  if (Button == mbLeft && MouseActions()->DisjunctCellSelect() && !DisjunctCellRelease(Shift, X, Y)) return;
  const TGridRect before = Selection();
  TBaseGrid::MouseUp(Button, Shift, X, Y);
  int ACol = -1;
  int ARow = -1;
  MouseToCell(X, Y, ACol, ARow);
  RepaintPressedHeader(ACol, ARow);
  const TGridRect after = Selection();
  if (!(after == before)) DoSelectionChanged(after.Left, after.Top, after.Right, after.Bottom);
  if (Button == mbLeft) FilterDropDownRelease(X, Y);
}

bool TRivErodovOzar::StartBorderSizing(int X, int Y) {
  if (!IsOnSizingBorder(X, Y)) return false;
  int c = -1;
  int r = -1;
  MouseToCell(X, Y, c, r);
  const TRect rc = CellRect(c, r);
  if (r <= FixedRows() && Options().Contains(goColSizing) && !(c <= FixedCols() && Options().Contains(goRowSizing))) {
    // The border near the press belongs to the column left of it.
    const int col = std::abs(X - rc.Left) <= 3 && std::abs(X - rc.Right) > 3 ? c - 1 : c;
    if (col < 0) return false;
    bool allow = true;
    if (OnColumnSize) OnColumnSize(this, col, allow);
    if (!allow) return false;
    FSizingIndex = col;
    FSizingEdge = CellRect(col, r).Left;
    Colclicked = col;
    Colclickedsize = ColWidths(col);
    Clickposdx = X - CellRect(col, r).Right;
    FGridState = gsColSizing;
  } else {
    const int row = std::abs(Y - rc.Top) <= 3 && std::abs(Y - rc.Bottom) > 3 ? r - 1 : r;
    if (row < 0) return false;
    bool allow = true;
    if (OnRowSize) OnRowSize(this, row, allow);
    if (!allow) return false;
    FSizingIndex = row;
    FSizingEdge = CellRect(c, row).Top;
    Rowclicked = row;
    Rowclickedsize = RowHeights(row);
    Clickposdy = Y - CellRect(c, row).Bottom;
    FGridState = gsRowSizing;
  }
  HideInplaceEdit();
  SetCapture(Handle());
  ShowGridCursor(FGridState == gsColSizing ? crHSplit : crVSplit);
  return true;
}

void TRivErodovOzar::TrackBorderSizing(int X, int Y) {
  if (FSizingIndex < 0) return;
  if (FGridState == gsColSizing) {
    const int w = std::max(0, X - FSizingEdge - Clickposdx);
    if (w != ColWidths(FSizingIndex)) SetColWidths(FSizingIndex, w);
    if (OnColumnSizing) OnColumnSizing(this, FSizingIndex, w);
    if (HintShowSizing) ShowSizingHint("cw=<b>" + IntToStr(w) + "</b>", FSizingIndex, 0);
  } else {
    const int h = std::max(0, Y - FSizingEdge - Clickposdy);
    if (h != RowHeights(FSizingIndex)) SetRowHeights(FSizingIndex, h);
    if (OnRowSizing) OnRowSizing(this, FSizingIndex, h);
    if (HintShowSizing) ShowSizingHint("rh=<b>" + IntToStr(h) + "</b>", 0, FSizingIndex);
  }
}

// The drag is over: the scaling of the other columns (rows) and the end events run in the
// width (height) hook.
void TRivErodovOzar::EndBorderSizing() {
  const bool columns = FGridState == gsColSizing;
  FGridState = gsNormal;
  ReleaseCapture();
  FSizingIndex = -1;
  FSizingHint.clear();
  HideScrollHint();
  if (columns) {
    ColSized = true;
    ColWidthsChanged();
  } else {
    Rowsized = true;
    RowHeightsChanged();
  }
  ColSizeFlg = true;
}

void TRivErodovOzar::HandleMouseMove(TShiftState Shift, int X, int Y) {
  if (FGridState == gsColSizing || FGridState == gsRowSizing) {
    TrackBorderSizing(X, Y);
    return;
  }
  if (FSizingFixed || FSizingFixedR) {
    TrackFixedSizing(X, Y);
    return;
  }
  if (RowColMoving()) {
    RowColMoveStep(X, Y);
    // The view may have scrolled under the arrows and the move button: shown at once, before
    // they move on. Other moves leave their repaints to the event loop, which paints before it
    // delivers the next mouse move.
    if (EnhRowColMove) Update();
    return;
  }
  if (OleDragMove(X, Y)) return;
  if (FMouseDownMove && MouseActions()->RangeSelectAndEdit && Options().Contains(goEditing) && !EditorMode())
    SetOptions(Options() - goEditing);
  const TGridRect before = Selection();
  if (SelectionRectangle && FGridState == gsSelecting && !(before == FSizeSelection)) FSizeSelection = before;
  int ACol = -1;
  int ARow = -1;
  MouseToCell(X, Y, ACol, ARow);
  const bool onCell = ACol >= 0 && ARow >= 0;
  if (onCell && !IsDesigning()) CellScrollBarOver(ACol, ARow);
  CancelHoverHint(ACol, ARow);
  if (onCell && HoverRow() && ARow != FHoverRowIdx) {
    const int old = FHoverRowIdx;
    FHoverRowIdx = ARow;
    if (old >= 0 && old < RowCount()) InvalidateRow(old);
    InvalidateRow(ARow);
  }
  TrackHotFixedCell(ACol, ARow);
  if (HoverFixedCells != hfNone && !FNoMouseLeave) {
    const bool hover = IsHoverFixedCell(ACol, ARow);
    const int hx = hover ? ACol : -1;
    const int hy = hover ? ARow : -1;
    if (hx != FHoverFixedX || hy != FHoverFixedY) {
      if (FHoverFixedX >= 0) RepaintCell(FHoverFixedX, FHoverFixedY);
      FHoverFixedX = hx;
      FHoverFixedY = hy;
      if (hx >= 0) RepaintCell(hx, hy);
    }
  }
  // Dragging over the row (column) headers selects whole rows (columns).
  if (FMouseSelectStart >= 0 && FMouseDownMove && FMouseSelectMode == msRow && ARow >= FixedRows() &&
      ARow <= RowCount() - FixedFooters()) {
    SetSelection(TGridRect{FixedCols(), std::min(FMouseSelectStart, ARow), ColCount() - 1, std::max(FMouseSelectStart, ARow)});
    RepaintChangedHeaderSelection();
    if (Y > Height() - 4 && TopRow() + VisibleRowCount() < RowCount()) SetTopRow(TopRow() + 1);
    if (FixedRows() > 0 && Y < RowHeights(0) && TopRow() > FixedRows()) SetTopRow(TopRow() - 1);
  }
  if (FMouseSelectStart >= 0 && FMouseDownMove && FMouseSelectMode == msColumn && ACol >= FixedCols()) {
    SetSelection(TGridRect{std::min(FMouseSelectStart, ACol), FixedRows(), std::max(FMouseSelectStart, ACol), RowCount() - 1});
    RepaintChangedHeaderSelection();
  }
  // The header selection mode under the mouse, kept while a button is held; likewise whether
  // the mouse is over a fixed column's (row's) border.
  if (!FMouseDownMove) {
    FSizeFixed = onCell && !IsDesigning() && MouseActions()->SizeFixedCol && FixedColBorderAt(X) >= 0;
    FSizeFixedR = onCell && !IsDesigning() && MouseActions()->SizeFixedRow && FixedRowBorderAt(Y) >= 0;
    const bool border = IsOnSizingBorder(X, Y);
    FMouseSelectMode = msNormal;
    if (onCell && ACol < FixedCols() && ARow < FixedRows() && MouseActions()->AllSelect)
      FMouseSelectMode = msAll;
    else if (onCell && ARow < FixedRows() && ACol >= FixedCols() && MouseActions()->ColSelect && !border)
      FMouseSelectMode = msColumn;
    else if (onCell && ACol < FixedCols() && ARow >= FixedRows() && ARow <= RowCount() - (FooterRowShown() ? 2 : 1) &&
             MouseActions()->RowSelect && !border &&
             !(RealColIndex(ACol) == 0 && IsNode(ARow) && IsInNodeGlyph(ARow, X)))
      FMouseSelectMode = msRow;
    if (OverSelectionResizer(X, Y)) FMouseSelectMode = msResize;
  }
  // Links under the mouse.
  String anchor;
  if (onCell) anchor = AnchorAt(ACol, ARow, X, Y);
  // Another anchor under the mouse takes away the hint of the one before; its own may show.
  if (!anchor.empty() && !FLastAnchorHint.empty() && anchor != FAnchor) {
    FLastAnchorHint.clear();
    FLastHintPos = TPoint{-1, -1};
    HideCellHint();
  }
  if (!anchor.empty() && anchor != FAnchor) {
    if (OnAnchorEnter) OnAnchorEnter(this, ARow, ACol, anchor);
    FAnchor = anchor;
  } else if (anchor.empty() && !FAnchor.empty()) {
    if (OnAnchorExit) OnAnchorExit(this, ARow, ACol, "");
    FAnchor.clear();
  }
  // The rectangle around a range being dragged follows it.
  if (SelectionRectangle && FGridState == gsSelecting && !(before == FMoveSelection)) {
    RepaintSelectionArea(FMoveSelection);
    RepaintSelectionArea(before);
    FMoveSelection = before;
  }
  // The resizer's drag stops at the last data row: footer rows are fixed rows the current cell
  // never enters, and the repeat would write the dragged texts over the footer's.
  const int lastData = RowCount() - FixedFooters() - 1;
  if (FMouseResize && FGridState == gsSelecting && FixedFooters() > 0 && lastData >= FixedRows() && onCell &&
      ARow > lastData) {
    FGridState = gsNormal;
    TBaseGrid::MouseMove(Shift, X, Y);
    FGridState = gsSelecting;
    const int c = std::max(ACol, FixedCols());
    if (c != Col() || lastData != Row()) MoveColRow(c, lastData, false, true);
  } else {
    TBaseGrid::MouseMove(Shift, X, Y);
  }
  if (Navigation()->KeepHorizScroll && FMouseDownMove && FOldKeepLeftCol >= 0 && LeftCol() != FOldKeepLeftCol) {
    struct TLockEnds {
      TRivErodovOzar* Grid;
      ~TLockEnds() { Grid->ResetUpdate(); }
    };
    StartUpdate();
    const TLockEnds ends{this};
    SetLeftCol(FOldKeepLeftCol);
  }
  HandleSetCursor();
  const TGridRect after = Selection();
  if (!(after == before)) DoSelectionChanged(after.Left, after.Top, after.Right, after.Bottom);
}

// The sizing hint stands at the top-left corner of the sized column's title (the sized row's
// first cell), at most 200 pixels wide.
void TRivErodovOzar::ShowSizingHint(const String& Text, int ACol, int ARow) {
  FSizingHint = Text;
  const TRect cell = ShownClientRect(CellRect(ACol, ARow));
  ShowScrollHint(Text, ClientToScreen(TPoint{cell.Left, cell.Top}), 200);
}

void TRivErodovOzar::HandleMouseLeave(TMessage&) {
  CancelHoverHint(-1, -1);
  ForgetHotFixedCell();
  if (!FMouseDownMove) FMouseSelectMode = msNormal;
  FSizeFixed = false;
  FSizeFixedR = false;
  if (!FNoMouseLeave && FHoverFixedX >= 0) {
    const int c = FHoverFixedX;
    const int r = FHoverFixedY;
    FHoverFixedX = -1;
    FHoverFixedY = -1;
    RepaintCell(c, r);
  }
  if (FHoverRowIdx >= 0) {
    const int old = FHoverRowIdx;
    FHoverRowIdx = -1;
    if (old < RowCount()) InvalidateRow(old);
  }
  if (!wheelpan) HandleSetCursor();
}

// The grid's cursor for where the mouse is: a header selection, the cell selector, a link, a
// sizing border, or the default.
void TRivErodovOzar::HandleSetCursor() {
  if (wheelpan) return;
  int cursor = FOldCursor;
  const bool sizing = FGridState == gsColSizing || FGridState == gsRowSizing;
  if (FMouseSelectMode != msNormal && !sizing) {
    if (FMouseSelectMode == msColumn) cursor = crColSelectCursor;
    else if (FMouseSelectMode == msRow) cursor = crRowSelectCursor;
    else if (FMouseSelectMode == msAll || FMouseSelectMode == msResize) cursor = crSelectAllCursor;
  } else if (CellSelectorMode) {
    cursor = crCellSelectorCursor;
  } else if (!FAnchor.empty()) {
    cursor = crLinkCursor;
  }
  if (sizing) {
    cursor = FGridState == gsColSizing ? crHSplit : crVSplit;
  } else if (FMouseInside && IsOnSizingBorder(FMousePos.X, FMousePos.Y)) {
    int c = -1;
    int r = -1;
    MouseToCell(FMousePos.X, FMousePos.Y, c, r);
    cursor = r <= FixedRows() && Options().Contains(goColSizing) && !(c <= FixedCols() && Options().Contains(goRowSizing))
                 ? crHSplit : crVSplit;
  }
  if (FSizeFixed || FSizingFixed) cursor = crHSplit;
  else if (FSizeFixedR || FSizingFixedR) cursor = crVSplit;
  ShowGridCursor(cursor);
}

// A hovered header of the last fixed row shows its pressed look (and loses it) with the button.
void TRivErodovOzar::RepaintPressedHeader(int ACol, int ARow) {
  if (ARow == FixedRows() - 1 && IsHoverFixedCell(ACol, ARow) && ControlLook()->FixedGradientDownTo() != clNone)
    RepaintCell(ACol, ARow);
}

void TRivErodovOzar::RepaintSelectionArea(const TGridRect& Area) {
  if (Area.Left < 0 || Area.Top < 0) return;
  RepaintRect(TRect{Area.Left, Area.Top, Area.Right, Area.Bottom});
}

// Whole rows (columns) dragged over the headers: the rectangle around them is drawn again in
// the visible part of the old and the new selection.
void TRivErodovOzar::RepaintChangedHeaderSelection() {
  if (!SelectionRectangle) return;
  const TGridRect now = Selection();
  if (now == FSizeSelection) return;
  const TGridRect old = FSizeSelection;
  FSizeSelection = now;
  const int top = std::max(TopRow(), std::min(old.Top, now.Top));
  const int bottom = std::min(TopRow() + VisibleRowCount(), std::max(old.Bottom, now.Bottom));
  const int left = std::max(LeftCol(), std::min(old.Left, now.Left));
  const int right = std::min(LeftCol() + VisibleColCount(), std::max(old.Right, now.Right));
  if (old.Left < 0 || top > bottom || left > right) {
    RepaintSelectionArea(now);
    return;
  }
  RepaintSelectionArea(TGridRect{left, top, right, bottom});
}

void TRivErodovOzar::ShowGridCursor(int CursorId) {
  if (CursorId > 0) RegisterGridCursorResources();
  FShownCursor = CursorId;
  ShowControlCursor(this, CursorId);
}
