// TRivGridUndoRedo: records the cell-text changes of one grid and undoes and redoes them,
// singly or as bracketed sequences. The grid registers each change its user makes in place;
// the component writes cells back through the grid's Cells.
//
// Items 0 .. Level - 1 are done, the rest undone. A new registration after undoing drops the
// undone steps, as users expect of undo.
#pragma once

#include <vector>

#include "classlib/Component.h"
#include "grid/base/BaseGrid.h"

// One recorded step, or a sequence marker (Col and Row -1, empty texts, one flag set).
class TUndoRedoItem : public TCollectionItem {
 public:
  using TCollectionItem::TCollectionItem;
  int Row = 0;
  int Col = 0;
  String Value;      // the text after the change
  String OrigValue;  // the text before it
  bool SequenceStart = false;
  bool SequenceStop = false;
  bool CheckBox = false;  // a toggled check box: undoing and redoing set its state
  bool Gone = false;      // its row or column was removed: undoing and redoing step over it
  bool IsMarker() const { return SequenceStart || SequenceStop; }
};

class TUndoRedoCollection : public TCollection {
 public:
  TUndoRedoCollection() : TCollection(FactoryOf<TUndoRedoItem>()) {}
  TUndoRedoItem* Items(int Index) const { return static_cast<TUndoRedoItem*>(TCollection::Items(Index)); }
  TUndoRedoItem* Add() { return static_cast<TUndoRedoItem*>(TCollection::Add()); }
};

using TRivGridUndoRedoEvent = std::function<void(TObject* Sender, TBaseGrid* Grid, int Col, int Row,
                                                 const String& OrigValue, const String& NewValue)>;

class TRivGridUndoRedo : public TComponent {
 public:
  explicit TRivGridUndoRedo(TComponent* AOwner);
  ~TRivGridUndoRedo() override;

  virtual void RegisterChange(int ACol, int ARow, const String& OldValue, const String& NewValue);
  // A change to a cell of a hidden row (ARealRow real): a merged block whose base row is hidden
  // keeps its text there, and an edit of the block is undone there.
  void RegisterHiddenChange(int ACol, int ARealRow, const String& OldValue, const String& NewValue);
  // A check box toggled from the check-false text to the check-true text or back.
  void RegisterCheckBoxChange(int ACol, int ARow, const String& OldValue, const String& NewValue);
  // The same for a check box in a hidden row (ARealRow real): a merged block whose base row is
  // hidden shows its base's box, and the box is toggled there.
  void RegisterHiddenCheckBoxChange(int ACol, int ARealRow, const String& OldValue, const String& NewValue);
  // Bracket the changes that follow as one step.
  virtual void StartSequence();
  virtual void StopSequence();
  void Undo();
  void Redo();
  void Reset();
  // The history taken out (the component is left with none) and put back, for a grid whose
  // cells are swapped for others': a workbook's sheets each keep their own.
  std::unique_ptr<TUndoRedoCollection> TakeHistory(int& Level);
  void PutHistory(std::unique_ptr<TUndoRedoCollection> Items, int Level);
  // Steps keep the real row of their record (rows hidden by filters or nodes do not count) and
  // the real column of their field; the grid reports the rows and columns it inserts, removes
  // and moves so that a step follows its cell.
  void RowsInserted(int ARealRow, int ACount);
  void RowsRemoved(int ARealRow, int ACount);
  // Real rows removed all at once, ascending; hidden rows may lie between them.
  void RowsRemoved(const std::vector<int>& ARealRows);
  void RowsSwapped(int ARealRow1, int ARealRow2);
  // Rows rearranged at once: ANewRealOf[r] is the new real row of real row r (-1: gone).
  void RowsRenumbered(const std::vector<int>& ANewRealOf);
  void RowMoved(int AFromReal, int AToReal);
  void ColsInserted(int ARealCol, int ACount);
  void ColsRemoved(int ARealCol, int ACount);
  void ColsSwapped(int ARealCol1, int ARealCol2);
  void ColMoved(int AFromReal, int AToReal);
  // Two cells that changed places on their own (real columns, real rows).
  void CellsSwapped(int ACol1, int ARealRow1, int ACol2, int ARealRow2);
  bool CanUndo() const { return FLevel > 0; }
  bool CanRedo() const { return FLevel < FItems->Count(); }

  TUndoRedoCollection* Items() const { return FItems.get(); }
  TBaseGrid* Grid() const { return FGrid; }
  // Set by the grid's UndoRedo setter.
  void SetGrid(TBaseGrid* Value) { FGrid = Value; }
  int Level() const { return FLevel; }
  // The most registrations kept (the oldest go first); 0 keeps all.
  int MaxLevel() const { return FMaxLevel; }
  void SetMaxLevel(int Value) { FMaxLevel = Value; }

  TRivGridUndoRedoEvent OnUndo;
  TRivGridUndoRedoEvent OnRedo;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void DropUndone();
  void LinesInserted(int TUndoRedoItem::*Line, int AReal, int ACount);
  void LinesRemoved(int TUndoRedoItem::*Line, int AReal, int ACount);
  void LinesSwapped(int TUndoRedoItem::*Line, int AReal1, int AReal2);
  void LineMoved(int TUndoRedoItem::*Line, int AFromReal, int AToReal);
  TUndoRedoItem* Append();
  // The start marker of an open sequence, written before the sequence's first change.
  void WritePendingStart();
  // A step of a cell by its real row; the last step marked as a check box's.
  void Record(int ACol, int ARealRow, const String& OldValue, const String& NewValue);
  void MarkCheckBox(int ACol);
  void Apply(TUndoRedoItem* Item, bool Undoing);
  bool KeepsValues(int From, int To, bool Undoing) const;
  // Ends an edit still open in the grid, so that it is a step of its own before undo or redo.
  void EndGridEdit();

  std::unique_ptr<TUndoRedoCollection> FItems;
  TBaseGrid* FGrid = nullptr;
  int FLevel = 0;
  bool FStartPending = false;
  int FMaxLevel = 0;
};
