// Moving a column (row) by dragging its header, as the platform's grid does with goColMoving
// (goRowMoving), and the grid's own look of it (EnhRowColMove): a button with the header's
// text, or a picture of the column's cells, follows the mouse; arrows outside the grid show
// where the column will land; the view scrolls when the mouse leaves it; the release moves it.
// Everything shown for a move goes when it ends, also when it is cancelled (Escape,
// WM_CANCELMODE).
#include <algorithm>

#include "classlib/FloatingWindows.h"
#include "classlib/Forms.h"
#include "classlib/PopupForms.h"
#include "classlib/WinApi.h"
#include "grid/model/RivErodovOzar.h"

namespace {
constexpr UINT kMoveTimerInterval = 60;
}  // namespace

void TRivErodovOzar::RowColMoveCreated() {
  auto arrow = [this](TArrowDirection Dir) {
    auto* a = New<TArrowWindow>(this);
    a->Init(this, Dir);
    return a;
  };
  ArwU = arrow(arrUp);
  ArwD = arrow(arrDown);
  ArwL = arrow(arrLeft);
  ArwR = arrow(arrRight);
  MoveButton = New<TPopupButton>(this);
}

TColor TRivErodovOzar::ArrowColor() const { return ArwU->Color(); }

void TRivErodovOzar::SetArrowColor(TColor Value) {
  for (TArrowWindow* a : {ArwU, ArwD, ArwL, ArwR}) a->SetColor(Value);
}

void TRivErodovOzar::ShowArrow(TArrowWindow* Arrow, int X, int Y) {
  // A right-to-left grid shows its cells mirrored: the arrow stands at the mirrored place, and
  // the side arrows trade pictures so that they still point at the cell.
  if (UseRightToLeftAlignment()) {
    if (Arrow == ArwL)
      Arrow = ArwR;
    else if (Arrow == ArwR)
      Arrow = ArwL;
    X = ClientWidth() - X - Arrow->Width();
  }
  const TPoint p = ClientToScreen(TPoint{X, Y});
  Arrow->SetBounds(p.X, p.Y, Arrow->Width(), Arrow->Height());
  ShowFloating(Arrow, true);
}

void TRivErodovOzar::HideMoveArrows() {
  for (TArrowWindow* a : {ArwU, ArwD, ArwL, ArwR})
    if (a->Visible()) ShowFloating(a, false);
}

bool TRivErodovOzar::StartRowColMove(int ACol, int ARow, int X, int Y) {
  const bool column = Options().Contains(goColMoving) && ARow < FixedRows() && ACol >= FixedCols();
  // A footer row holds totals, not a record: it is not dragged.
  const bool row = !column && Options().Contains(goRowMoving) && ACol < FixedCols() && ARow >= FixedRows() && !IsFooterRow(ARow);
  if (!column && !row) return false;
  // The sizing border of a header belongs to the sizing.
  if (IsOnSizingBorder(X, Y)) return false;
  const TRect r = CellRect(ACol, ARow);
  Movecell = column ? ACol : ARow;
  // Where the pointer lies in the header as it shows: from its left edge, mirrored right to left.
  MoveOfsX = UseRightToLeftAlignment() ? r.Right - 1 - X : X - r.Left;
  MoveOfsY = Y - r.Top;
  FMoveColInd = -1;
  FMoveRowInd = -1;
  FMovePress = TPoint{X, Y};
  FMoveShown = false;
  HideInplaceEdit();
  FGridState = column ? gsColMoving : gsRowMoving;
  SetCapture(Handle());
  SetTimer(Handle(), MoveTimerID, kMoveTimerInterval);
  return true;
}

void TRivErodovOzar::PlaceMoveWindow(TPoint P) {
  TControl* w = MoveForm != nullptr ? static_cast<TControl*>(MoveForm) : MoveButton;
  w->SetBounds(P.X - MoveOfsX, P.Y - MoveOfsY, w->Width(), w->Height());
}

