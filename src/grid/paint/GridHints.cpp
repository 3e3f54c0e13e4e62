// The grid's hints: the application-wide choice of the HTML hint window, and the hint window
// the grid shows over a cell.
#include "classlib/Forms.h"
#include "grid/model/RivErodovOzar.h"

void TRivErodovOzar::SetUseHTMLHints(bool Value) {
  FUseHTMLHints = Value;
  // True installs a factory that builds THTMLHintWindow for hint windows; false passes null.
  if (Value) SetHintWindowClass([](TComponent* AOwner) { return New<THTMLHintWindow>(AOwner); });
  else SetHintWindowClass(nullptr);
}

void TRivErodovOzar::ShowCellHint(int ACol, int ARow) {
  // A cell outside the grid hides any cell hint that is showing.
  if (ACol < 0 || ARow < 0 || ACol >= ColCount() || ARow >= RowCount()) {
    HideCellHint();
    return;
  }
  // The hint and comment are looked up by real column, while the cell's place on screen uses the
  // shown column.
  const int RCol = RealColIndex(ACol);
  String hint;
  GetCellHint(RCol, ARow, hint);
  if (hint.empty()) IsComment(RCol, ARow, hint);
  if (hint.empty()) {
    HideCellHint();
    return;
  }
  // The window is created once and reused, taking the grid's font name.
  if (FCellHintWindow == nullptr) {
    auto* window = New<THTMLHintWindow>(this);
    window->HintFontName = Font()->Name();
    FCellHintWindow = window;
  }
  const TRect cell = ShownClientRect(CellRect(ACol, ARow));
  const TPoint at = ClientToScreen(Point(cell.Left, cell.Bottom));
  // The hint is measured with a maximum width of 1008. The window is padded 16 pixels wide and 4
  // high, below the cell.
  TRect size = FCellHintWindow->CalcHintRect(1008, hint, nullptr);
  FCellHintWindow->ActivateHint(Rect(at.X, at.Y, at.X + size.Width() + 16, at.Y + size.Height() + 4), hint);
}

void TRivErodovOzar::HideCellHint() {
  // Only the window's handle is released; the object stays for the next hint.
  if (FCellHintWindow != nullptr) FCellHintWindow->ReleaseHandle();
}
