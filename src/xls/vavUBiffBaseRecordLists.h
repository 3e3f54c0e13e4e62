// Typed record lists that know the byte size of what they hold: plain record lists, lists of
// row/column records kept in column order, one row's cells (written with neighbouring blank
// and RK cells joined), the ROW records of a sheet by row number, the BOUNDSHEET records, the
// defined names and the shared formulas of a sheet being loaded.
#pragma once

#include <algorithm>
#include <functional>

#include "xls/vavUBiffBaseList.h"
#include "xls/vavUBiffBaseRecords.h"
#include "xls/vavUBiffFormula.h"
#include "xls/vavUBiffOtherRecords.h"
#include "xls/vavUBiffRowSlots.h"
#include "xls/vavUWbkMessages.h"

// What every record list can do whatever its records' type: save them, in order.
class TSavedRecordList {
 public:
  virtual ~TSavedRecordList() = default;
  virtual void SaveToStream(TOle2File& DataStream) const = 0;
};

// A record list whose total byte size follows every add, delete and replace.
template <class T>
class TRecordListOf : public TBaseList<T>, public TSavedRecordList {
 public:
  virtual Int64 TotalSize() const { return FTotalSize; }
  void SaveToStream(TOle2File& DataStream) const override {
    for (const auto& r : this->FItems)
      if (r) r->SaveToStream(DataStream);
  }
  // For callers that change a record's size in place.
  void AdaptSize(Int64 Delta) { FTotalSize += Delta; }
  // Appends a copy of every item of the other list.
  void CopyFrom(const TRecordListOf* aList) {
    if (!aList) return;
    for (const auto& r : aList->FItems) {
      std::unique_ptr<TBaseRecord> copy = TBaseRecord::CopyTo(r.get());
      this->Add(std::unique_ptr<T>(static_cast<T*>(copy.release())));
    }
  }

 protected:
  void Notify(T* Item, bool Added) override {
    if (Item) FTotalSize += Added ? Item->TotalSize() : -static_cast<Int64>(Item->TotalSize());
  }
  Int64 FTotalSize = 0;
};

using TBaseRecordList = TRecordListOf<TBaseRecord>;

// Row/column records kept in column order on demand.
template <class T>
class TRowColRecordListOf : public TRecordListOf<T> {
 public:
  bool Sorted = true;

  Integer Add(std::unique_ptr<T> Item) override {
    Sorted = false;
    return TRecordListOf<T>::Add(std::move(Item));
  }
  void Sort() {
    const auto byColumn = [](const auto& a, const auto& b) { return ColumnOf(a.get()) < ColumnOf(b.get()); };
    // A row read from a file is in order already; the stable sort would take a buffer for it.
    if (!std::is_sorted(this->FItems.begin(), this->FItems.end(), byColumn))
      std::stable_sort(this->FItems.begin(), this->FItems.end(), byColumn);
    Sorted = true;
  }
  // Sorts when needed, then bisects by column; Index is the match or where it belongs.
  bool Find(Integer aColumn, Integer& Index) {
    if (!Sorted) Sort();
    Integer lo = 0, hi = this->Count() - 1;
    while (lo <= hi) {
      Integer mid = lo + (hi - lo) / 2;
      Integer c = ColumnOf(this->FItems[static_cast<size_t>(mid)].get());
      if (c == aColumn) {
        Index = mid;
        return true;
      }
      if (c < aColumn) lo = mid + 1;
      else hi = mid - 1;
    }
    Index = lo;
    return false;
  }
  void ArrangeCopyRowsAndCols(Integer RowOffset, Integer ColOffset) {
    for (auto& r : this->FItems)
      if (r) r->ArrangeCopyRowsAndCols(RowOffset, ColOffset);
  }
  void ArrangeInsertRowsAndCols(Integer aRowPos, Integer aRowCount, Integer aColPos, Integer aColCount,
                                const TSheetInfo& SheetInfo) {
    for (auto& r : this->FItems)
      if (r) r->ArrangeInsertRowsAndCols(aRowPos, aRowCount, aColPos, aColCount, SheetInfo);
  }
  virtual void SaveRangeToStream(TOle2File& DataStream, const TXlsCellRange& CellRange) const {
    for (const auto& r : this->FItems)
      if (r && InRange(*r, CellRange)) r->SaveToStream(DataStream);
  }
  virtual Int64 TotalRangeSize(const TXlsCellRange& CellRange, bool NeedsRecalc) const {
    Int64 size = 0;
    for (const auto& r : this->FItems)
      if (r && InRange(*r, CellRange)) size += r->FixTotalSize(NeedsRecalc);
    return size;
  }

