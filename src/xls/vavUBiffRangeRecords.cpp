/*
 * Keeps the rectangular cell ranges behind range records such as merged cells, and keeps them in
 * step with row and column inserts, deletes and copies. TRangeValuesList loads ranges with
 * ReadContinuedWord, absorbs overlaps into a new range, shifts, deletes and duplicates ranges, and
 * writes them in chunks of MaxRangesPerRecord per record. TMergedCells owns one list and drives
 * it. On insert-and-copy, existing ranges are shifted first, and then those inside the moved
 * source block are copied. On delete, ranges inside the block are dropped first, and then the rest
 * are shifted back.
 */
#include "xls/vavUBiffRangeRecords.h"

#include <algorithm>

// ---------------------------------------------------------------------------------------------
// TRangeValuesList

bool TRangeValuesList::Valid(Integer FirstRow, Integer FirstCol, Integer LastCol, Integer LastRow) {
  if (FirstRow < 0 || LastRow < FirstRow || LastRow > TBaseRowColRecord::MaxRow) return false;
  if (FirstCol < 0 || LastCol < FirstCol || LastCol > TBaseRowColRecord::MaxCol) return false;
  // A range of one cell is refused, so a kept range always spans at least two cells; note the odd
  // argument order FirstRow, FirstCol, LastCol, LastRow.
  return !(FirstRow == LastRow && FirstCol == LastCol);
}

void TRangeValuesList::Load(const TBaseRecord& aRecord, Integer aPos) {
  const TBaseRecord* r = &aRecord;
  Integer ofs = aPos;
  // Each read advances r and ofs; the count comes first, then four words per range in the order
  // FirstRow, LastRow, FirstCol, LastCol, which is the order the save methods write.
  const Word n = ReadContinuedWord(r, ofs);
  for (Word i = 0; i < n; ++i) {
    TRangeItem item;
    item.FirstRow = ReadContinuedWord(r, ofs);
    item.LastRow = ReadContinuedWord(r, ofs);
    // Columns past MaxCol are cut to MaxCol; rows are taken as stored.
    item.FirstCol = std::min<Integer>(ReadContinuedWord(r, ofs), TBaseRowColRecord::MaxCol);
    item.LastCol = std::min<Integer>(ReadContinuedWord(r, ofs), TBaseRowColRecord::MaxCol);
    FItems.push_back(item);
  }
}

void TRangeValuesList::AddNewRange(Integer FirstRow, Integer FirstCol, Integer LastCol, Integer LastRow) {
  if (!Valid(FirstRow, FirstCol, LastCol, LastRow)) return;
  // No overlap check is made here; a range that is not valid is silently dropped.
  FItems.push_back({FirstRow, LastRow, FirstCol, LastCol});
}

void TRangeValuesList::PreAddNewRange(Integer& FirstRow, Integer& FirstCol, Integer& LastCol, Integer& LastRow) {
  if (!Valid(FirstRow, FirstCol, LastCol, LastRow)) return;
  // Walks backwards so that Delete(i) never shifts a range not yet visited. Example: a new range
  // of rows 2..3, cols 1..1 that meets a stored range of rows 3..5, cols 0..2 widens to rows 2..5,
  // cols 0..2, and the stored range is removed.
  for (Integer i = Count() - 1; i >= 0; --i) {
    const TRangeItem it = FItems[static_cast<size_t>(i)];
    if (it.FirstRow <= LastRow && it.LastRow >= FirstRow && it.FirstCol <= LastCol && it.LastCol >= FirstCol) {
      FirstRow = std::min(FirstRow, it.FirstRow);
      LastRow = std::max(LastRow, it.LastRow);
      FirstCol = std::min(FirstCol, it.FirstCol);
      LastCol = std::max(LastCol, it.LastCol);
      Delete(i);
    }
  }
}

// The counts may be negative, since deletes pass -aCount. Example: deleting 3 rows at 10 turns
// rows 12..20 into 9..17, and the clamp lifts the first row to 10. Inserting 2 rows at 5 turns
// rows 3..6 into 3..8, because only the last row is at or after 5.
void TRangeValuesList::ArrangeInsertRowsAndCols(Integer InsRowPos, Integer InsRowCount, Integer InsColCount,
                                                Integer InsColPos) {
  for (TRangeItem& it : FItems) {
    if (InsRowCount != 0) {
      if (it.FirstRow >= InsRowPos) it.FirstRow = std::clamp(it.FirstRow + InsRowCount, InsRowPos, TBaseRowColRecord::MaxRow);
      if (it.LastRow >= InsRowPos) it.LastRow = std::clamp(it.LastRow + InsRowCount, it.FirstRow, TBaseRowColRecord::MaxRow);
    }
    if (InsColCount != 0) {
      if (it.FirstCol >= InsColPos) it.FirstCol = std::clamp(it.FirstCol + InsColCount, InsColPos, TBaseRowColRecord::MaxCol);
      if (it.LastCol >= InsColPos) it.LastCol = std::clamp(it.LastCol + InsColCount, it.FirstCol, TBaseRowColRecord::MaxCol);
    }
  }
}

