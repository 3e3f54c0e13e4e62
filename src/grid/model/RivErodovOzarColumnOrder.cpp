// The recorded column order: entry i is the column that stood at display position i when the
// order was recorded, so moved columns can be found and put back.
#include <algorithm>
#include <vector>

#include "grid/base/BaseGridUndoRedo.h"
#include "grid/model/LineMoves.h"
#include "grid/model/RivErodovOzar.h"

using LineMoves::MovedIndex;
using LineMoves::RotateOne;

namespace {
constexpr int kHideableColumns = 512;
}

void TRivErodovOzar::SetColumnOrder() {
  FColumnOrder->Clear();
  // Every real column, hidden ones too: the order is kept by real column.
  for (int i = 0; i < AllColCount(); ++i) FColumnOrder->Add(i);
}

// A column put in at real position P is recorded at P: the reset leaves it where it was put.
// The recorded places from P on move up to make room, so the order stays one place for each
// column.
void TRivErodovOzar::OrderColsInserted(int ColIndex, int CCount) {
  // The grouping's own taking out and putting back of the grouped column changes nothing here.
  if (FIsGrouping || CCount <= 0 || FColumnOrder->Count() == 0 || ColIndex < 0) return;
  const int at = std::min(ColIndex, FColumnOrder->Count());
  for (int i = 0; i < FColumnOrder->Count(); ++i)
    if (FColumnOrder->Items(i) >= at) FColumnOrder->PutItem(i, FColumnOrder->Items(i) + CCount);
  for (int k = 0; k < CCount; ++k) FColumnOrder->Insert(at + k, at + k);
}

// A column taken out leaves the order; the recorded places above its own move down, so the
// others keep their order among themselves.
void TRivErodovOzar::OrderColsRemoved(int ColIndex, int CCount) {
  if (FIsGrouping || CCount <= 0 || FColumnOrder->Count() == 0 || ColIndex < 0) return;
  const int count = FColumnOrder->Count();
  const int end = std::min(ColIndex + CCount, count);
  if (ColIndex >= end) return;
  std::vector<int> gone;
  for (int i = ColIndex; i < end; ++i) gone.push_back(FColumnOrder->Items(i));
  std::sort(gone.begin(), gone.end());
  std::vector<int> kept;
  for (int i = 0; i < count; ++i) {
    if (i >= ColIndex && i < end) continue;
    const int recorded = FColumnOrder->Items(i);
    kept.push_back(recorded - static_cast<int>(std::lower_bound(gone.begin(), gone.end(), recorded) - gone.begin()));
  }
  FColumnOrder->Clear();
  for (int recorded : kept) FColumnOrder->Add(recorded);
}

void TRivErodovOzar::ResetColumnOrder() {
  UnHideColumnsAll();
  if (FColumnOrder->Count() == 0) {
    SetColumnOrder();
    return;
  }
  // Each pass moves every column that stands right of its recorded place back to it; a pass
  // that moves nothing ends it (a move the grid refuses changes no entry). Pass k settles
  // position k - 1 for good, so a list that is no permutation cannot keep it going either.
  const auto leftPasses = [this] {
    bool moved = true;
    for (int pass = 0; moved && pass <= FColumnOrder->Count(); ++pass) {
      moved = false;
      for (int i = 0; i < FColumnOrder->Count(); ++i) {
        const int recorded = FColumnOrder->Items(i);
        if (recorded < 0 || recorded >= i) continue;
        MoveColumn(i, recorded);
        moved = moved || FColumnOrder->Items(recorded) == recorded;
      }
    }
  };
  // A merged block over columns moves only whole, carried by a column passing it; moving one of
  // its columns left to its place is refused. What is left then stands left of such a block:
  // each column that stands left of its recorded place moves right to it, past the block, and
  // the left passes go on. Without a refused move the first left passes leave nothing to do.
  for (int round = 0; round <= FColumnOrder->Count(); ++round) {
    leftPasses();
    bool moved = false;
    for (int i = FColumnOrder->Count() - 1; i >= 0; --i) {
      const int recorded = FColumnOrder->Items(i);
      if (recorded <= i || recorded >= std::min(ColCount(), FColumnOrder->Count())) continue;
      MoveColumn(i, recorded);
      moved = moved || FColumnOrder->Items(recorded) == recorded;
    }
    if (!moved) break;
  }
}

