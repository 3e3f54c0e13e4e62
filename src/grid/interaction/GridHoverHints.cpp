// Cell hints on hover: a mouse that rests on a cell (one tick of the grid timer) shows that
// cell's hint; leaving the cell, leaving the grid or pressing a button takes it away.
#include "classlib/WinApi.h"
#include "grid/model/RivErodovOzar.h"

void TRivErodovOzar::HoverHintTick() {
  if (!ShowHint || IsDesigning() || !FMouseInside || FMouseDownMove || FGridState != gsNormal) return;
  int ACol = -1;
  int ARow = -1;
  MouseToCell(FMousePos.X, FMousePos.Y, ACol, ARow);
  if (ACol < 0 || ARow < 0 || (ACol == FLastHintPos.X && ARow == FLastHintPos.Y)) return;
  FLastHintPos = TPoint{ACol, ARow};
  ShowCellHint(ACol, ARow);
}

void TRivErodovOzar::CancelHoverHint(int ACol, int ARow) {
  if (FLastHintPos.X < 0 || (ACol == FLastHintPos.X && ARow == FLastHintPos.Y)) return;
  FLastHintPos = TPoint{-1, -1};
  HideCellHint();
}