void TRangeValuesList::DeleteRows(Integer aPos, Integer aCount, bool UseCols, bool KeepSingle) {
  for (Integer i = Count() - 1; i >= 0; --i) {
    const TRangeItem& it = FItems[static_cast<size_t>(i)];
    const Integer first = UseCols ? it.FirstCol : it.FirstRow;
    const Integer last = UseCols ? it.LastCol : it.LastRow;
    const bool thin = UseCols ? it.FirstRow == it.LastRow : it.FirstCol == it.LastCol;
    // Removes ranges lying wholly inside [aPos, aPos + aCount). Without KeepSingle it also removes
    // a one-wide range ending exactly at aPos + aCount. Example: deleting rows 4..5 removes rows
    // 4..6 of a single column, which would otherwise shrink to a single cell.
    if (first >= aPos && (last < aPos + aCount || (!KeepSingle && last == aPos + aCount && thin))) Delete(i);
  }
}

void TRangeValuesList::DeleteSingleCells() {
  std::erase_if(FItems, [](const TRangeItem& it) { return it.FirstRow == it.LastRow && it.FirstCol == it.LastCol; });
}

void TRangeValuesList::CopyRowsExclusive(Integer First, Integer Last, bool UseCols, Integer aCount, Integer Dest) {
  const Integer n = Last - First + 1;
  const Integer inserted = n * aCount;
  // This runs after the insertion, so a source at or after Dest has already moved down by
  // inserted. Example: First 10, Last 11, aCount 3, Dest 5 gives n 2, inserted 6 and source
  // 16..17; the copies land at 5..6, 7..8 and 9..10.
  const Integer srcFirst = First < Dest ? First : First + inserted;
  const Integer srcLast = srcFirst + n - 1;
  const Integer limit = UseCols ? TBaseRowColRecord::MaxCol : TBaseRowColRecord::MaxRow;
  // Only the ranges present before the loop are scanned, so the copies appended here are never
  // copied again.
  const size_t existing = FItems.size();
  for (size_t i = 0; i < existing; ++i) {
    const TRangeItem it = FItems[i];
    const Integer f = UseCols ? it.FirstCol : it.FirstRow;
    const Integer l = UseCols ? it.LastCol : it.LastRow;
    // Only ranges lying wholly inside the source block are copied.
    if (f < srcFirst || l > srcLast) continue;
    for (Integer k = 0; k < aCount; ++k) {
      const Integer shift = Dest + k * n - srcFirst;
      if (l + shift > limit) RaiseXls(XlsMsg::TooManyEntries, {Int64{l + shift}, Int64{limit}});
      TRangeItem copy = it;
      if (UseCols) {
        copy.FirstCol += shift;
        copy.LastCol += shift;
      } else {
        copy.FirstRow += shift;
        copy.LastRow += shift;
      }
      FItems.push_back(copy);
    }
  }
}

