#include "grid/base/BaseGridUndoRedo.h"

#include <algorithm>
#include <utility>

#include "grid/base/HTMLTextOperations.h"

TRivGridUndoRedo::TRivGridUndoRedo(TComponent* AOwner)
    : TComponent(AOwner), FItems(std::make_unique<TUndoRedoCollection>()) {}

TRivGridUndoRedo::~TRivGridUndoRedo() {
  if (FGrid != nullptr && FGrid->UndoRedo() == this) FGrid->SetUndoRedo(nullptr);
}

void TRivGridUndoRedo::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FGrid) FGrid = nullptr;
}

void TRivGridUndoRedo::DropUndone() {
  // Registering after undoing starts a new history from here: the undone steps go.
  while (FItems->Count() > FLevel) FItems->Delete(FItems->Count() - 1);
}

TUndoRedoItem* TRivGridUndoRedo::Append() {
  DropUndone();
  return FItems->Add();
}

void TRivGridUndoRedo::Record(int ACol, int ARealRow, const String& OldValue, const String& NewValue) {
  WritePendingStart();
  // The undone tail goes first, so the limit counts only the steps that stay.
  DropUndone();
  if (FMaxLevel > 0 && FItems->Count() >= FMaxLevel) FItems->Delete(0);
  TUndoRedoItem* item = FItems->Add();
  item->Col = ACol;
  item->Row = ARealRow;
  // The values as given: the grid registers a cell's text as it was before its search tags
  // went in (TBaseGrid::UntaggedText), and a text that merely holds such a tag is the user's.
  item->Value = NewValue;
  item->OrigValue = OldValue;
  FLevel = FItems->Count();
}

void TRivGridUndoRedo::MarkCheckBox(int ACol) {
  if (FLevel == 0) return;
  TUndoRedoItem* item = FItems->Items(FLevel - 1);
  if (item->Col == ACol && !item->IsMarker()) item->CheckBox = true;
}

void TRivGridUndoRedo::RegisterChange(int ACol, int ARow, const String& OldValue, const String& NewValue) {
  Record(ACol, FGrid != nullptr ? FGrid->RealRowIndex(ARow) : ARow, OldValue, NewValue);
}

void TRivGridUndoRedo::RegisterCheckBoxChange(int ACol, int ARow, const String& OldValue, const String& NewValue) {
  RegisterChange(ACol, ARow, OldValue, NewValue);
  MarkCheckBox(ACol);
}

void TRivGridUndoRedo::RegisterHiddenChange(int ACol, int ARealRow, const String& OldValue, const String& NewValue) {
  Record(ACol, ARealRow, OldValue, NewValue);
}

void TRivGridUndoRedo::RegisterHiddenCheckBoxChange(int ACol, int ARealRow, const String& OldValue, const String& NewValue) {
  RegisterHiddenChange(ACol, ARealRow, OldValue, NewValue);
  MarkCheckBox(ACol);
}

// A sequence's start marker is written with its first change: a sequence that registers
// nothing (a paste that wrote no cell) leaves no step, which an undo would spend doing nothing,
// and keeps the steps undone before it for a redo.
void TRivGridUndoRedo::StartSequence() { FStartPending = true; }

void TRivGridUndoRedo::WritePendingStart() {
  if (!FStartPending) return;
  FStartPending = false;
  TUndoRedoItem* marker = Append();
  marker->Col = marker->Row = -1;
  marker->SequenceStart = true;
  FLevel = FItems->Count();
}

void TRivGridUndoRedo::StopSequence() {
  if (FStartPending) {
    FStartPending = false;
    return;
  }
  TUndoRedoItem* marker = Append();
  marker->Col = marker->Row = -1;
  marker->SequenceStop = true;
  FLevel = FItems->Count();
}

// Writes the item's old (undoing) or new text back and makes its cell the current one. A
// record hidden meanwhile gets its text in its hidden row; the current cell stays.
void TRivGridUndoRedo::Apply(TUndoRedoItem* Item, bool Undoing) {
  if (Item->Gone || Item->IsMarker()) return;
  const String& text = Undoing ? Item->OrigValue : Item->Value;
  const TRivGridUndoRedoEvent& event = Undoing ? OnUndo : OnRedo;
  const int row = FGrid->DisplRowIndex(Item->Row);
  const bool shown = row >= 0 && row < FGrid->RowCount() && FGrid->RealRowIndex(row) == Item->Row;
  if (!shown) {
    if (event) event(this, FGrid, Item->Col, row, FGrid->HiddenRowText(Item->Col, Item->Row), text);
    FGrid->SetUndoneHiddenRowText(Item->Col, Item->Row, text, Item->CheckBox);
    return;
  }
  if (event) event(this, FGrid, Item->Col, row, FGrid->Cells(Item->Col, row), text);
  FGrid->SetUndoneCellText(Item->Col, row, text, Item->CheckBox);
  FGrid->SetCol(FGrid->DisplColIndex(Item->Col));
  FGrid->SetRow(row);
}

