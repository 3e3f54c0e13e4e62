// Mouse positions on a right-to-left grid: the canvas is mirrored to the client width, so a
// pixel at physical X is the painter's pixel ClientWidth - 1 - X (and back: it is its own inverse).
#include "classlib/Messages.h"
#include "grid/model/RivErodovOzar.h"

int TRivErodovOzar::MirroredClientX(int X) const {
  return UseRightToLeftAlignment() ? ClientWidth() - 1 - X : X;
}

void TRivErodovOzar::MirrorMouseMessage(TMessage& Message) const {
  if (!UseRightToLeftAlignment()) return;
  if (Message.Msg < WM_MOUSEMOVE || Message.Msg > WM_MBUTTONDBLCLK) return;
  Message.LParam = MakeLParam(MirroredClientX(SmallIntLo(Message.LParam)), SmallIntHi(Message.LParam));
}

// A window over a cell of a right-to-left grid: the cell [Left, Right) shows at
// [W - Right, W - Left) with its grid line at the left, so the window starts one pixel further
// right and keeps the cell's width.
TRect TRivErodovOzar::MirroredEditorRect(const TRect& R) const {
  if (!UseRightToLeftAlignment()) return R;
  const int w = ClientWidth();
  return TRect{w - R.Right + 1, R.Top, w - R.Left + 1, R.Bottom};
}


TRect TRivErodovOzar::ShownClientRect(const TRect& R) const {
  if (!UseRightToLeftAlignment()) return R;
  const int w = ClientWidth();
  return TRect{w - R.Right, R.Top, w - R.Left, R.Bottom};
}