void TRivErodovOzar::RowColMoveStep(int X, int Y) {
  if (IsDesigning()) return;
  const bool column = FGridState == gsColMoving;
  bool allow = true;
  if (column) {
    if (OnColumnMove) OnColumnMove(this, Movecell, allow);
  } else if (OnRowMove) {
    OnRowMove(this, Movecell, allow);
  }
  if (!allow) {
    CancelRowColMove();
    return;
  }
  if (!EnhRowColMove || RowCount() <= 1 || (X == FMovePress.X && Y == FMovePress.Y)) return;
  int ACol = -1;
  int ARow = -1;
  MouseToCell(X, Y, ACol, ARow);
  bool A = true;
  DoStartBlockFocus();
  if (!FMoveShown) {
    // The picture (or button) is made once per move, the first time the mouse moves.
    const int lastRow = std::min(RowCount() - 1, TopRow() + VisibleRowCount());
    const int lastCol = std::min(ColCount() - 1, LeftCol() + VisibleColCount());
    if (DragDropSettings()->ShowCells)
      MakeMoveForm(column ? TGridRect{Movecell, 0, Movecell, lastRow} : TGridRect{0, Movecell, lastCol, Movecell});
    if (column) {
      MoveButton->SetCaption(Cells(RealColIndex(Movecell), 0));
      MoveButton->SetBounds(0, 0, ColWidths(Movecell), RowHeights(ARow >= 0 ? ARow : 0));
    } else {
      MoveButton->SetCaption(Cells(RealColIndex(0), Movecell));
      MoveButton->SetBounds(0, 0, ColWidths(ACol >= 0 ? ACol : 0), RowHeights(Movecell));
    }
    SetMoveButtonLook();
    FMoveShown = true;
  }
  PlaceMoveWindow(ClientToScreen(TPoint{MirroredClientX(X), Y}));
  if (column) {
    FMoveColInd = ACol;
    const bool data = FMoveColInd >= FixedCols() && FMoveColInd < ColCount() && ColWidths(FMoveColInd) > 0 &&
                      FMoveColInd >= LeftCol() && FMoveColInd <= LeftCol() + VisibleColCount();
    if (data) {
      const TRect r = CellRect(FMoveColInd, 0);
      const int border = FMoveColInd > Movecell ? r.Right : r.Left;
      ShowArrow(ArwU, border - 5, r.Bottom);
      ShowArrow(ArwD, border - 5, r.Top - 8);
    } else {
      HideMoveArrows();
    }
    if (OnColumnMoving) OnColumnMoving(this, ACol, A);
  } else if (!IsFooterRow(ARow)) {
    FMoveRowInd = ARow;
    const bool data = FMoveRowInd >= FixedRows() && FMoveRowInd < RowCount() && RowHeights(FMoveRowInd) > 0 &&
                      FMoveRowInd >= TopRow() && FMoveRowInd <= TopRow() + VisibleRowCount();
    if (data) {
      const TRect r = CellRect(0, FMoveRowInd);
      const int border = FMoveRowInd > Movecell ? r.Bottom : r.Top;
      ShowArrow(ArwL, r.Left - 10, border - 5);
      ShowArrow(ArwR, r.Right, border - 5);
    } else {
      HideMoveArrows();
    }
    if (OnRowMoving) OnRowMoving(this, ARow, A);
  } else {
    // Over a footer row: no place to land, so no arrow offers one.
    HideMoveArrows();
  }
  // Out of the view the view scrolls a column (row) toward the mouse.
  const int fixedWidth = FixedCols() > 0 ? CellRect(FixedCols() - 1, 0).Right : 0;
  const int fixedHeight = FixedRows() > 0 ? CellRect(0, FixedRows() - 1).Bottom : 0;
  if (X < fixedWidth && LeftCol() > FixedCols()) SetLeftCol(LeftCol() - 1);
  else if (X > Width() && LeftCol() + VisibleColCount() < ColCount()) SetLeftCol(LeftCol() + 1);
  if (Y < fixedHeight && TopRow() > FixedRows()) SetTopRow(TopRow() - 1);
  else if (Y > Height() && TopRow() + VisibleRowCount() < RowCount()) SetTopRow(TopRow() + 1);
  if (MoveForm != nullptr) {
    ShowFloating(MoveForm, true);
  } else {
    MoveButton->SetEnabled(true);
    ShowFloating(MoveButton, true);
  }
  Screen->SetCursor(A ? crDrag : crNoDrop);
}

