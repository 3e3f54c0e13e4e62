// Removing and hiding rows and columns by the selection. The selected set is taken once,
// before anything moves, so that rows sliding into the selected rectangle are not taken too.
#include <algorithm>

#include "grid/model/RivErodovOzar.h"

namespace {
bool ListHas(const TIntList* List, int Index) {
  return Index >= 0 && Index < List->Count() && List->Items(Index) != 0;
}
}  // namespace

// The display rows of the data part, from the last one up, that are (Selected) or are not
// selected.
static std::vector<int> RowsBySelection(TRivErodovOzar& Grid, const TIntList* RowSelect, bool Selected) {
  std::vector<int> rows;
  const TGridRect sel = Grid.Selection();
  const bool disjunct = Grid.MouseActions()->DisjunctRowSelect();
  const bool persistent = Grid.MouseActions()->RowSelectPersistent;
  for (int r = Grid.RowCount() - Grid.FixedFooters() - 1; r >= Grid.FixedRows(); --r) {
    const bool on = disjunct ? ListHas(RowSelect, persistent ? Grid.RealRowIndex(r) : r) : r >= sel.Top && r <= sel.Bottom;
    if (on == Selected) rows.push_back(r);
  }
  return rows;
}

void TRivErodovOzar::RemoveSelectedRows() {
  TUpdateBlock block(this);
  for (int r : RowsBySelection(*this, FRowSelect.get(), true)) DeleteRowRun(r, 1);
  if (FMouseActions->DisjunctRowSelect()) {
    FRowSelect->Clear();
    FSelectedRows->Clear();
  }
}

void TRivErodovOzar::RemoveUnSelectedRows() {
  TUpdateBlock block(this);
  for (int r : RowsBySelection(*this, FRowSelect.get(), false)) DeleteRowRun(r, 1);
  if (!FMouseActions->RowSelectPersistent) {
    FRowSelect->Clear();
    FSelectedRows->Clear();
    return;
  }
  // Kept by real row: every shown row but the fixed ones is selected, and a hidden row keeps
  // its own state (its entry would otherwise go to whichever shown row has its display index).
  for (int r = 0; r < RowCount(); ++r) {
    const int real = RealRowIndex(r);
    while (FRowSelect->Count() <= real) FRowSelect->Add(0);
    FRowSelect->PutItem(real, r >= FixedRows() ? 1 : 0);
  }
  RebuildSelectedRows();
}

void TRivErodovOzar::HideSelectedRows() {
  std::vector<int> real;
  for (int r : RowsBySelection(*this, FRowSelect.get(), true))
    real.push_back(ToReal(GridIndex::DisplayRow(r)).Value);
  for (int r : real) HideRow(r);
}

void TRivErodovOzar::HideUnSelectedRows() {
  std::vector<int> real;
  for (int r : RowsBySelection(*this, FRowSelect.get(), false))
    real.push_back(ToReal(GridIndex::DisplayRow(r)).Value);
  for (int r : real) HideRow(r);
}

void TRivErodovOzar::RemoveSelectedCols() {
  if (FMouseActions->DisjunctColSelect()) {
    for (int c = ColCount() - 1; c >= FixedCols(); --c) {
      if (!ListHas(FColSelect.get(), c)) continue;
      RemoveCols(ToReal(GridIndex::DisplayCol(c)).Value, 1);
      FColSelect->Delete(c);
    }
    return;
  }
  // The selected columns are shown ones: a hidden column between two of them is not selected
  // and stays. Runs of adjacent real columns go at once, from the right.
  const TGridRect sel = Selection();
  int c = std::max(sel.Left, sel.Right);
  const int first = std::max(0, std::min(sel.Left, sel.Right));
  while (c >= first) {
    const int right = ToReal(GridIndex::DisplayCol(c)).Value;
    int left = right;
    while (c > first && ToReal(GridIndex::DisplayCol(c - 1)).Value == left - 1) {
      --c;
      --left;
    }
    RemoveCols(left, right - left + 1);
    --c;
  }
}

void TRivErodovOzar::RemoveUnSelectedCols() {
  if (FMouseActions->DisjunctColSelect()) {
    for (int c = ColCount() - 1; c >= FixedCols(); --c) {
      if (ListHas(FColSelect.get(), c)) continue;
      RemoveCols(ToReal(GridIndex::DisplayCol(c)).Value, 1);
      if (c < FColSelect->Count()) FColSelect->Delete(c);
    }
  } else {
    const TGridRect sel = Selection();
    // Every column after the selection's last real one, hidden ones too, as on its left.
    const int right = ToReal(GridIndex::DisplayCol(sel.Right)).Value + 1;
    if (right < AllColCount()) RemoveCols(right, AllColCount() - right);
    if (sel.Left > FixedCols()) {
      const int first = ToReal(GridIndex::DisplayCol(FixedCols())).Value;
      RemoveCols(first, ToReal(GridIndex::DisplayCol(sel.Left)).Value - first);
    }
  }
  FColSelect->Clear();
}
