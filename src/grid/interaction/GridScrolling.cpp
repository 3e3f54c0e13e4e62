// The grid's scroll messages: the thumb-tracking hint ("Row : n" / "Col : n"), scrolling while
// the thumb is dragged, the search footer at the bottom, and the one scroll bar control that
// stands in a cell whose graphic is a scroll bar while the mouse is over that cell.
#include <algorithm>

#include "classlib/ScrollBar.h"
#include "classlib/SysUtils.h"
#include "classlib/WinApi.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/paint/FloatingFooter.h"
#include "grid/paint/GridBackground.h"
#include "grid/paint/HTMLHintWindow.h"
#include "grid/tools/SearchPanel.h"

namespace {

// The in-cell bar's own steps: a line is one, a page ten.
constexpr int kCellScrollPage = 10;

}  // namespace

// The HTML hint window of thumb tracking and of border sizing, at a screen point, sizing itself
// to the text within MaxWidth.
void TRivErodovOzar::ShowScrollHint(const String& Text, TPoint At, int MaxWidth) {
  if (FScrollHintWnd == nullptr) {
    auto* window = New<THTMLHintWindow>(this);
    window->HintFontName = Font()->Name();
    FScrollHintWnd = window;
  }
  FScrollHintWnd->SetColor(HintColor);
  FScrollHintWnd->ActivateHint(Rect(At.X, At.Y, At.X + MaxWidth, At.Y), Text);
  FScrollHintShow = true;
}

void TRivErodovOzar::HideScrollHint() {
  if (FScrollHintWnd != nullptr) FScrollHintWnd->ReleaseHandle();
  FScrollHintShow = false;
}

void TRivErodovOzar::ScrollHintStep(bool Columns, Word Code, int Pos) {
  const bool wanted = ScrollHints == shBoth || ScrollHints == (Columns ? shHorizontal : shVertical);
  if (!wanted) return;
  if (Code == SB_ENDSCROLL) {
    HideScrollHint();
    return;
  }
  if (Code != SB_THUMBTRACK) return;
  const int target = ThumbTarget(Columns ? SB_HORZ : SB_VERT, Pos);
  String text = (Columns ? "Col : " : "Row : ") + IntToStr(target);
  if (OnScrollHint) OnScrollHint(this, target, text);
  TPoint at;
  GetCursorPos(at);
  ShowScrollHint(text, TPoint{at.X + 10, at.Y}, 100);
}

void TRivErodovOzar::InvalidateFooter() {
  if (FFooterPanel != nullptr) FFooterPanel->Invalidate();
}

void TRivErodovOzar::UpdateHiddenLastRow() {
  TBaseGrid::UpdateHiddenLastRow();
  InvalidateFooter();
}

// The cells under the fixed background picture's corners (none without such a picture): a
// scroll moves the cells, not the picture, so those cells are drawn again afterwards.
TRect TRivErodovOzar::FixedBackgroundCells() {
  const TBitmap* bmp = FBackGround->Bitmap();
  if (FBackGround->Display() != bdFixed || bmp->Empty()) return Rect(-1, -1, -1, -1);
  const TRect client = ClientRect();
  auto cellAt = [&](int X, int Y) {
    int c = -1, r = -1;
    MouseToCell(std::clamp(X, 0, std::max(0, client.Right - 1)), std::clamp(Y, 0, std::max(0, client.Bottom - 1)), c, r);
    return TPoint{c, r};
  };
  const TPoint a = cellAt(FBackGround->Left(), FBackGround->Top());
  const TPoint b = cellAt(FBackGround->Left() + bmp->Width() - 1, FBackGround->Top() + bmp->Height() - 1);
  return Rect(a.X, a.Y, b.X, b.Y);
}

void TRivErodovOzar::RepaintFixedBackground(const TRect& Before, Word Code) {
  if (Code == SB_THUMBTRACK || Before.Left < 0) return;
  const TRect after = FixedBackgroundCells();
  if (after == Before) return;
  RepaintRect(Before);
  RepaintRect(after);
}