void TRivErodovOzar::MakeMoveForm(const TGridRect& ARect) {
  MoveForm = SelectionToForm(ARect);
  // A drag goes on in the grid under the picture.
  if (auto* popup = dynamic_cast<TPopupForm*>(MoveForm)) popup->TransparentForMouse = true;
}

// The look's gradient on the move button: the VAV and XP looks without a mirror, Vista with
// one, the others none.
void TRivErodovOzar::SetMoveButtonLook() {
  const bool gradient = FLook == glVAV || FLook == glXP || FLook == glVista;
  MoveButton->SetGradFrom(gradient ? FVAVGradFrom : clNone);
  MoveButton->SetGradTo(gradient ? FVAVGradTo : clNone);
  MoveButton->SetGradMirrorFrom(FLook == glVista ? FVAVGradMirrorFrom : clNone);
  MoveButton->SetGradMirrorTo(FLook == glVista ? FVAVGradMirrorTo : clNone);
}

void TRivErodovOzar::CancelRowColMove() {
  const bool moving = RowColMoving();
  HideMoveArrows();
  if (FMoveShown) {
    MoveButton->SetEnabled(false);
    ShowFloating(MoveButton, false);
    delete MoveForm;
    MoveForm = nullptr;
    DoEndBlockFocus();
    Screen->SetCursor(crDefault);
    FMoveShown = false;
  }
  if (moving) {
    if (HandleAllocated()) KillTimer(Handle(), MoveTimerID);
    if (GetCapture() == Handle()) ReleaseCapture();
    FGridState = gsNormal;
  }
  Movecell = -1;
  FMoveColInd = -1;
  FMoveRowInd = -1;
}

void TRivErodovOzar::EndRowColMove(int ACol, int ARow) {
  const bool column = FGridState == gsColMoving;
  const bool noDrop = Screen->Cursor() == crNoDrop;
  const bool shown = FMoveShown;
  const int from = Movecell;
  CancelRowColMove();
  if (noDrop) {
    if (column) RepaintRow(0);
    else RepaintCol(0);
    return;
  }
  // A plain platform move (EnhRowColMove off) lands too; a click without a move does not.
  if (!shown && EnhRowColMove) return;
  if (column && ACol >= FixedCols() && ACol < ColCount() && ACol != from) {
    MoveColumn(from, ACol);
    ColMoveFlg = true;
  } else if (!column && ARow >= FixedRows() && ARow < RowCount() && !IsFooterRow(ARow) && ARow != from) {
    MoveRow(from, ARow);
    ColMoveFlg = true;
  }
}

bool TRivErodovOzar::HandleMoveMessage(TMessage& Message) {
  if (!RowColMoving()) return false;
  switch (Message.Msg) {
    case WM_CANCELMODE:
      CancelRowColMove();
      return false;
    case WM_KEYDOWN:
      if (Message.WParam != VK_ESCAPE) return false;
      CancelRowColMove();
      Message.Result = 0;
      return true;
    case WM_TIMER: {
      if (Message.WParam != MoveTimerID) return false;
      // A mouse held outside the view goes on scrolling it.
      TPoint p;
      if (GetCursorPos(p)) {
        p = ScreenToClient(p);
        p.X = MirroredClientX(p.X);
        if (p.X < 0 || p.Y < 0 || p.X > Width() || p.Y > Height()) RowColMoveStep(p.X, p.Y);
      }
      return true;
    }
    default:
      return false;
  }
}