// The order is kept by real position (hidden columns keep their entries); the positions asked
// and answered here are display positions, so a hidden column left of one moves it left.
int TRivErodovOzar::ColumnPosition(int ACol) {
  int position = ACol;
  const int count = std::min(AllColCount(), FColumnOrder->Count());
  for (int i = 0; i < count; ++i) {
    if (FColumnOrder->Items(i) == ACol) {
      position = ToDisplay(GridIndex::RealCol(i)).Value;
      break;
    }
  }
  if (FGroupColumn >= 0 && ACol >= FGroupColumn) --position;
  return position;
}

int TRivErodovOzar::ColumnAtPosition(int ACol) {
  const int at = FColumnOrder->Count() > 0 ? ToReal(GridIndex::DisplayCol(ACol)).Value : ACol;
  int column = at >= 0 && at < FColumnOrder->Count() ? FColumnOrder->Items(at) : ACol;
  if (FGroupColumn >= 0 && column >= FGroupColumn) ++column;
  return column;
}

int TRivErodovOzar::ColumnByHeader(const String& AValue) {
  for (int c = 0; c < AllColCount(); ++c)
    if (GetAllCell(c, 0) == AValue) return c;
  return -1;
}

void TRivErodovOzar::MoveColumn(int FromIndex, int ToIndex) {
  // The cells move by real column, hidden columns between included; a move that would cut a
  // merged block is refused with the grid as it was.
  if (FromIndex != ToIndex && FromIndex >= 0 && ToIndex >= 0 && FromIndex < ColCount() && ToIndex < ColCount()) {
    const int realFrom = ToReal(GridIndex::DisplayCol(FromIndex)).Value;
    const int realTo = ToReal(GridIndex::DisplayCol(ToIndex)).Value;
    if (!MoveKeepsBlocks([=](int ACol, int ARealRow) { return Point(MovedIndex(ACol, realFrom, realTo), ARealRow); }))
      return;
  }
  EndEditBeforeColsMove(std::min(FromIndex, ToIndex));
  if (FromIndex != ToIndex) EndPlainEditBeforeGridLines();
  // Columns from 512 on are never hidden: a column brought in from there pushes the one at 511
  // past the flags, so a hidden one there is shown first (as an insertion shows it), and the
  // moved column stands one place further on.
  if (FromIndex > ToIndex && FromIndex < ColCount() && ToIndex >= 0 && IsHiddenColumn(kHideableColumns - 1)) {
    const int realFrom = ToReal(GridIndex::DisplayCol(FromIndex)).Value;
    if (realFrom >= kHideableColumns && ToReal(GridIndex::DisplayCol(ToIndex)).Value < kHideableColumns) {
      UnHideColumn(kHideableColumns - 1);
      FromIndex = ToDisplay(GridIndex::RealCol(realFrom)).Value;
    }
  }
  if (FColumnOrder->Count() == 0) SetColumnOrder();
  TCustomGrid::MoveColumn(FromIndex, ToIndex);
}

// The hidden flags and stored widths exist for the first 512 real columns only; a column past
// them counts as shown. A move within them rotates them; a move across their end shifts the
// columns between by one, a shown column coming in at 511 or going out from there.
void TRivErodovOzar::MoveColumnFlags(int RealFrom, int RealTo) {
  constexpr int n = kHideableColumns;
  if (RealFrom == RealTo || RealFrom < 0 || RealTo < 0 || (RealFrom >= n && RealTo >= n)) return;
  if (RealFrom < n && RealTo < n) {
    RotateOne(FVisibleCol.data(), static_cast<size_t>(n), RealFrom, RealTo);
    RotateOne(FAllColWidths.data(), static_cast<size_t>(n), RealFrom, RealTo);
    return;
  }
  auto* flags = FVisibleCol.data();
  auto* widths = FAllColWidths.data();
  if (RealFrom < RealTo) {
    // The moved column goes past the flags; the one at 512 comes in at 511, shown.
    std::rotate(flags + RealFrom, flags + RealFrom + 1, flags + n);
    std::rotate(widths + RealFrom, widths + RealFrom + 1, widths + n);
    flags[n - 1] = true;
    widths[n - 1] = 0;
  } else {
    // The moved column (shown) comes in at RealTo; the one at 511 (shown, see MoveColumn) goes
    // past the flags.
    std::rotate(flags + RealTo, flags + n - 1, flags + n);
    std::rotate(widths + RealTo, widths + n - 1, widths + n);
    flags[RealTo] = true;
    widths[RealTo] = 0;
  }
}

