// After a column or a row has moved (by the grid's MoveColumn/MoveRow or by dragging its
// header): the sort-index entries, the current column and the hidden rows' cells follow a
// column; OnRowMoved reports a row once it has moved with its height; a grid coupled through
// SyncGrid moves the same column (row).
#include <algorithm>

#include "grid/model/RivErodovOzar.h"

namespace {

// Where an index stands after the item at From moved to To, the items between shifting by one.
int IndexAfterMove(int Index, int From, int To) {
  if (Index == From) return To;
  if (From < To && Index > From && Index <= To) return Index - 1;
  if (To < From && Index >= To && Index < From) return Index + 1;
  return Index;
}

// Moves item From of the N items at First to position To, the items between shifting by one.
template <class T>
void RotateOne(T* First, size_t N, int From, int To) {
  if (First == nullptr || From >= static_cast<int>(N) || To >= static_cast<int>(N)) return;
  if (From < To)
    std::rotate(First + From, First + From + 1, First + To + 1);
  else
    std::rotate(First + To, First + From, First + From + 1);
}

}  // namespace

void TRivErodovOzar::HandleColumnMoved(int FromIndex, int ToIndex) {
  if (FromIndex == ToIndex || FromIndex < 0 || ToIndex < 0) return;
  ColMoveFlg = true;
  // A hidden row's cells are kept apart from the grid's rows; they move as the others did,
  // each cell's properties with its text.
  for (int i = 0; i < FGridItems.Count(); ++i) {
    TStringGridRow& cells = FGridItems.Items(i)->Cells();
    RotateOne(cells.Texts.data(), cells.Texts.size(), FromIndex, ToIndex);
    RotateOne(cells.Objects.begin(), cells.Objects.size(), FromIndex, ToIndex);
  }
  for (int i = 0; i < FSortIndexes->Count(); ++i) {
    const int entry = FSortIndexes->Items(i);
    const int column = IndexAfterMove(entry & 0xFFFF, FromIndex, ToIndex);
    FSortIndexes->PutItem(i, (entry & ~0xFFFF) | column);
  }
  const int current = IndexAfterMove(Col(), FromIndex, ToIndex);
  if (current != Col()) {
    // The current cell stays on the data it was on; no cell is left or entered.
    FForceSel = true;
    MoveColRow(current, Row(), true, false);
    FForceSel = false;
  }
  InvalidateFooter();
  if (SyncGrid()->MoveColumn) {
    auto* other = dynamic_cast<TRivErodovOzar*>(SyncGrid()->Grid());
    if (other != nullptr && !other->FSyncedMove && !FSyncedMove) {
      FSyncedMove = true;
      try {
        other->MoveColumn(FromIndex, ToIndex);
      } catch (...) {
        FSyncedMove = false;
        throw;
      }
      FSyncedMove = false;
    }
  }
}

void TRivErodovOzar::RowMoved(int FromIndex, int ToIndex) { HandleRowMoved(FromIndex, ToIndex); }

void TRivErodovOzar::HandleRowMoved(int FromIndex, int ToIndex) {
  if (FloatingFooter()->Visible() && FloatingFooter()->FooterStyle() == fsFixedLastRow &&
      ToIndex == RowCount() - 1) {
    // The footer row keeps its place: the height the platform moved goes back.
    std::vector<int> heights = AllRowHeights();
    RotateOne(heights.data(), heights.size(), ToIndex, FromIndex);
    SetAllRowHeights(heights);
    return;
  }
  // The event reports the move once the cells have moved too.
  TMovedEvent moved = std::move(OnRowMoved);
  OnRowMoved = nullptr;
  try {
    TBaseGrid::RowMoved(FromIndex, ToIndex);
  } catch (...) {
    OnRowMoved = std::move(moved);
    throw;
  }
  OnRowMoved = std::move(moved);
  if (EnhRowColMove) ColMoveFlg = true;
  if (OnRowMoved) OnRowMoved(this, FromIndex, ToIndex);
  if (SyncGrid()->MoveRow) {
    auto* other = dynamic_cast<TRivErodovOzar*>(SyncGrid()->Grid());
    if (other != nullptr && !other->FSyncedMove && !FSyncedMove) {
      FSyncedMove = true;
      try {
        other->MoveRow(FromIndex, ToIndex);
      } catch (...) {
        FSyncedMove = false;
        throw;
      }
      FSyncedMove = false;
    }
  }
}
