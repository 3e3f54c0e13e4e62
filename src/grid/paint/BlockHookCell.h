// The cell the painter asks the look and text hooks about.
#pragma once

#include "grid/model/RivErodovOzar.h"

// ACol is a real column, ARow a display row. A merged block is one cell and is asked about by
// its base, also where another of its cells is drawn in place of a base whose column is hidden:
// a hook that answers for the base's column or cell (a password column, a colour) must give the
// block the same answer whether that column is shown or not. A base whose row is hidden has no
// display row; the cell drawn in its place is asked then.
inline TPoint BlockHookCell(const TRivErodovOzar& Grid, int ACol, int ARow) {
  return Grid.IsMergedCell(ACol, ARow) ? Grid.BaseCell(ACol, ARow) : TPoint{ACol, ARow};
}