 protected:
  // Null items sort first.
  static Integer ColumnOf(const T* r) { return r ? r->Column() : -1; }
  static bool InRange(const T& r, const TXlsCellRange& R) {
    return r.Row() >= R.Top && r.Row() <= R.Bottom && r.Column() >= R.Left && r.Column() <= R.Right;
  }
};

// One cell as a row keeps it. A NUMBER or RK cell read from a file is kept by value (its
// position, format and RK or IEEE bits), so that a big sheet of numbers loads without an
// object per cell; every other cell is a record object the slot owns.
struct TCellSlot {
  enum TKind : Byte { skRecord, skRK, skNumber };
  union {
    TCellRecord* Record;
    Cardinal RK;
    double Number;
  };
  Word Row;
  Word Col;
  Word XF;
  TKind Kind;
};

// The cells of one row, in column order. Neighbouring cells that can join (blank or RK runs)
// are written as one MULBLANK or MULRK record; the size counted is what is written.
// Numbers kept by value become record objects only when a caller asks for the record.
class TCellRecordList {
 public:
  static constexpr TXlsCellRange WholeSheet{0, 0, TBaseRowColRecord::MaxCol, TBaseRowColRecord::MaxRow};

  TCellRecordList() = default;
  TCellRecordList(const TCellRecordList&) = delete;
  TCellRecordList& operator=(const TCellRecordList&) = delete;
  ~TCellRecordList() { Clear(); }

  bool Sorted = true;

  Integer Count() const { return static_cast<Integer>(FItems.size()); }
  // The record of a cell; a number kept by value becomes one here.
  TCellRecord* operator[](Integer Index) const;
  TCellRecord* Items(Integer Index) const { return (*this)[Index]; }
  // What a cell holds, read without making its record.
  Word ColumnAt(Integer Index) const;
  Word XFAt(Integer Index) const;
  void SetXFAt(Integer Index, Word Value);
  // The record when the cell is one; null for a number kept by value.
  TCellRecord* RecordAt(Integer Index) const;
  // The value of a number kept by value.
  double NumberAt(Integer Index) const;

  Integer Add(std::unique_ptr<TCellRecord> Item);
  // A NUMBER (IEEE bits) or RK cell kept by value.
  void AddNumber(Word aRow, Word aCol, Word aXF, double Value);
  void AddRK(Word aRow, Word aCol, Word aXF, Cardinal RK);
  void Insert(Integer Index, std::unique_ptr<TCellRecord> Item);
  void Delete(Integer Index);
  // Takes the cell's record out without freeing it.
  std::unique_ptr<TCellRecord> Extract(Integer Index);
  void ReserveMore(Integer Extra) { FItems.reserve(FItems.size() + static_cast<size_t>(std::max(Extra, 0))); }
  void Clear();
  void Sort();
  // Sorts when needed, then bisects by column; Index is the match or where it belongs.
  bool Find(Integer aColumn, Integer& Index);
  // Appends a copy of every cell of the other row.
  void CopyFrom(const TCellRecordList* aList);

  void ArrangeCopyRowsAndCols(Integer RowOffset, Integer ColOffset);
  void ArrangeInsertRowsAndCols(Integer aRowPos, Integer aRowCount, Integer aColPos, Integer aColCount,
                                const TSheetInfo& SheetInfo);

  void SaveToStream(TOle2File& DataStream) const { SaveRangeToStream(DataStream, WholeSheet); }
  Int64 TotalSize() const { return FixTotalSize(false); }
  Int64 FixTotalSize(bool NeedsRecalc) const { return TotalRangeSize(WholeSheet, NeedsRecalc); }
  void SaveRangeToStream(TOle2File& DataStream, const TXlsCellRange& CellRange) const {
    Walk(&DataStream, CellRange, false);
  }
  Int64 TotalRangeSize(const TXlsCellRange& CellRange, bool NeedsRecalc) const {
    return Walk(nullptr, CellRange, NeedsRecalc);
  }

 private:
  // Every number kept by value becomes its record, for the operations that work on records.
  void MakeRecords();
  void AddValue(TCellSlot Slot, Word aRow, Word aCol, Word aXF, TCellSlot::TKind Kind);
  // The joining walk: writes when DataStream is given, and returns the bytes.
  Int64 Walk(TOle2File* DataStream, const TXlsCellRange& CellRange, bool NeedsRecalc) const;
  mutable std::vector<TCellSlot> FItems;
};

