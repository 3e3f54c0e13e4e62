/*
 * Keeps column settings as one entry per column in a list sorted by column. Loading expands each
 * COLINFO record into single-column entries, and saving joins adjacent columns with equal width,
 * XF and options back into one record each. Add clears Sorted, and Find, the save and size methods
 * and the column edits sort before use, so entries may be appended in any order. WriteRuns both
 * writes and counts, so the size reported matches the bytes written for the same entries.
 */
#include "xls/vavUBiffColInfo.h"

#include <algorithm>

#include "xls/vavUBiffCellRecords.h"
#include "xls/vavUBiffOtherRecords.h"

// 10 bytes are the five words D reads unconditionally; the sixth, reserved word is optional.
TColInfoRecord::TColInfoRecord(Word aId, ArrayOfByte aData) : TRecordOf(aId, RequireDataSize(aId, std::move(aData), 10)) {}

TColInfoDat TColInfoRecord::D() const {
  TColInfoDat d;
  d.FirstColumn = GetWord(Data, 0);
  d.LastColumn = GetWord(Data, 2);
  d.Width = GetWord(Data, 4);
  d.XF = GetWord(Data, 6);
  d.Options = GetWord(Data, 8);
  // A ten-byte body has no reserved word, and it then reads as 0.
  d.Reserved = Data.size() >= 12 ? GetWord(Data, 10) : 0;
  return d;
}

void TColInfoList::Sort() {
  // stable_sort keeps entries that share a column in the order they were appended.
  std::stable_sort(FItems.begin(), FItems.end(), [](const auto& a, const auto& b) { return a->Column < b->Column; });
  Sorted = true;
}

bool TColInfoList::Find(Integer aColumn, Integer& Index) {
  if (!Sorted) Sort();
  // An empty list gives hi = -1, so the loop does not run and Index ends as 0.
  Integer lo = 0, hi = Count() - 1;
  while (lo <= hi) {
    Integer mid = lo + (hi - lo) / 2;
    Integer c = FItems[static_cast<size_t>(mid)]->Column;
    if (c == aColumn) {
      Index = mid;
      return true;
    }
    if (c < aColumn) lo = mid + 1;
    else hi = mid - 1;
  }
  // On a miss, lo is the first entry with a larger column, so inserting there keeps the order.
  // With columns 2, 5, 9 and aColumn 6: mid 1 (5 < 6) gives lo 2, then mid 2 (9 > 6) gives hi 1,
  // so Index is 2.
  Index = lo;
  return false;
}

void TColInfoList::AddRecord(std::unique_ptr<TColInfoRecord> R) {
  const TColInfoDat d = R->D();
  // The run comes from the file: it is cut to the sheet's columns before entries are made.
  const Integer last = std::min<Integer>(d.LastColumn, TBaseRowColRecord::MaxCol);
  // Other writers' records may overlap: a column keeps one entry, set by the record read last,
  // as other readers take it. The list stays sorted, so each column is found by bisecting.
  for (Integer c = d.FirstColumn; c <= last; ++c) {
    Integer index = 0;
    // The list stays sorted after each insert at the Find index, which the next column's bisection
    // relies on.
    if (Find(c, index)) {
      TColInfo& entry = *FItems[static_cast<size_t>(index)];
      entry.Width = d.Width;
      entry.XF = d.XF;
      entry.Options = d.Options;
    } else {
      Insert(index, std::make_unique<TColInfo>(static_cast<Word>(c), d.Width, d.XF, d.Options));
    }
  }
}

void TColInfoList::CopyFrom(const TColInfoList& aColInfoList) {
  Clear();
  // Add marks the list unsorted, so the copy sorts again on its first Find, save or edit.
  for (const auto& c : aColInfoList.FItems) Add(std::make_unique<TColInfo>(c->Column, c->Width, c->XF, c->Options));
}

Int64 TColInfoList::WriteRuns(TOle2File* DataStream, Integer First, Integer Last) const {
  Int64 size = 0;
  Integer i = First;
  while (i <= Last) {
    const TColInfo& head = *FItems[static_cast<size_t>(i)];
    if (head.Column > TBaseRowColRecord::MaxCol) break;  // every later entry lies beyond it
    Integer j = i + 1;
    // A run grows only while the next entry has equal settings and the very next column, so a gap
    // ends it. Columns 3, 4 and 6 with equal settings give two records, 3-4 and 6-6.
    while (j <= Last && FItems[static_cast<size_t>(j)]->IsEqual(head) &&
           FItems[static_cast<size_t>(j)]->Column == FItems[static_cast<size_t>(j - 1)]->Column + 1)
      ++j;
    const Integer lastColumn = std::min<Integer>(FItems[static_cast<size_t>(j - 1)]->Column, TBaseRowColRecord::MaxCol);
    if (DataStream) {
      // Each record has a 12-byte body: first column, last column, width, XF, options and a zero
      // reserved word. With its 4-byte header, that is the 16 counted below.
      DataStream->WriteHeader(TColInfoRecord::Id_, 12);
      for (Word v : {head.Column, static_cast<Word>(lastColumn), head.Width, head.XF, head.Options, Word{0}})
        DataStream->Write16(v);
    }
    // The bytes are counted whether or not a stream is given.
    size += 16;
    i = j;
  }
  return size;
}