void TRangeValuesList::CopyRowsInclusive(Integer First, Integer Last, bool UseCols, Integer& Maximum,
                                         Integer& Minimum, Integer aCount, Integer Dest) {
  const Integer n = Last - First + 1;
  const Integer inserted = n * aCount;
  // A count of zero or less changes nothing, including Maximum and Minimum.
  if (aCount <= 0) return;
  const bool blockAbove = First < Dest;
  const Integer srcFirst = blockAbove ? First : First + inserted;
  const Integer srcLast = srcFirst + n - 1;
  const Integer limit = UseCols ? TBaseRowColRecord::MaxCol : TBaseRowColRecord::MaxRow;
  // Example: Dest 5 with 6 inserted gives insLast 10; only this end of the inserted block is
  // checked against the limit.
  const Integer insLast = Dest + inserted - 1;
  if (insLast > limit) RaiseXls(XlsMsg::TooManyEntries, {Int64{insLast}, Int64{limit}});
  auto set = [UseCols](TRangeItem& it, Integer f, Integer l) {
    (UseCols ? it.FirstCol : it.FirstRow) = f;
    (UseCols ? it.LastCol : it.LastRow) = l;
  };
  auto grow = [&](Integer f, Integer l) {
    Minimum = std::min(Minimum, f);
    Maximum = std::max(Maximum, l);
  };
  const size_t existing = FItems.size();
  for (size_t i = 0; i < existing; ++i) {
    TRangeItem& it = FItems[i];
    const Integer f = UseCols ? it.FirstCol : it.FirstRow;
    const Integer l = UseCols ? it.LastCol : it.LastRow;
    if (l < srcFirst || f > srcLast) continue;
    // The source lies above, and the range ends just before the insertion and reaches back over
    // the source start, so it is stretched through the inserted block instead of being copied.
    if (blockAbove && l == Dest - 1 && f <= srcFirst) {
      set(it, f, insLast);
      grow(f, insLast);
      continue;
    }
    // The mirror case: the source lies below, and the range starts just after the inserted block
    // and covers the source end, so it is stretched back to Dest.
    if (!blockAbove && f == insLast + 1 && l >= srcLast) {
      set(it, Dest, l);
      grow(Dest, l);
      continue;
    }
    if (blockAbove ? l >= Dest : f <= insLast) continue;  // already stretched by the insertion
    const TRangeItem source = it;
    // A range that covers the whole source gets a single copy spanning all aCount inserted blocks;
    // a partial overlap, handled below, copies only its overlapping part into each block.
    if (f <= srcFirst && l >= srcLast) {
      TRangeItem copy = source;
      set(copy, Dest, insLast);
      FItems.push_back(copy);
      grow(Dest, insLast);
      continue;
    }
    const Integer cutFirst = std::max(f, srcFirst), cutLast = std::min(l, srcLast);
    for (Integer k = 0; k < aCount; ++k) {
      const Integer shift = Dest + k * n - srcFirst;
      TRangeItem copy = source;
      set(copy, cutFirst + shift, cutLast + shift);
      FItems.push_back(copy);
      grow(cutFirst + shift, cutLast + shift);
    }
  }
}

Integer TRangeValuesList::RecordSizeR(Integer Line, Integer n) const {
  // With n ranges, chunk Line holds what is left after the earlier full chunks, up to
  // MaxRangesPerRecord; a chunk past the end counts 0 ranges, leaving only the count word and
  // FOtherDataLen.
  const Integer inThis = std::min(MaxRangesPerRecord, n - Line * MaxRangesPerRecord);
  return FOtherDataLen + 2 + 8 * std::max(0, inThis);
}

void TRangeValuesList::SaveToStreamR(TOle2File& DataStream, Integer Line) const {
  const Integer from = Line * MaxRangesPerRecord;
  const Integer to = std::min(Count(), from + MaxRangesPerRecord);
  // Writes only the body; the caller writes the header beforehand, sized by RecordSizeR for the
  // same chunk.
  DataStream.Write16(static_cast<Word>(std::max(0, to - from)));
  for (Integer i = from; i < to; ++i) {
    const TRangeItem& it = FItems[static_cast<size_t>(i)];
    for (Integer v : {it.FirstRow, it.LastRow, it.FirstCol, it.LastCol}) DataStream.Write16(static_cast<Word>(v));
  }
}

Integer TRangeValuesList::CountRangeRecords(const TXlsCellRange& CellRange) const {
  return static_cast<Integer>(std::count_if(FItems.begin(), FItems.end(), [&](const TRangeItem& r) { return Inside(r, CellRange); }));
}

void TRangeValuesList::SaveRangeToStreamR(TOle2File& DataStream, Integer Line, const TXlsCellRange& CellRange,
                                          Integer n) const {
  const Integer from = Line * MaxRangesPerRecord;
  const Integer to = std::min(n, from + MaxRangesPerRecord);
  DataStream.Write16(static_cast<Word>(std::max(0, to - from)));
  // Ranges are numbered only among those for which Inside holds, so chunk boundaries match the n
  // that CountRangeRecords gave.
  Integer seen = 0;
  for (const TRangeItem& it : FItems) {
    if (!Inside(it, CellRange)) continue;
    if (seen >= from && seen < to)
      for (Integer v : {it.FirstRow, it.LastRow, it.FirstCol, it.LastCol}) DataStream.Write16(static_cast<Word>(v));
    ++seen;
  }
}

// ---------------------------------------------------------------------------------------------
// TRangeEntry, TMergedCells

void TRangeEntry::ArrangeInsertRowsAndCols(Integer InsRowPos, Integer InsRowCount, const TSheetInfo&,
                                           Integer InsColCount, Integer InsColPos) {
  RangeValuesList->ArrangeInsertRowsAndCols(InsRowPos, InsRowCount, InsColCount, InsColPos);
}

std::unique_ptr<TRangeEntry> TMergedCells::DoCopyTo() const {
  auto copy = std::make_unique<TMergedCells>();
  copy->RangeValuesList->CopyFrom(*RangeValuesList);
  return copy;
}

