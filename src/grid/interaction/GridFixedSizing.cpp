// Sizing the fixed columns (rows) by their right (bottom) border anywhere along it, with
// MouseActions.SizeFixedCol (SizeFixedRow): over the border the split cursor shows, a press
// starts the sizing, a line follows the mouse and the release sets the width (height).
#include "classlib/SysUtils.h"
#include "classlib/WinApi.h"
#include "grid/model/RivErodovOzar.h"

int TRivErodovOzar::FixedColBorderAt(int X) const {
  int64_t border = 0;
  for (int c = 0; c < FixedCols(); ++c) {
    border += ColWidths(c) + 1;
    if (std::abs(X - border) <= 2) return c;
  }
  return -1;
}

int TRivErodovOzar::FixedRowBorderAt(int Y) const {
  int64_t border = 0;
  for (int r = 0; r < FixedRows(); ++r) {
    border += RowHeights(r) + 1;
    if (std::abs(Y - border) <= 2) return r;
  }
  return -1;
}

bool TRivErodovOzar::StartFixedSizing(int X, int Y) {
  if (IsDesigning()) return false;
  if (FSizeFixed) {
    FSizingFixedCol = FixedColBorderAt(X);
    if (FSizingFixedCol < 0) return false;
    FSizingFixed = true;
    FSizeFixedX = X;
  } else if (FSizeFixedR) {
    FSizingFixedRow = FixedRowBorderAt(Y);
    if (FSizingFixedRow < 0) return false;
    FSizingFixedR = true;
    FSizeFixedY = Y;
  } else {
    return false;
  }
  HideInplaceEdit();
  SetCapture(Handle());
  // The line's strip repaints where the window shows it: mirrored on a right-to-left grid.
  if (FSizingFixed) InvalidateArea(ShownClientRect(Rect(X - 1, 0, X + 2, Height())));
  else InvalidateArea(Rect(0, Y - 1, Width(), Y + 2));
  HandleSetCursor();
  return true;
}

void TRivErodovOzar::TrackFixedSizing(int X, int Y) {
  // The line moves: its old place and its new one repaint.
  if (FSizingFixed) {
    InvalidateArea(ShownClientRect(Rect(FSizeFixedX - 1, 0, FSizeFixedX + 2, Height())));
    FSizeFixedX = X;
    InvalidateArea(ShownClientRect(Rect(FSizeFixedX - 1, 0, FSizeFixedX + 2, Height())));
    if (OnColumnSizing) OnColumnSizing(this, 0, FSizeFixedX);
    if (HintShowSizing) ShowSizingHint("cw=<b>" + IntToStr(FSizeFixedX) + "</b>", 0, 0);
  } else {
    InvalidateArea(Rect(0, FSizeFixedY - 1, Width(), FSizeFixedY + 2));
    FSizeFixedY = Y;
    InvalidateArea(Rect(0, FSizeFixedY - 1, Width(), FSizeFixedY + 2));
    if (OnRowSizing) OnRowSizing(this, 0, FSizeFixedY);
    if (HintShowSizing) ShowSizingHint("rh=<b>" + IntToStr(FSizeFixedY) + "</b>", 0, 0);
  }
}

void TRivErodovOzar::EndFixedSizing(int X, int Y) {
  if (GetCapture() == Handle()) ReleaseCapture();
  FSizingHint.clear();
  HideScrollHint();
  if (FSizingFixed) {
    FSizingFixed = false;
    const int col = FSizingFixedCol;
    int64_t before = 0;
    for (int c = 0; c < col; ++c) before += ColWidths(c);
    int w = ExtentSum(std::max<int64_t>(0, X - before));
    SetColWidths(col, w);
    if (OnEndColumnSize) OnEndColumnSize(this, col);
    DoUpdateColumnSize(col, w);
    if (w != ColWidths(col)) SetColWidths(col, std::max(0, w));
  } else if (FSizingFixedR) {
    FSizingFixedR = false;
    const int row = FSizingFixedRow;
    int64_t before = 0;
    for (int r = 0; r < row; ++r) before += RowHeights(r);
    SetRowHeights(row, ExtentSum(std::max<int64_t>(0, Y - before)));
    if (OnEndRowSize) OnEndRowSize(this, row);
  }
  FSizingFixedCol = -1;
  FSizingFixedRow = -1;
  Invalidate();
}

// Drawn last in every paint while the sizing runs.
void TRivErodovOzar::PaintFixedSizingLine() {
  if (FSizingFixed) DrawColSizingLine(FSizeFixedX);
  if (FSizingFixedR) DrawRowSizingLine(FSizeFixedY);
}