void TRivErodovOzar::HandleHScroll(TMessage& Message) {
  if (IsDesigning() || Message.LParam != 0) {
    TBaseGrid::WndProc(Message);
    return;
  }
  const Word code = LoWord(Message.WParam);
  const int pos = static_cast<int>(Message.WParam >> 16);
  ScrollHintStep(true, code, pos);
  if (code == SB_THUMBTRACK && ScrollSynch) SetLeftCol(std::min(ThumbTarget(SB_HORZ, pos), ColCount() - 1));
  const TRect background = FixedBackgroundCells();
  if (FixedCols() == 0 && Col() <= ThumbTarget(SB_HORZ, pos)) HideInplaceEdit();
  TBaseGrid::WndProc(Message);
  RepaintFixedBackground(background, code);
  // Merged cells mirrored right to left are drawn from their base cell, which may have left the view.
  if (code == SB_ENDSCROLL && UseRightToLeftAlignment() && FMergeCount > 0) Invalidate();
  if (code == SB_ENDSCROLL && ColCount() == 1) Repaint();
  if (GetCellType(RealColIndex(Col()), Row()) == ctCheckBox) HideInplaceEdit();
  InvalidateFooter();
}

void TRivErodovOzar::HandleVScroll(TMessage& Message) {
  if (IsDesigning()) {
    TBaseGrid::WndProc(Message);
    return;
  }
  const Word code = LoWord(Message.WParam);
  const int pos = static_cast<int>(Message.WParam >> 16);
  if (FScrollBar != nullptr && Message.LParam != 0 && Message.LParam == reinterpret_cast<LPARAM>(FScrollBar->Handle())) {
    CellScrollBarStep(code, pos);
    Message.Result = 1;
    return;
  }
  if (Message.LParam != 0) {
    TBaseGrid::WndProc(Message);
    return;
  }
  ScrollHintStep(false, code, pos);
  if (code == SB_THUMBTRACK && ScrollSynch) {
    const int target = ThumbTarget(SB_VERT, pos);
    if (target >= FixedRows() && target < RowCount()) SetTopRow(target);
  }
  const TRect background = FixedBackgroundCells();
  const bool footer = FSearchPanel != nullptr && FSearchPanel->Visible();
  if ((code == SB_ENDSCROLL || code == SB_LINEDOWN) && footer && TopRow() + VisibleRowCount() >= RowCount() - 1 &&
      LastRowClearOfSearchFooter()) {
    Message.Result = 1;
    return;
  }
  TBaseGrid::WndProc(Message);
  if (footer && code == SB_LINEUP && TopRow() == RowCount() - VisibleRowCount() && TopRow() > FixedRows())
    SetTopRow(TopRow() - 1);
  if (footer && (code == SB_ENDSCROLL || code == SB_LINEDOWN) && TopRow() == RowCount() - VisibleRowCount())
    ScrollClearOfSearchFooter();
  RepaintFixedBackground(background, code);
  if (GetCellType(RealColIndex(Col()), Row()) == ctCheckBox) HideInplaceEdit();
}

// A request from the in-cell bar moves it and the position stored in its cell; the grid
// itself does not scroll.
void TRivErodovOzar::CellScrollBarStep(Word Code, int Pos) {
  int pos = FScrollBar->Position();
  switch (Code) {
    case SB_LINEUP: pos -= 1; break;
    case SB_LINEDOWN: pos += 1; break;
    case SB_PAGEUP: pos -= kCellScrollPage; break;
    case SB_PAGEDOWN: pos += kCellScrollPage; break;
    case SB_THUMBTRACK: pos = Pos; break;
    default: break;
  }
  FScrollBar->SetPosition(pos);
  pos = FScrollBar->Position();
  if (FScrollCol < 0 || FScrollRow < 0) return;
  const int old = GetScrollPosition(FScrollCol, FScrollRow);
  // SetScrollPosition repaints the cell.
  if (pos != old) SetScrollPosition(FScrollCol, FScrollRow, pos);
  if (OnScrollCell)
    OnScrollCell(this, FScrollCol, FScrollRow, FScrollBar->Position(), FScrollBar->Min(), FScrollBar->Max());
}

