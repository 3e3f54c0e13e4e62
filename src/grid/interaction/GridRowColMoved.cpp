// After a column or a row has moved (by the grid's MoveColumn/MoveRow or by dragging its
// header): the sort-index entries, the current column and the hidden rows' cells follow a
// column; OnRowMoved reports a row once it has moved with its height; a grid coupled through
// SyncGrid moves the same column (row).
#include <algorithm>
#include <vector>

#include "grid/base/BaseGridUndoRedo.h"
#include "grid/model/LineMoves.h"
#include "grid/model/RivErodovOzar.h"

using LineMoves::MovedIndex;
using LineMoves::RotateOne;

namespace {

// The entries at Slots (ascending) rotate by one place, the first to the last when the row
// moved down (Down), the last to the first when it moved up; a list that ends before the first
// slot is left alone, one that ends inside them is padded with 0 first.
void RotateSlots(TIntList& List, const std::vector<int>& Slots, bool Down) {
  if (Slots.empty() || Slots.front() >= List.Count()) return;
  while (List.Count() <= Slots.back()) List.Add(0);
  std::vector<int> entries;
  for (int x : Slots) entries.push_back(List.Items(x));
  if (Down)
    std::rotate(entries.begin(), entries.begin() + 1, entries.end());
  else
    std::rotate(entries.begin(), entries.end() - 1, entries.end());
  for (size_t k = 0; k < Slots.size(); ++k) List.PutItem(Slots[k], entries[k]);
}

}  // namespace

void TRivErodovOzar::HandleColumnMoved(int FromIndex, int ToIndex) {
  if (FromIndex == ToIndex || FromIndex < 0 || ToIndex < 0) return;
  ColMoveFlg = true;
  // A hidden row's cells are kept apart from the grid's rows; they move as the others did,
  // each cell's properties with its text.
  // They are kept by real column.
  const int realFrom = RealColIndex(FromIndex), realTo = RealColIndex(ToIndex);
  MoveHiddenRowCells(realFrom, realTo, false);
  // Sort indexes name real columns, as a header click enters them.
  for (int i = 0; i < FSortIndexes->Count(); ++i) {
    const int entry = FSortIndexes->Items(i);
    const int column = MovedIndex(entry & 0xFFFF, realFrom, realTo);
    FSortIndexes->PutItem(i, (entry & ~0xFFFF) | column);
  }
  const int current = MovedIndex(Col(), FromIndex, ToIndex);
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
  // The platform has moved the height, whoever asked it to: the grid's MoveRow, or a move of
  // the platform's own. A footer row keeps its place, a header row its place among the header
  // rows, and a merged block stays whole: such a move puts the height back and moves nothing.
  std::vector<int> platform, newRealOf;
  if ((FromIndex != ToIndex && (IsFooterRow(FromIndex) || IsFooterRow(ToIndex) || CrossesHeaderRows(FromIndex, ToIndex))) ||
      !RowMoveKeepsBlocks(FromIndex, ToIndex, platform, newRealOf)) {
    std::vector<int> heights = AllRowHeights();
    RotateOne(heights.data(), heights.size(), ToIndex, FromIndex);
    SetAllRowHeights(heights);
    return;
  }
  const bool moves =
      FromIndex != ToIndex && FromIndex >= 0 && ToIndex >= 0 && FromIndex < RowCount() && ToIndex < RowCount();
  if (FUndoRedo != nullptr && moves) {
    // Hidden rows between stay where they are: the shown rows move among the real rows the
    // shown positions stand for.
    if (FGridItems.Count() == 0)
      FUndoRedo->RowMoved(FromIndex, ToIndex);
    else
      FUndoRedo->RowsRenumbered(newRealOf);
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
  // The sort cross-reference follows the row, as it follows the sort's swaps, so that unsorting
  // still finds every row's place before the sort.
  // It is kept by real row: the entries of the shown rows between the two places rotate.
  std::vector<int> slots;
  for (int d = std::min(FromIndex, ToIndex); d <= std::max(FromIndex, ToIndex); ++d)
    slots.push_back(ToReal(GridIndex::DisplayRow(d)).Value);
  if (std::min(FromIndex, ToIndex) >= 0 && slots.back() < FSortRowXRef->Count()) {
    std::vector<int> entries;
    for (int x : slots) entries.push_back(FSortRowXRef->Items(x));
    if (FromIndex < ToIndex)
      std::rotate(entries.begin(), entries.begin() + 1, entries.end());
    else
      std::rotate(entries.begin(), entries.end() - 1, entries.end());
    for (size_t k = 0; k < slots.size(); ++k) FSortRowXRef->PutItem(slots[k], entries[k]);
  }
  // The modified and disabled flags (kept by real row) go with their row: the entries of the
  // shown rows between the two places rotate; rows past a list are unmarked and enabled (0).
  if (std::min(FromIndex, ToIndex) >= 0) {
    for (TIntList* flags : {FModifiedRows.get(), FEnabledRows.get()}) RotateSlots(*flags, slots, FromIndex < ToIndex);
    // A picked row stays picked. Picks kept by real row move as the flags do: a hidden row
    // between the two places keeps its place and its pick.
    if (MouseActions()->DisjunctRowSelect()) {
      std::vector<int> shown;
      for (int d = std::min(FromIndex, ToIndex); d <= std::max(FromIndex, ToIndex); ++d) shown.push_back(d);
      RotateSlots(*FRowSelect, MouseActions()->RowSelectPersistent ? slots : shown, FromIndex < ToIndex);
    }
  }
  if (moves) MoveCellControls(false, FromIndex, ToIndex);
  if (!platform.empty()) FollowWholeRowMove(platform, newRealOf);
  // A node row moved near the end keeps its span inside the rows.
  if (moves) KeepNodesInStep();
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