// The ROW records of a sheet, at list index = row number; null where a row has none. Rows
// without a record cost nothing (see TRowSlots).
class TRowRecordList : public TSavedRecordList {
 public:
  // One past the last row the list was given (it may end in rows without a record).
  Integer Count() const { return FItems.Count(); }
  TRowRecord* operator[](Integer Index) const { return FItems.Get(Index); }
  Int64 TotalSize() const { return FTotalSize; }
  void SaveToStream(TOle2File& DataStream) const override {
    for (const auto& r : FItems) r->SaveToStream(DataStream);
  }
  // Frees the row's record and puts Item (which may be null) in its place.
  void SetItem(Integer Index, std::unique_ptr<TRowRecord> Item);
  // Frees the row's record; the rows after it move up by one.
  void Delete(Integer Index) { EraseRows(Index, 1); }
  void Clear() {
    FItems.Clear();
    FTotalSize = 0;
  }
  // Appends a copy of every row of the other list.
  void CopyFrom(const TRowRecordList* aList);
  // The first row at or after aRow that has a record; Count() when none has.
  Integer NextRow(Integer aRow) const { return FItems.Next(aRow); }

  // Puts the record at its row's slot; a filled slot raises "Duplicated ROW record".
  Integer AddRecord(std::unique_ptr<TRowRecord> aRecord);
  // The row's record; none raises "Missing ROW Record for row %d".
  TRowRecord* Row(Integer Index) const;
  bool HasRow(Integer Index) const { return FItems.Get(Index) != nullptr; }
  // Adds a standard ROW record when the row has none; a row outside 0..65535 raises
  // "Invalid Row (%d)" before anything is stored.
  void AddRow(Integer Index);
  Integer RowHeight(Integer aRow) const { return HasRow(aRow) ? Row(aRow)->Height() : 0; }
  void SetRowHeight(Integer aRow, Word Height);
  void AutoRowHeight(Integer aRow, bool Value);
  bool IsAutoRowHeight(Integer aRow) const { return !HasRow(aRow) || Row(aRow)->IsAutoHeight(); }
  void DeleteRows(Integer aRow, Integer aRowCount, const TSheetInfo& SheetInfo);
  void InsertAndCopyRows(Integer FirstRow, Integer LastRow, Integer DestRow, Integer aCount,
                         const TSheetInfo& SheetInfo);
  void ArrangeInsertRowsAndCols(Integer aRowPos, Integer aRowCount, Integer aColPos, Integer aColCount,
                                const TSheetInfo& SheetInfo);
  // The ROW records of rows Top..Bottom.
  Int64 TotalRangeSize(const TXlsCellRange& CellRange, bool NeedsRecalc) const;
  // The deepest row outline level becomes the GUTS record's row level.
  void CalcGuts(TGutsRecord& Guts) const;

 private:
  // Frees rows Row..Row+Number-1; the rows after them move up.
  void EraseRows(Integer Row, Integer Number);
  TRowSlots<TRowRecord> FItems;
  Int64 FTotalSize = 0;
};

// One list of records per row: entry r holds the records of row r. Only rows that were given
// records have a list; the others cost nothing and read as null. ListClass is the class of the
// row lists.
template <class ListClass>
class TBaseRowColList {
 public:
  virtual ~TBaseRowColList() = default;

  // One past the last row that has a list (which may be empty).
  Integer Count() const { return FItems.Count(); }
  // The list of a row; null for a row without one.
  ListClass* operator[](Integer Index) const { return FItems.Get(Index); }
  ListClass* Items(Integer Index) const { return FItems.Get(Index); }
  // The first row at or after aRow that has a list; Count() when none has: a walk over the rows
  // used costs what they hold, not the sheet's last row.
  Integer NextRow(Integer aRow) const { return FItems.Next(aRow); }

  // Puts a list after the last row.
  Integer Add(std::unique_ptr<ListClass> Item) {
    const Integer row = Count();
    FItems.Set(row, std::move(Item));
    return row;
  }
  // Puts a list at Index; that row and the rows after it move down by one.
  void Insert(Integer Index, std::unique_ptr<ListClass> Item) {
    FItems.Insert(Index, 1);
    if (Item) FItems.Set(Index, std::move(Item));
  }
  // Frees the row's list; the rows after it move up by one.
  void Delete(Integer Index) { FItems.Erase(Index, 1); }
  virtual void Clear() { FItems.Clear(); }