void TColInfoList::SaveToStream(TOle2File& DataStream) {
  Sort();
  // An empty list gives Last = -1, so nothing is written.
  WriteRuns(&DataStream, 0, Count() - 1);
}

Int64 TColInfoList::TotalSize() {
  Sort();
  return WriteRuns(nullptr, 0, Count() - 1);
}

bool TColInfoList::Slice(const TXlsCellRange& CellRange, Integer& First, Integer& Last) {
  Sort();
  First = -1;
  Last = -1;
  for (Integer i = 0; i < Count(); ++i) {
    const Integer c = FItems[static_cast<size_t>(i)]->Column;
    // First is the first entry at or right of Left, and Last is the last entry at or left of
    // Right. With columns 1 and 5 and a range of 2..4, First is 1 and Last is 0, so the range
    // holds nothing.
    if (First < 0 && c >= CellRange.Left) First = i;
    if (c <= CellRange.Right) Last = i;
  }
  return First >= 0 && Last >= 0 && Last >= First;
}

void TColInfoList::SaveRangeToStream(TOle2File& DataStream, const TXlsCellRange& CellRange) {
  Integer first, last;
  if (Slice(CellRange, first, last)) WriteRuns(&DataStream, first, last);
}

Int64 TColInfoList::TotalRangeSize(const TXlsCellRange& CellRange) {
  Integer first, last;
  return Slice(CellRange, first, last) ? WriteRuns(nullptr, first, last) : 0;
}

void TColInfoList::ArrangeInsertCols(Integer DestCol, Integer aColCount, const TSheetInfo& SheetInfo) {
  // Only an insert into this same sheet moves the columns; an insert on another sheet leaves the
  // list as it is.
  if (SheetInfo.FormulaSheet != SheetInfo.InsSheet) return;
  Sort();
  // Entries moved past the last column leave the sheet, as their cells would; kept, a later
  // delete would bring them back.
  for (Integer i = Count() - 1; i >= 0 && FItems[static_cast<size_t>(i)]->Column >= DestCol; --i) {
    const Integer moved = FItems[static_cast<size_t>(i)]->Column + aColCount;
    if (moved > TBaseRowColRecord::MaxCol) Delete(i);
    else FItems[static_cast<size_t>(i)]->Column = static_cast<Word>(moved);
  }
}

void TColInfoList::CopyCols(Integer FirstCol, Integer LastCol, Integer DestCol, Integer aColCount, const TSheetInfo&) {
  Sort();
  // Copy k lands k * (LastCol - FirstCol + 1) columns after DestCol. Copying columns 2..3 to 10
  // twice gives 10, 11 and then 12, 13.
  for (Integer k = 0; k < aColCount; ++k) {
    for (Integer i = 0; i < Count(); ++i) {
      const TColInfo& src = *FItems[static_cast<size_t>(i)];
      if (src.Column < FirstCol) continue;
      if (src.Column > LastCol) break;
      const Integer n = src.Column + DestCol - FirstCol + k * (LastCol - FirstCol + 1);
      // A target equal to the source column is skipped, so the entry being read is never replaced
      // by itself.
      if (n < 0 || n > 256 || n == src.Column) continue;
      auto entry = std::make_unique<TColInfo>(static_cast<Word>(n), src.Width, src.XF, src.Options);
      Integer index = 0;
      // An entry already at the target is replaced, so the copied settings win.
      if (Find(n, index)) {
        Delete(index);
        Insert(index, std::move(entry));
      } else {
        Insert(index, std::move(entry));
        // An insert at or before i shifts the source entry one place right. Advancing i keeps the
        // loop from reading the new entry as the next source.
        if (index <= i) ++i;
      }
    }
  }
}

void TColInfoList::DeleteCols(Integer aCol, Integer aColCount) {
  if (aColCount <= 0) return;
  Sort();
  for (Integer i = Count() - 1; i >= 0; --i) {
    TColInfo& c = *FItems[static_cast<size_t>(i)];
    // Entries inside the deleted block go, and those after it move left by aColCount. The backward
    // walk stops at the first entry left of aCol.
    if (c.Column < aCol) break;
    if (c.Column < aCol + aColCount)
      Delete(i);
    else
      c.Column = static_cast<Word>(c.Column - aColCount);
  }
}

void TColInfoList::CalcGuts(TGutsRecord& Guts) const {
  Integer level = 0;
  // The GUTS record gets the deepest outline level of any column, or 0 for an empty list.
  for (const auto& c : FItems) level = std::max(level, c->GetColOutlineLevel());
  Guts.SetColLevel(level);
}
