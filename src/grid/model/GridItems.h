// The hidden-row store of the data grid: one TGridItem per hidden row, holding the row's cells
// (texts and object slots, moved out of the grid, not copied) and height.
#pragma once

#include <memory>
#include <vector>

#include "classlib/Grids.h"
#include "classlib/StringList.h"

class TGridItems;

// The level of rows hidden by hand (HideRows, HideRowsEx) and of rows a contracted node hides;
// filter levels count from 0. Expanding a node shows only its own.
constexpr int kHiddenByHandLevel = -1;
constexpr int kHiddenByNodeLevel = -2;

// The texts of a stored row seen as a string list (one string per real column).
class TGridItemStrings : public TStrings {
 public:
  explicit TGridItemStrings(TStringGridRow* ARow) : FRow(ARow) {}
  String Get(Integer Index) const override;
  Integer GetCount() const override { return static_cast<Integer>(FRow->Texts.size()); }
  void Put(Integer Index, const String& S) override;
  TObject* GetObject(Integer Index) const override { return FRow->Object(static_cast<size_t>(Index)); }
  void PutObject(Integer Index, TObject* AObject) override { FRow->SetObject(static_cast<size_t>(Index), AObject); }
  void Insert(Integer Index, const String& S) override;
  void Delete(Integer Index) override;
  void Clear() override;

 private:
  TStringGridRow* FRow;
};

class TGridItem {
 public:
  TGridItem(TGridItems* AOwner, int AIdx, int AHeight, TStringGridRow&& ACells, int ALevel = kHiddenByHandLevel);
  TGridItem(const TGridItem&) = delete;
  TGridItem& operator=(const TGridItem&) = delete;

  // The real row (its index with nothing hidden).
  int Idx() const { return FIdx; }
  void SetIdx(int Value);
  int Height() const { return FHeight; }
  void SetHeight(int Value) { FHeight = Value; }
  int Level() const { return FLevel; }
  void SetLevel(int Value) { FLevel = Value; }
  TStrings* Items() { return &FStrings; }
  // The stored text of a column, flag and all, and the flag's write.
  TCellText CellText(int ACol) const {
    return ACol >= 0 && static_cast<size_t>(ACol) < FCells.Texts.size() ? FCells.Texts[static_cast<size_t>(ACol)] : TCellText();
  }
  void SetCellTagged(int ACol, bool Tagged) {
    if (ACol >= 0 && static_cast<size_t>(ACol) < FCells.Texts.size()) FCells.Texts[static_cast<size_t>(ACol)].SetTagged(Tagged);
  }
  TStringGridRow& Cells() { return FCells; }
  const TStringGridRow& Cells() const { return FCells; }
  // The text of the column taken out by grouping while this row was hidden, given back when
  // the column returns.
  bool HasGroupedText() const { return FHasGroupedText; }
  const String& GroupedText() const { return FGroupedText; }
  // Whether the grid's highlight or mark tags are in it (the cell it came from was flagged).
  bool GroupedTextTagged() const { return FGroupedTextTagged; }
  void SetGroupedText(const String& Value, bool Tagged = false) {
    FGroupedText = Value;
    FGroupedTextTagged = Tagged;
    FHasGroupedText = true;
  }
  void ClearGroupedText() {
    FGroupedText.clear();
    FGroupedTextTagged = false;
    FHasGroupedText = false;
  }
  // Hidden while a sub-grouping was made: the row kept its own values in the sub-grouped
  // columns, which undoing the sub-grouping leaves as they are.
  bool KeepsSubValues() const { return FKeepsSubValues; }
  void SetKeepsSubValues(bool Value) { FKeepsSubValues = Value; }

 private:
  friend class TGridItems;
  TGridItems* FOwner;
  int FIdx;
  int FHeight;
  int FLevel;
  TStringGridRow FCells;
  TGridItemStrings FStrings{&FCells};
  String FGroupedText;
  bool FHasGroupedText = false;
  bool FGroupedTextTagged = false;
  bool FKeepsSubValues = false;
};

class TGridItems {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TGridItem* Items(int Index) const { return FItems[static_cast<size_t>(Index)].get(); }
  TGridItem* Add(int AIdx, int AHeight, TStringGridRow&& ACells, int ALevel = kHiddenByHandLevel);
  // Inserts a run of items at Index in one step.
  void InsertRun(int Index, std::vector<std::unique_ptr<TGridItem>>&& Run);
  std::unique_ptr<TGridItem> Extract(int Index);
  // Takes out the items Index..Index+Count-1 in one step.
  std::vector<std::unique_ptr<TGridItem>> ExtractRun(int Index, int Count);
  void Delete(int Index) { Extract(Index); }
  void Clear();
  std::unique_ptr<TGridItem> MakeItem(int AIdx, int AHeight, TStringGridRow&& ACells, int ALevel = kHiddenByHandLevel);

  // Answers on the stored Idx values, from a sorted copy kept until the store changes.
  bool HasIdx(int AIdx) const;
  // The number of items whose Idx is below AIdx.
  int CountBelow(int AIdx) const;
  // The display row of real row ARow, and the real row of display row ARow.
  int RealFromDisplay(int ARow) const;
  // RealFromDisplay for every row of an ascending list, in one pass.
  std::vector<int> RealFromDisplayAscending(const std::vector<int>& Rows) const;
  // Puts a run of items in ascending Idx order into a store in ascending Idx order.
  void MergeRun(std::vector<std::unique_ptr<TGridItem>>&& Run);
  // The store position of the first item with Idx at or above AIdx, for a store in ascending
  // Idx order.
  int LowerBound(int AIdx) const;
  void Changed() { FSortedValid = false; }

 private:
  const std::vector<int>& Sorted() const;
  void SortedInsert(int AIdx);
  std::vector<std::unique_ptr<TGridItem>> FItems;
  mutable std::vector<int> FSorted;
  mutable bool FSortedValid = false;
};
