// The list of controls embedded in cells follows the structure edits: each entry names the
// real column and real row of its cell, so a row or column that moves takes its control along.
#include <algorithm>
#include <tuple>
#include <vector>

#include "classlib/ScrollBar.h"
#include "grid/model/LineMoves.h"
#include "grid/model/RivErodovOzar.h"

// The in-cell scroll bar names its cell by place: rows or columns that move take that cell from
// under it. It leaves, and the next move over a scroll-bar cell shows it there.
void TRivErodovOzar::ForgetCellScrollBar() {
  if (FScrollBar != nullptr && FScrollBar->Visible()) FScrollBar->SetVisible(false);
  FScrollCol = -1;
  FScrollRow = -1;
}

void TRivErodovOzar::RelocateCellControls(const std::function<TGridCoord(TGridCoord)>& Place) {
  ForgetCellScrollBar();
  bool changed = false;
  for (int i = 0; i < FControlList->Count(); ++i) {
    TControlItem* item = FControlList->ControlAt(i);
    const TGridCoord at = Place(TGridCoord{item->X(), item->Y()});
    if (at.X == item->X() && at.Y == item->Y()) continue;
    FControlList->Put(i, new TControlItem(at.X, at.Y, item->Control()));
    delete item;
    changed = true;
  }
  if (changed) CellControlsUpdate(false);
}

void TRivErodovOzar::ShiftCellControlRows(int FromRealRow, int Delta) {
  RelocateCellControls([&](TGridCoord At) {
    if (At.Y >= FromRealRow) At.Y += Delta;
    return At;
  });
}

void TRivErodovOzar::DropCellControlRows(int FromRealRow, int Count) {
  for (int i = FControlList->Count() - 1; i >= 0; --i) {
    TControlItem* item = FControlList->ControlAt(i);
    if (item->Y() < FromRealRow || item->Y() >= FromRealRow + Count) continue;
    if (item->Control() != nullptr) item->Control()->Hide();
    FControlList->RemoveControl(i);
  }
  FNumCellControls = FControlList->Count();
}

void TRivErodovOzar::RemoveCellControlRows(const std::vector<int>& Gone) {
  if (Gone.empty()) return;
  for (int i = FControlList->Count() - 1; i >= 0; --i) {
    TControlItem* item = FControlList->ControlAt(i);
    if (!std::binary_search(Gone.begin(), Gone.end(), item->Y())) continue;
    if (item->Control() != nullptr) item->Control()->Hide();
    FControlList->RemoveControl(i);
  }
  FNumCellControls = FControlList->Count();
  RelocateCellControls([&](TGridCoord At) {
    At.Y -= static_cast<int>(std::lower_bound(Gone.begin(), Gone.end(), At.Y) - Gone.begin());
    return At;
  });
}

// Columns are given by real index. Rows are moved and swapped by display index while the list
// names real rows: a hidden row, kept apart under its real index, does not move, and the shown
// rows take the real indexes the hidden ones leave free, in display order.
void TRivErodovOzar::RelocateCellControlLines(bool Columns, const std::function<int(int)>& Place) {
  RelocateCellControls([&](TGridCoord At) {
    if (Columns)
      At.X = Place(At.X);
    else if (FGridItems.Count() == 0)
      At.Y = Place(At.Y);
    else if (!IsHiddenRow(At.Y))
      At.Y = RealRowIndex(Place(DisplRowIndex(At.Y)));
    return At;
  });
}

void TRivErodovOzar::MoveCellControls(bool Columns, int FromIndex, int ToIndex) {
  RelocateCellControlLines(Columns, [&](int Index) { return LineMoves::MovedIndex(Index, FromIndex, ToIndex); });
}

void TRivErodovOzar::SwapCellControls(bool Columns, int Index1, int Index2) {
  RelocateCellControlLines(Columns, [&](int Index) {
    return Index == Index1 ? Index2 : Index == Index2 ? Index1 : Index;
  });
}


void TRivErodovOzar::RebuildCellControlList() {
  std::vector<std::tuple<int, int, TControl*>> found;
  for (int c = 0; c < AllColCount(); ++c)
    for (int r = 0; r < RowCount(); ++r)
      if (HasCellProperties(c, r) && GetCellProperties(c, r)->Control() != nullptr)
        found.emplace_back(c, RealRowIndex(r), GetCellProperties(c, r)->Control());
  // A hidden row keeps its cells in the store; its controls stay listed to come back with it.
  for (int i = 0; i < FGridItems.Count(); ++i) {
    TGridItem* item = FGridItems.Items(i);
    const TObjectSlots& slots = item->Cells().Objects;
    for (size_t c = 0; c < slots.size(); ++c) {
      const auto* props = static_cast<const TCellProperties*>(slots[c]);
      if (props != nullptr && props->Control() != nullptr) found.emplace_back(static_cast<int>(c), item->Idx(), props->Control());
    }
  }
  std::stable_sort(found.begin(), found.end(), [](const auto& A, const auto& B) {
    return std::tie(std::get<0>(A), std::get<1>(A)) < std::tie(std::get<0>(B), std::get<1>(B));
  });
  while (FControlList->Count() > 0) FControlList->RemoveControl(FControlList->Count() - 1);
  for (const auto& [col, row, control] : found) FControlList->AddControl(col, row, control);
  FNumCellControls = FControlList->Count();
}