// Whether the changes of items From .. To - 1, applied, keep every value where they meet merged
// blocks (a block made after the step was recorded may now hold several of its cells). A step
// that would lose values is not applied: the grid and the level stay as they were.
bool TRivGridUndoRedo::KeepsValues(int From, int To, bool Undoing) const {
  std::vector<TBaseGrid::TBlockWriteCell> cells;
  for (int i = From; i < To; ++i) {
    const TUndoRedoItem* item = FItems->Items(i);
    if (item->Gone || item->IsMarker()) continue;
    const int row = FGrid->DisplRowIndex(item->Row);
    if (row < 0 || row >= FGrid->RowCount() || FGrid->RealRowIndex(row) != item->Row) continue;
    cells.push_back({item->Col, row, Undoing ? item->OrigValue : item->Value});
  }
  return FGrid->BlockWriteKeepsValues(cells);
}

void TRivGridUndoRedo::EndGridEdit() {
  // Ending the edit may register its change, which sets the level to the end of the list.
  FGrid->EndEditForUndo();
}

void TRivGridUndoRedo::Undo() {
  if (FGrid == nullptr) return;
  EndGridEdit();
  if (FGrid == nullptr || FLevel == 0 || FItems->Count() < FLevel) return;
  // A start marker of a sequence never closed is stepped over, not applied as a change; a
  // sequence closed before it still goes back as one step.
  while (FLevel > 0 && FItems->Items(FLevel - 1)->SequenceStart) --FLevel;
  if (FLevel == 0) return;
  TUndoRedoItem* item = FItems->Items(FLevel - 1);
  if (item->SequenceStop) {
    int start = FLevel - 1;
    while (start > 0 && !FItems->Items(start - 1)->SequenceStart) --start;
    if (!KeepsValues(start, FLevel - 1, true)) return;
    --FLevel;
    while (FLevel > 0 && !FItems->Items(FLevel - 1)->SequenceStart) {
      Apply(FItems->Items(FLevel - 1), true);
      --FLevel;
    }
    if (FLevel > 0) --FLevel;  // past the start marker
    FGrid->Invalidate();
    return;
  }
  Apply(item, true);
  const int row = FGrid->DisplRowIndex(item->Row);
  if (!item->Gone && row >= 0 && row < FGrid->RowCount()) FGrid->RepaintCell(FGrid->Col(), row);
  --FLevel;
}

void TRivGridUndoRedo::Redo() {
  if (FGrid == nullptr) return;
  EndGridEdit();
  if (FGrid == nullptr || FLevel >= FItems->Count()) return;
  const int before = FLevel;
  ++FLevel;
  TUndoRedoItem* item = FItems->Items(FLevel - 1);
  // A stop marker left without its start is stepped over; a sequence after it still comes
  // back as one step.
  while (item->SequenceStop && FLevel < FItems->Count()) item = FItems->Items(FLevel++);
  if (item->SequenceStart) {
    int stop = FLevel;
    while (stop < FItems->Count() && !FItems->Items(stop)->SequenceStop) ++stop;
    if (!KeepsValues(FLevel, stop, false)) {
      FLevel = before;
      return;
    }
    ++FLevel;
    while (FLevel <= FItems->Count() && !FItems->Items(FLevel - 1)->SequenceStop) {
      Apply(FItems->Items(FLevel - 1), false);
      ++FLevel;
    }
    if (FLevel > FItems->Count()) FLevel = FItems->Count();
    FGrid->Invalidate();
    return;
  }
  if (item->IsMarker()) return;
  Apply(item, false);
}

// A step keeps the real row and the real column of its cell; these follow the lines the grid
// inserts, removes and moves, so that a step always reaches the cell it was made in.
void TRivGridUndoRedo::LinesInserted(int TUndoRedoItem::*Line, int AReal, int ACount) {
  for (int i = 0; i < FItems->Count(); ++i) {
    TUndoRedoItem* item = FItems->Items(i);
    if (!item->IsMarker() && item->*Line >= AReal) item->*Line += ACount;
  }
}

void TRivGridUndoRedo::LinesRemoved(int TUndoRedoItem::*Line, int AReal, int ACount) {
  for (int i = 0; i < FItems->Count(); ++i) {
    TUndoRedoItem* item = FItems->Items(i);
    if (item->IsMarker() || item->*Line < AReal) continue;
    if (item->*Line < AReal + ACount)
      item->Gone = true;
    else
      item->*Line -= ACount;
  }
}

