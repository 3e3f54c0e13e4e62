// Whether a row the painter draws belongs to the disjunct row selection.
#pragma once

#include "grid/model/RivErodovOzar.h"

// ARow is a display row; the selection keeps real rows while RowSelectPersistent. False for a
// row outside the grid.
inline bool IsShownRowSelected(TRivErodovOzar& Grid, int ARow) {
  if (ARow < 0 || ARow >= Grid.RowCount()) return false;
  return Grid.IsRowSelected(Grid.MouseActions()->RowSelectPersistent ? Grid.RealRowIndex(ARow) : ARow);
}
