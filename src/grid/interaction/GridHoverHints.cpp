// Cell hints on hover: a mouse that rests on a cell (one tick of the grid timer) shows that
// cell's hint; leaving the cell, leaving the grid or pressing a button takes it away.
#include "classlib/WinApi.h"
#include "grid/base/HTMLEngine.h"
#include "grid/base/HTMLTextOperations.h"
#include "grid/model/RivErodovOzar.h"

namespace {

bool IsWideText(const String& S) { return S.rfind("|\\", 0) == 0; }

}  // namespace

// HintInfo.CursorPos is where the window shows the pointer; on a right-to-left grid the cell
// under it is found at its mirror, and the hint is placed where the cell shows.
void TRivErodovOzar::BuildCellHint(String& HintStr, THintInfo& HintInfo) {
  HintInfo.HintColor = HintColor;
  const TPoint cursor{MirroredClientX(HintInfo.CursorPos.X), HintInfo.CursorPos.Y};
  int ACol = -1;
  int ARow = -1;
  HintCellAt(cursor.X, cursor.Y, ACol, ARow);
  if (ACol < 0 || ARow < 0) return;
  FLastHintPos = TPoint{ACol, ARow};
  const int RCol = RealColIndex(ACol);
  const TRect cell = ShownClientRect(CellRect(ACol, ARow));
  // The cell's end, where its comment mark shows: its right edge, or its left one right to left.
  const int cellEnd = UseRightToLeftAlignment() ? cell.Left : cell.Right;
  TPoint at{HintInfo.CursorPos.X, cell.Bottom + 6};
  String comment;
  if (IsComment(RCol, ARow, comment)) {
    HintStr = comment;
    at = TPoint{cellEnd, cell.Top};
  }
  const String text = Cells(RCol, ARow);
  const bool html = EnableHTML && text.find('<') != String::npos;
  // The hint's plain text: a search's highlight is no part of it, neither its tags nor the
  // references it wrote for the text's own angles.
  const String unhighlighted = UntaggedText(RCol, ARow, text);
  const String plain = EnableHTML && unhighlighted.find('<') != String::npos ? StripHTMLTags(unhighlighted)
                                                                             : unhighlighted;
  if (html && AnchorHint) {
    THTMLRenderResult hit;
    if (HitHTMLCell(ACol, ARow, cursor.X, cursor.Y, String(), hit) && !hit.HitHref.empty() && hit.HitHref != "ctrl") {
      String anchor = hit.HitTitle.empty() ? hit.HitHref : hit.HitTitle;
      if (OnAnchorHint) OnAnchorHint(this, ARow, ACol, anchor);
      FLastAnchorHint = anchor;
      HintStr = anchor;
      at = TPoint{HintInfo.CursorPos.X + 8, HintInfo.CursorPos.Y - 16};
    }
  }
  const bool footerRow = FooterRowShown() && ARow == RowCount() - 1;
  const bool dataCell = ARow >= FixedRows() && !footerRow && ACol < ColCount() - VisibleFixedRightCols();
  if (HintShowCells && dataCell && !text.empty()) {
    HintStr = IsWideText(text) || (html && HTMLHint) ? text : plain;
    at = TPoint{cell.Left, cell.Top};
  }
  if (HintShowLargeText && !text.empty()) {
    const TSize need = GetCellTextSize(RCol, ARow, false, false);
    if (need.cx > cell.Width() || need.cy > cell.Height()) {
      HintStr = IsWideText(text) || HTMLHint || !html ? text : plain;
      at = TPoint{cell.Left, cell.Top};
    }
  }
  if (!footerRow) GetCellHint(RCol, ARow, HintStr);
  HintInfo.HintPos = ClientToScreen(at);
}

void TRivErodovOzar::HandleHintShow(TMessage& Message) {
  Message.Result = 0;
  auto* info = reinterpret_cast<THintInfo*>(Message.LParam);
  if (info == nullptr) return;
  // The cell's hint already stands in the grid's own window: no second one.
  if (FCellHintWindow != nullptr && FCellHintWindow->Active()) {
    int ACol = -1;
    int ARow = -1;
    HintCellAt(MirroredClientX(info->CursorPos.X), info->CursorPos.Y, ACol, ARow);
    if (ACol == FLastHintPos.X && ARow == FLastHintPos.Y) {
      Message.Result = 1;
      return;
    }
  }
  BuildCellHint(info->HintStr, *info);
}

void TRivErodovOzar::HoverHintTick() {
  if (!ShowHint || IsDesigning() || !FMouseInside || FMouseDownMove || FGridState != gsNormal) return;
  int ACol = -1;
  int ARow = -1;
  HintCellAt(FMousePos.X, FMousePos.Y, ACol, ARow);
  if (ACol < 0 || ARow < 0 || (ACol == FLastHintPos.X && ARow == FLastHintPos.Y)) return;
  // Asked of the grid's window procedure, as the desktop's hint machinery asks a control.
  THintInfo info;
  // As the window system asks: where the pointer shows (FMousePos is the painter's).
  info.CursorPos = TPoint{MirroredClientX(FMousePos.X), FMousePos.Y};
  Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
  const String& hint = info.HintStr;
  if (hint.empty()) {
    HideCellHint();
    return;
  }
  if (FCellHintWindow == nullptr) {
    auto* window = New<THTMLHintWindow>(this);
    window->HintFontName = Font()->Name();
    FCellHintWindow = window;
  }
  FCellHintWindow->SetColor(info.HintColor);
  // An empty rectangle: the window sizes itself to the text within its widest hint.
  FCellHintWindow->ActivateHint(Rect(info.HintPos.X, info.HintPos.Y, info.HintPos.X, info.HintPos.Y), hint);
}

// The cell a hint belongs to: a merged block is one cell, its hint the block's (its base's,
// display indexes), wherever over the block the mouse rests.
void TRivErodovOzar::HintCellAt(int X, int Y, int& ACol, int& ARow) const {
  MouseToCell(X, Y, ACol, ARow);
  if (ACol < 0 || ARow < 0) return;
  const TPoint base = ShownBaseCell(ACol, ARow);
  ACol = base.X;
  ARow = base.Y;
}

void TRivErodovOzar::CancelHoverHint(int ACol, int ARow) {
  if (ACol >= 0 && ARow >= 0) {
    const TPoint base = ShownBaseCell(ACol, ARow);
    ACol = base.X;
    ARow = base.Y;
  }
  if (FLastHintPos.X < 0 || (ACol == FLastHintPos.X && ARow == FLastHintPos.Y)) return;
  FLastHintPos = TPoint{-1, -1};
  FLastAnchorHint.clear();
  HideCellHint();
}