  // Adds the record to its row, making the row's list when it has none.
  template <class R>
  void AddRecord(std::unique_ptr<R> aRecord, Integer aRow) {
    RowAt(aRow).Add(std::move(aRecord));
  }
  // The list of a row, made when the row has none.
  ListClass& RowAt(Integer aRow) {
    if (ListClass* row = FItems.Get(aRow)) return *row;
    auto made = std::make_unique<ListClass>();
    ListClass& row = *made;
    FItems.Set(aRow, std::move(made));
    return row;
  }
  ListClass* RowList(Integer aRow) const { return FItems.Get(aRow); }
  // Appends a copy of every row of the other list.
  void CopyFrom(const TBaseRowColList& aList) {
    const Integer base = Count();
    for (auto it = aList.FItems.begin(); it != aList.FItems.end(); ++it) {
      auto row = std::make_unique<ListClass>();
      row->CopyFrom(it->get());
      FItems.Set(base + it.Row(), std::move(row));
    }
    FItems.Resize(base + aList.Count());
  }
  Int64 TotalSize() const {
    Int64 size = 0;
    for (const auto& row : FItems) size += row->TotalSize();
    return size;
  }
  Int64 TotalRangeSize(const TXlsCellRange& CellRange) const {
    Int64 size = 0;
    for (Integer r = NextRow(CellRange.Top); r <= CellRange.Bottom && r < Count(); r = NextRow(r + 1))
      size += (*this)[r]->TotalRangeSize(CellRange, false);
    return size;
  }
  void SaveToStream(TOle2File& DataStream) const {
    for (const auto& row : FItems) row->SaveToStream(DataStream);
  }
  void SaveRangeToStream(TOle2File& DataStream, const TXlsCellRange& CellRange) const {
    for (Integer r = NextRow(CellRange.Top); r <= CellRange.Bottom && r < Count(); r = NextRow(r + 1))
      (*this)[r]->SaveRangeToStream(DataStream, CellRange);
  }

 protected:
  TRowSlots<ListClass> FItems;
};

enum class TXlsSheetVisible { sv_Visible, sv_Hidden, sv_VeryHidden };

// The BOUNDSHEET records of the globals.
class TBoundSheetRecordList : public TRecordListOf<TBoundSheetRecord> {
 public:
  WideString SheetName(Integer Index) const { return (*this)[Index]->SheetName(); }
  // Replaces the name; the list's size follows the record's new size.
  void SetSheetName(Integer Index, const WideString& Name);
  TXlsSheetVisible SheetVisible(Integer Index) const;
  void SetSheetVisible(Integer Index, TXlsSheetVisible Value);
};

// A record that stands in a section's record list for a whole list kept elsewhere: saving it
// saves that list. It counts no bytes itself (the list counts its own) and cannot be copied.
class TSubListRecord : public TBaseRecord {
 public:
  static std::unique_ptr<TSubListRecord> CreateAndAssign(const TSavedRecordList* aSubList) {
    return std::unique_ptr<TSubListRecord>(new TSubListRecord(aSubList));
  }
  std::unique_ptr<TBaseRecord> DoCopyTo() const override;
  void SaveToStream(TOle2File& Workbook) const override;
  Integer TotalSize() const override { return 0; }
  Integer TotalSizeNoHeaders() const override { return 0; }

 private:
  explicit TSubListRecord(const TSavedRecordList* aSubList) : TBaseRecord(0, {}), FSubList(aSubList) {}
  const TSavedRecordList* FSubList;  // kept elsewhere, not owned
};

// The NAME records of the workbook. Names change size when their reference grows from a cell
// to an area, so the total is summed.
class TNameRecordList : public TRecordListOf<TNameRecord> {
 public:
  Int64 TotalSize() const override;
  void ArrangeInsertRowsAndCols(Integer InsRow, Integer aRowCount, Integer InsCol, Integer aColCount,
                                const TSheetInfo& SheetInfo);
  // The same walks made on copies: a name they cannot move refuses the change before anything
  // of the workbook has moved.
  void CheckArrangeInsertRowsAndCols(Integer InsRow, Integer aRowCount, Integer InsCol, Integer aColCount,
                                     const TSheetInfo& SheetInfo) const;
  void CheckInsertSheets(Integer CopyFrom, Integer BeforeSheet, const TSheetInfo& SheetInfo) const;
  // Names local to the deleted sheets go; the others follow the sheets that moved.
  void DeleteSheets(Integer SheetIndex, Integer SheetCount);
  // SheetCount sheets were inserted before BeforeSheet, copies of sheet CopyFrom (-1: new
  // sheets): the names of the copied sheet, and workbook names that point at it, get a copy
  // local to each new sheet; every name follows the sheets that moved.
  void InsertSheets(Integer CopyFrom, Integer BeforeSheet, Integer SheetCount, const TSheetInfo& SheetInfo);
};

// The SHRFMLA records of a sheet while it loads, found by key.
class TShrFmlaRecordList : public TRecordListOf<TShrFmlaRecord> {
 public:
  bool Sorted = true;
  Integer Add(std::unique_ptr<TShrFmlaRecord> Item) override {
    Sorted = false;
    return TRecordListOf::Add(std::move(Item));
  }
  void Sort();
  // Sorts when needed, then bisects; Index is the match or where it belongs.
  bool Find(Cardinal aKey, Integer& Index);
};