void TMergedCells::LoadFromStream(std::unique_ptr<TBaseRecord> First) {
  // Clearing first makes a reload replace the ranges rather than add to them.
  RangeValuesList->Clear();
  RangeValuesList->Load(*First, 0);
}

void TMergedCells::SaveToStream(TOle2File& DataStream) const {
  const Integer n = RangeValuesList->Count();
  // An empty list writes no record at all, which matches TotalSize giving 0.
  if (n == 0) return;
  for (Integer line = 0; line < RangeValuesList->RepeatCountR(n); ++line) {
    DataStream.WriteHeader(Id_, static_cast<Word>(RangeValuesList->RecordSizeR(line, n)));
    RangeValuesList->SaveToStreamR(DataStream, line);
  }
}

void TMergedCells::SaveRangeToStream(TOle2File& DataStream, const TXlsCellRange& CellRange) const {
  const Integer n = RangeValuesList->CountRangeRecords(CellRange);
  if (n == 0) return;
  for (Integer line = 0; line < RangeValuesList->RepeatCountR(n); ++line) {
    DataStream.WriteHeader(Id_, static_cast<Word>(RangeValuesList->RecordSizeR(line, n)));
    RangeValuesList->SaveRangeToStreamR(DataStream, line, CellRange, n);
  }
}

Int64 TMergedCells::TotalSize() const {
  const Integer n = RangeValuesList->Count();
  return n == 0 ? 0 : RangeValuesList->TotalSizeR(n);
}

Int64 TMergedCells::TotalRangeSize(const TXlsCellRange& CellRange) const {
  const Integer n = RangeValuesList->CountRangeRecords(CellRange);
  return n == 0 ? 0 : RangeValuesList->TotalSizeR(n);
}

void TMergedCells::ArrangeInsertRowsAndCols(Integer InsRowPos, Integer InsRowCount, const TSheetInfo& SheetInfo,
                                           Integer InsColCount, Integer InsColPos) {
  TRangeEntry::ArrangeInsertRowsAndCols(InsRowPos, InsRowCount, SheetInfo, InsColCount, InsColPos);
  // Shifting and clamping at the sheet edge can shrink a range to one cell, and such ranges are
  // removed.
  RangeValuesList->DeleteSingleCells();
}

void TMergedCells::InsertAndCopyRowsOrCols(Integer FirstRow, Integer LastRow, bool UseCols, const TSheetInfo& SheetInfo,
                                           Integer aCount, Integer DestRow) {
  const Integer inserted = (LastRow - FirstRow + 1) * aCount;
  // For columns, DestRow is used as the column position of the insertion.
  if (UseCols) ArrangeInsertRowsAndCols(0, 0, SheetInfo, inserted, DestRow);
  else ArrangeInsertRowsAndCols(DestRow, inserted, SheetInfo, 0, 0);
  RangeValuesList->CopyRowsExclusive(FirstRow, LastRow, UseCols, aCount, DestRow);
}

void TMergedCells::DeleteRowsOrCols(Integer aRow, Integer aCount, bool UseCols, const TSheetInfo& SheetInfo) {
  // Ranges inside the block must go before the shift, because the shift would clamp them onto aRow
  // instead of removing them.
  RangeValuesList->DeleteRows(aRow, aCount, UseCols, false);
  if (UseCols) ArrangeInsertRowsAndCols(0, 0, SheetInfo, -aCount, aRow);
  else ArrangeInsertRowsAndCols(aRow, -aCount, SheetInfo, 0, 0);
}

bool TMergedCells::CheckCell(Integer aRow, Integer aCol, TXlsCellRange& CellBounds) const {
  for (Integer i = 0; i < RangeValuesList->Count(); ++i) {
    const TRangeItem& it = (*RangeValuesList)[i];
    // The first range holding the cell is reported.
    if (aRow >= it.FirstRow && aRow <= it.LastRow && aCol >= it.FirstCol && aCol <= it.LastCol) {
      CellBounds = MergedCell(i);
      return true;
    }
  }
  return false;
}

void TMergedCells::UnMergeCells(Integer FirstRow, Integer FirstCol, Integer LastCol, Integer LastRow) {
  for (Integer i = RangeValuesList->Count() - 1; i >= 0; --i)
    if ((*RangeValuesList)[i] == TRangeItem{FirstRow, LastRow, FirstCol, LastCol}) RangeValuesList->Delete(i);
}

TXlsCellRange TMergedCells::MergedCell(Integer Index) const {
  const TRangeItem& it = (*RangeValuesList)[Index];
  return TXlsCellRange{it.FirstCol, it.FirstRow, it.LastCol, it.LastRow};
}
