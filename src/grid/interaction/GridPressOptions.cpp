// Press steps that depend on the grid's look and mouse options: fixed cells used as buttons
// (drawn sunken while pressed), the always-visible spin buttons, the list-view look's hot
// fixed cell, presses on partly visible rows and columns, and DirectEdit, which opens the
// editor with the press itself.
#include <optional>

#include "classlib/WinApi.h"
#include "grid/model/RivErodovOzar.h"

namespace {

void EdgeLine(TCanvas* C, int X1, int Y1, int X2, int Y2) {
  C->MoveTo(X1, Y1);
  C->LineTo(X2, Y2);
}

}  // namespace

void TRivErodovOzar::SetCtl3D(bool Value) {
  if (FCtl3D == Value) return;
  FCtl3D = Value;
  Invalidate();
}

bool TRivErodovOzar::FixedCellsAreButtons() const {
  return FixedAsButtons && FCtl3D && Options().Contains(goFixedVertLine) && Options().Contains(goFixedHorzLine);
}

void TRivErodovOzar::PushFixedCell(int ACol, int ARow) {
  FPushedFixedCell = CellRect(ACol, ARow);
  FPushedCellButton = TPoint{ACol, ARow};
  FFixedCellPushed = true;
  InvalidateRect(FPushedFixedCell, false);
}

void TRivErodovOzar::RaisePushedFixedCell() {
  if (!FFixedCellPushed) return;
  FFixedCellPushed = false;
  InvalidateRect(FPushedFixedCell, false);
}

// A raised inner edge (light top and left, shadow bottom and right); sunken while pressed.
void TRivErodovOzar::DrawFixedButtonEdge(TCanvas* ACanvas, const TRect& ARect) {
  if (!FixedCellsAreButtons()) return;
  const bool pushed = FFixedCellPushed && ARect.Left == FPushedFixedCell.Left && ARect.Top == FPushedFixedCell.Top;
  const TColor light = 0xFFFFFF;
  const TColor shadow = 0x808080;
  TPen* pen = ACanvas->Pen();
  pen->SetWidth(1);
  pen->SetStyle(psSolid);
  pen->SetColor(pushed ? shadow : light);
  EdgeLine(ACanvas, ARect.Left, ARect.Bottom - 1, ARect.Left, ARect.Top);
  EdgeLine(ACanvas, ARect.Left, ARect.Top, ARect.Right, ARect.Top);
  pen->SetColor(pushed ? light : shadow);
  EdgeLine(ACanvas, ARect.Right - 1, ARect.Top, ARect.Right - 1, ARect.Bottom - 1);
  EdgeLine(ACanvas, ARect.Right - 1, ARect.Bottom - 1, ARect.Left - 1, ARect.Bottom - 1);
}

void TRivErodovOzar::MarkSpinPress(int ACol, int ARow, int X, int Y) {
  if (IsDesigning() || !ControlLook()->SpinButtonsAlwaysVisible() || !HasSpinEdit(RealColIndex(ACol), ARow)) return;
  const TRect r = CellRect(ACol, ARow);
  if (X < r.Right - 18) return;
  if (Y <= (r.Top + r.Bottom) / 2)
    FSpinUpClick = true;
  else
    FSpinDnClick = true;
}

void TRivErodovOzar::TrackHotFixedCell(int ACol, int ARow) {
  if (FLook != glListView) return;
  const bool fixed = ACol >= 0 && ARow >= 0 && (ACol < FixedCols() || ARow < FixedRows());
  const TPoint hot = fixed ? TPoint{ACol, ARow} : TPoint{-1, -1};
  if (hot.X == FHotFixedCell.X && hot.Y == FHotFixedCell.Y) return;
  if (FHotFixedCell.X >= 0) RepaintCell(FHotFixedCell.X, FHotFixedCell.Y);
  FHotFixedCell = hot;
  if (hot.X >= 0) RepaintCell(hot.X, hot.Y);
}

// The mouse left: the cell is drawn as not hot again, and a later return repaints it.
void TRivErodovOzar::ForgetHotFixedCell() {
  if (FHotFixedCell.X < 0) return;
  const TPoint old = FHotFixedCell;
  FHotFixedCell = TPoint{-1, -1};
  if (old.X < ColCount() && old.Y < RowCount()) RepaintCell(old.X, old.Y);
}

bool TRivErodovOzar::IsPartialCell(int ACol, int ARow) const {
  return ARow == TopRow() + VisibleRowCount() || ACol == LeftCol() + VisibleColCount() ||
         (ACol == LeftCol() && LeftCol() > FixedCols());
}

void TRivErodovOzar::PlatformCellPress(TMessage& Message, int ACol, int ARow) {
  const bool partial = IsPartialCell(ACol, ARow);
  const bool keepLeft = Options().Contains(goRowSelect) && Navigation()->KeepHorizScroll;
  const int left = LeftCol();
  // Kept here: scrolling records its own FOldTopRow.
  const int top = TopRow();
  {
    // The press runs the caller's handlers, which may raise: the lock and the setting end
    // with it all the same.
    std::optional<TUpdateBlock> block;
    if (keepLeft) block.emplace(this);
    if (!FSelHidden) {
      struct TAlwaysEditBack {
        TNavigation* Nav;
        bool Was;
        ~TAlwaysEditBack() { Nav->AlwaysEdit = Was; }
      } back{Navigation(), Navigation()->AlwaysEdit};
      Navigation()->AlwaysEdit = false;
      TBaseGrid::WndProc(Message);
    }
    if (keepLeft) SetLeftCol(left);
  }
  if (FGridState == gsSelecting && partial && MouseActions()->NoAutoRangeScroll) FGridState = gsNormal;
  if (TopRow() != top && MouseActions()->NoScrollOnPartialRow) {
    SetTopRow(top);
    // Sent as the window system would: a right-to-left grid mirrors it again.
    Perform(WM_LBUTTONUP, 0, MakeLParam(MirroredClientX(SmallIntLo(Message.LParam)), SmallIntHi(Message.LParam)));
  }
}

bool TRivErodovOzar::DirectEditApplies(int ACol, int ARow, bool Editable) {
  if (ACol < FixedCols() || ARow < FixedRows()) return false;
  const bool combo = ControlLook()->DropDownAlwaysVisible() && HasComboBox(RealColIndex(ACol), ARow);
  if (!(Editable || (MouseActions()->EditOnDblClickOnly() && combo))) return false;
  return MouseActions()->DirectEdit || combo;
}

void TRivErodovOzar::DirectEditPress(int ACol, int ARow, int X, bool Editable) {
  const TRect r = CellRect(ACol, ARow);
  if (X <= r.Left + 3 || X >= r.Right - 3 || !DirectEditApplies(ACol, ARow, Editable)) return;
  if (HasControlGraphic(RealColIndex(ACol), ARow)) return;
  const bool combo = ControlLook()->DropDownAlwaysVisible() && HasComboBox(RealColIndex(ACol), ARow);
  if (MouseActions()->EditOnDblClickOnly() && combo && !Options().Contains(goEditing)) {
    SetOptions(Options() + goEditing);
    if (CanFocus()) SetFocus();
  }
  bool allow = true;
  DoCellChanging(ACol, ARow, allow);
  if (!allow) return;
  const TPoint base = ShownBaseCell(ACol, ARow);
  if (base.X != Col() || base.Y != Row()) FocusCell(base.X, base.Y);
  StoreOldCell(base.X, base.Y);
  ShowEditor();
}