void TRivGridUndoRedo::LinesSwapped(int TUndoRedoItem::*Line, int AReal1, int AReal2) {
  for (int i = 0; i < FItems->Count(); ++i) {
    TUndoRedoItem* item = FItems->Items(i);
    if (item->IsMarker()) continue;
    if (item->*Line == AReal1)
      item->*Line = AReal2;
    else if (item->*Line == AReal2)
      item->*Line = AReal1;
  }
}

void TRivGridUndoRedo::LineMoved(int TUndoRedoItem::*Line, int AFromReal, int AToReal) {
  for (int i = 0; i < FItems->Count(); ++i) {
    TUndoRedoItem* item = FItems->Items(i);
    if (item->IsMarker()) continue;
    int& at = item->*Line;
    if (at == AFromReal)
      at = AToReal;
    else if (AFromReal < AToReal && at > AFromReal && at <= AToReal)
      --at;
    else if (AFromReal > AToReal && at >= AToReal && at < AFromReal)
      ++at;
  }
}

void TRivGridUndoRedo::RowsInserted(int ARealRow, int ACount) { LinesInserted(&TUndoRedoItem::Row, ARealRow, ACount); }
void TRivGridUndoRedo::RowsRemoved(int ARealRow, int ACount) { LinesRemoved(&TUndoRedoItem::Row, ARealRow, ACount); }
void TRivGridUndoRedo::RowsRemoved(const std::vector<int>& ARealRows) {
  for (int i = 0; i < FItems->Count(); ++i) {
    TUndoRedoItem* item = FItems->Items(i);
    if (item->IsMarker()) continue;
    const auto at = std::lower_bound(ARealRows.begin(), ARealRows.end(), item->Row);
    if (at != ARealRows.end() && *at == item->Row)
      item->Gone = true;
    else
      item->Row -= static_cast<int>(at - ARealRows.begin());
  }
}
void TRivGridUndoRedo::RowsRenumbered(const std::vector<int>& ANewRealOf) {
  for (int i = 0; i < FItems->Count(); ++i) {
    TUndoRedoItem* item = FItems->Items(i);
    if (item->IsMarker() || item->Row < 0 || item->Row >= static_cast<int>(ANewRealOf.size())) continue;
    const int to = ANewRealOf[static_cast<size_t>(item->Row)];
    if (to < 0)
      item->Gone = true;
    else
      item->Row = to;
  }
}
void TRivGridUndoRedo::RowsSwapped(int ARealRow1, int ARealRow2) { LinesSwapped(&TUndoRedoItem::Row, ARealRow1, ARealRow2); }
void TRivGridUndoRedo::RowMoved(int AFromReal, int AToReal) { LineMoved(&TUndoRedoItem::Row, AFromReal, AToReal); }
void TRivGridUndoRedo::ColsInserted(int ARealCol, int ACount) { LinesInserted(&TUndoRedoItem::Col, ARealCol, ACount); }
void TRivGridUndoRedo::ColsRemoved(int ARealCol, int ACount) { LinesRemoved(&TUndoRedoItem::Col, ARealCol, ACount); }
void TRivGridUndoRedo::ColsSwapped(int ARealCol1, int ARealCol2) { LinesSwapped(&TUndoRedoItem::Col, ARealCol1, ARealCol2); }
void TRivGridUndoRedo::ColMoved(int AFromReal, int AToReal) { LineMoved(&TUndoRedoItem::Col, AFromReal, AToReal); }

void TRivGridUndoRedo::CellsSwapped(int ACol1, int ARealRow1, int ACol2, int ARealRow2) {
  for (int i = 0; i < FItems->Count(); ++i) {
    TUndoRedoItem* item = FItems->Items(i);
    if (item->IsMarker()) continue;
    if (item->Col == ACol1 && item->Row == ARealRow1) {
      item->Col = ACol2;
      item->Row = ARealRow2;
    } else if (item->Col == ACol2 && item->Row == ARealRow2) {
      item->Col = ACol1;
      item->Row = ARealRow1;
    }
  }
}

std::unique_ptr<TUndoRedoCollection> TRivGridUndoRedo::TakeHistory(int& Level) {
  Level = FLevel;
  FLevel = 0;
  return std::exchange(FItems, std::make_unique<TUndoRedoCollection>());
}

void TRivGridUndoRedo::PutHistory(std::unique_ptr<TUndoRedoCollection> Items, int Level) {
  FItems = Items != nullptr ? std::move(Items) : std::make_unique<TUndoRedoCollection>();
  FLevel = std::clamp(Level, 0, FItems->Count());
}

void TRivGridUndoRedo::Reset() {
  while (FItems->Count() > 0) FItems->Delete(0);
  FLevel = 0;
}
