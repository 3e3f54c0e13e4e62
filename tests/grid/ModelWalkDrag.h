// Cells dragged out of one grid with the mouse and dropped on another (or the same) grid
// through the system's drag loop, as the model walk drives it.
#pragma once

#include "classlib/DragDropMime.h"
#include "classlib/OleDragDrop.h"
#include "classlib/WinApi.h"
#include "grid/model/RivErodovOzar.h"

namespace modelwalk {

// The middle of a display cell where it shows: a right-to-left grid is drawn mirrored, while
// the cell rectangles keep the left-to-right layout. The cell's own rectangle, not CellRect's
// (which is the whole block's for any cell of a merged block), so that a cell of a block is
// hit itself.
inline TPoint ShownCentre(TRivErodovOzar& Grid, int ACol, int ARow) {
  const TRect r = Grid.CalcCellRect(ACol, ARow);
  const int x = (r.Left + r.Right) / 2;
  return TPoint{Grid.BiDiMode() == bdRightToLeft ? Grid.ClientWidth() - 1 - x : x, (r.Top + r.Bottom) / 2};
}

// The screen point in the middle of a display cell.
inline TPoint CellCentre(TRivErodovOzar& Grid, int ACol, int ARow) {
  return Grid.ClientToScreen(ShownCentre(Grid, ACol, ARow));
}

inline bool CellInView(TRivErodovOzar& Grid, int ACol, int ARow) {
  const TRect r = Grid.CellRect(ACol, ARow);
  return r.Right > r.Left && r.Bottom > r.Top;
}

// Presses on the source's selection at its display cell (ACol, ARow), drags and drops on the
// target's display cell (TCol, TRow) with a move when Move is set, else a copy. Returns the
// effect the source saw.
inline int DragCells(TRivErodovOzar& Source, int ACol, int ARow, TRivErodovOzar& Target, int TCol, int TRow,
                     bool Move) {
  int stopped = -1;
  Source.OnOleDragStop = [&](TObject*, int Effect) { stopped = Effect; };
  SetDoDragDropHook([&](IDataObject* Data, IDropSource* Src, DWORD OkEffects, DWORD& Effect) {
    auto mime = MimeFromDataObject(Data);
    auto dropped = DataObjectFromMime(*mime);
    IDropTarget* t = DropTargetOf(Target.Handle()).get();
    const TPoint pt = CellCentre(Target, TCol, TRow);
    DWORD effect = OkEffects & (Move ? DROPEFFECT_MOVE : DROPEFFECT_COPY);
    const DWORD keys = MK_LBUTTON_DRAG | (Move ? 0 : MK_CONTROL_DRAG);
    t->DragEnter(dropped.get(), keys, pt, effect);
    t->DragOver(keys, pt, effect);
    Src->GiveFeedback(effect);
    Src->QueryContinueDrag(false, 0);
    t->Drop(dropped.get(), keys & ~MK_LBUTTON_DRAG, pt, effect);
    Effect = effect;
    return DRAGDROP_S_DROP;
  });
  const TPoint press = ShownCentre(Source, ACol, ARow);
  const int x = press.X, y = press.Y;
  Source.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(x, y));
  Source.Perform(WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(x + 20, y + 6));
  Source.Perform(WM_LBUTTONUP, 0, MakeLParam(x + 20, y + 6));
  SetDoDragDropHook(nullptr);
  Source.OnOleDragStop = nullptr;
  return stopped;
}

}  // namespace modelwalk