// The platform has moved the width; the cells move in the store, and the rest follows. The
// store is kept by real column: with columns hidden the cells move between the real columns
// the two shown ones stand for, and the event still reports the shown ones.
void TRivErodovOzar::ColumnMoved(int FromIndex, int ToIndex) {
  // The width going back after a refused move: nothing else moved.
  if (FColumnWidthBack) return;
  const int realFrom = ToReal(GridIndex::DisplayCol(FromIndex)).Value;
  const int realTo = ToReal(GridIndex::DisplayCol(ToIndex)).Value;
  // The grid's MoveColumn refuses a move that would cut a merged block before anything moves;
  // a move of the platform's own is refused here, its width put back.
  if (realFrom != realTo &&
      !MoveKeepsBlocks([=](int ACol, int ARealRow) { return Point(MovedIndex(ACol, realFrom, realTo), ARealRow); })) {
    FColumnWidthBack = true;
    TCustomGrid::MoveColumn(ToIndex, FromIndex);
    FColumnWidthBack = false;
    return;
  }
  // Every node stands in column 0: a move that changes that column's cells takes all of them
  // out of it, so the rows contracted nodes hid are shown first, or nothing would show them.
  const bool column0 = realFrom != realTo && std::min(realFrom, realTo) == 0;
  if (column0) OpenNodesLeavingColumn0();
  if (realFrom == FromIndex && realTo == ToIndex) {
    TBaseGrid::ColumnMoved(FromIndex, ToIndex);
  } else {
    TMovedEvent moved = std::move(OnColumnMoved);
    OnColumnMoved = nullptr;
    try {
      TBaseGrid::ColumnMoved(realFrom, realTo);
    } catch (...) {
      OnColumnMoved = std::move(moved);
      throw;
    }
    OnColumnMoved = std::move(moved);
    if (OnColumnMoved) OnColumnMoved(this, FromIndex, ToIndex);
  }
  if (FUndoRedo != nullptr) FUndoRedo->ColMoved(realFrom, realTo);
  // Before the hidden flags move: it maps shown columns to real ones as they stood.
  HandleColumnMoved(FromIndex, ToIndex);
  FollowColumnMove(FromIndex, ToIndex, realFrom, realTo);
  // Node graphics brought into column 0 are nodes again.
  if (column0) KeepNodesInStep(true);
}

void TRivErodovOzar::FollowColumnMove(int FromIndex, int ToIndex) {
  FollowColumnMove(FromIndex, ToIndex, ToReal(GridIndex::DisplayCol(FromIndex)).Value,
                   ToReal(GridIndex::DisplayCol(ToIndex)).Value);
}

void TRivErodovOzar::FollowColumnMove(int FromIndex, int ToIndex, int RealFrom, int RealTo) {
  if (FromIndex == ToIndex || FromIndex < 0 || ToIndex < 0) return;
  // The order, the hidden flags, the widths and the sort column are all kept by real column (as
  // the control list is): with columns hidden the ones between move too.
  if (RealFrom < FColumnOrder->Count() && RealTo < FColumnOrder->Count()) {
    std::vector<int> order(static_cast<size_t>(FColumnOrder->Count()));
    for (int i = 0; i < FColumnOrder->Count(); ++i) order[static_cast<size_t>(i)] = FColumnOrder->Items(i);
    RotateOne(order.data(), order.size(), RealFrom, RealTo);
    for (int i = 0; i < FColumnOrder->Count(); ++i) FColumnOrder->PutItem(i, order[static_cast<size_t>(i)]);
  }
  MoveColumnFlags(RealFrom, RealTo);
  if (FSortSettings->Column >= 0) FSortSettings->Column = MovedIndex(FSortSettings->Column, RealFrom, RealTo);
  FollowGroupHeaderColumns([=](int ACol) { return MovedIndex(ACol, RealFrom, RealTo); });
  FollowFilterColumns([=](int ACol) { return MovedIndex(ACol, RealFrom, RealTo); });
  MoveCellControls(true, RealFrom, RealTo);
}