// Step 3 of the mouse move: over a cell whose scroll bar has more to show than its page, the
// shared bar stands at the cell's right edge; over any other cell it hides. A cell standing in
// for a block's hidden base has the base's bar, as the painter shows it.
void TRivErodovOzar::CellScrollBarOver(int ACol, int ARow) {
  const int rcol = ACol >= 0 ? RealColIndex(ACol) : -1;
  const bool scrollCell = ACol >= 0 && ARow >= 0 && CellGraphicOfType(rcol, ARow, ctScrollbar) != nullptr;
  const TScrollProp prop = scrollCell ? GetScrollProp(rcol, ARow) : TScrollProp{-1, -1};
  if (!scrollCell || prop.PageSize >= prop.Range) {
    if (FScrollBar != nullptr && FScrollBar->Visible()) FScrollBar->SetVisible(false);
    if (!scrollCell) {
      FScrollCol = -1;
      FScrollRow = -1;
    }
    return;
  }
  if (FScrollBar != nullptr && FScrollBar->Visible() && FScrollCol == rcol && FScrollRow == ARow) return;
  if (FScrollBar == nullptr) {
    FScrollBar = New<TScrollBar>(this);
    FScrollBar->SetKind(sbVertical);
    FScrollBar->TabStop = false;
    FScrollBar->SetVisible(false);
    FScrollBar->SetParent(this);
  }
  const TRect r = CellRect(ACol, ARow);
  const int line = GridLineWidth();
  const int height = std::max(0, r.Height() - 2 * line);
  const TRect bar = ShownClientRect(Rect(r.Right - 17 - line, r.Top + line, r.Right - line, r.Top + line + height));
  FScrollBar->SetBounds(bar.Left, bar.Top, bar.Width(), bar.Height());
  FScrollCol = rcol;
  FScrollRow = ARow;
  FScrollBar->SetPageSize(0);
  FScrollBar->SetParams(0, 0, std::max(0, prop.Range));
  FScrollBar->SetPageSize(prop.PageSize);
  FScrollBar->SetPosition(GetScrollPosition(rcol, ARow));
  FScrollBar->SetVisible(true);
}

// ---- Proportional thumbs ----
// With ScrollProportional the bars count pixels instead of rows (columns), so that a thumb is as
// long as the share of the rows' height (the columns' width) in view, however tall each row is.

int TRivErodovOzar::ScrollPixels(bool Columns, int From, int To) const {
  int64_t total = 0;
  for (int i = From; i < To; ++i) total += (Columns ? ColWidths(i) : RowHeights(i)) + GridLineWidth();
  return ExtentSum(total);
}

TGridScrollInfo TRivErodovOzar::ScrollInfo(int Bar) const {
  TGridScrollInfo info = TBaseGrid::ScrollInfo(Bar);
  if (!FScrollProportional || !info.Visible || IsDesigning()) return info;
  const bool columns = Bar == SB_HORZ;
  const int fixed = columns ? FixedCols() : FixedRows();
  const int last = fixed + info.Max;  // the last first scrolling row (column) of the view
  info.Position = ScrollPixels(columns, fixed, columns ? LeftCol() : TopRow());
  info.Max = ScrollPixels(columns, fixed, last);
  info.Page = std::max(1, (columns ? ClientWidth() : ClientHeight()) - ScrollPixels(columns, 0, fixed));
  return info;
}

// A thumb dragged to a pixel goes to the row (column) most of which lies past it.
int TRivErodovOzar::ThumbTarget(int Bar, int Pos) const {
  if (!FScrollProportional || IsDesigning()) return TBaseGrid::ThumbTarget(Bar, Pos);
  const bool columns = Bar == SB_HORZ;
  const int count = columns ? ColCount() : RowCount();
  int i = columns ? FixedCols() : FixedRows();
  for (int64_t at = 0; i < count - 1; ++i) {
    const int size = (columns ? ColWidths(i) : RowHeights(i)) + GridLineWidth();
    if (at + size / 2 > Pos) break;
    at += size;
  }
  return i;
}

// The bars' range, page and position change units with the setting: left as they were, a thumb
// dragged next would be read in the other units.
void TRivErodovOzar::SetScrollProportional(bool Value) {
  if (FScrollProportional == Value) return;
  FScrollProportional = Value;
  if (Value) {
    UpdateVertScrollProportional();
    UpdateHorzScrollProportional();
  } else {
    RefreshScrollBars();
  }
}

void TRivErodovOzar::UpdateVertScrollProportional() {
  if (!FScrollProportional || IsStreaming() || IsDesigning() || FScrollLock) return;
  RefreshScrollBars();
}

void TRivErodovOzar::UpdateHorzScrollProportional() {
  if (!FScrollProportional || IsStreaming() || IsDesigning() || FScrollLock) return;
  RefreshScrollBars();
}
