/*
 * Reads and writes conditional formats. A TCondFmt takes the bounds and range list of a CONDFMT
 * record, then as many CF records as that record's first word announces; each CF is checked as it
 * loads. Saving writes the CONDFMT header and its share of the ranges, followed each time by all
 * the CF records, so the conditions are sized once per repeated record. Inserting, copying and
 * deleting rows or columns moves the range list and the overall bounds, and shifts the references
 * inside each condition's two formulas, which end the CF body with the second formula last.
 */
#include "xls/vavUBiffCondFmt.h"

#include <algorithm>
#include <utility>

#include "xls/vavUBiffRecordFactory.h"
#include "xls/vavUBiffTokenArray.h"
#include "xls/vavUOle2Impl.h"

// ---------------------------------------------------------------------------------------------
// TCFRecord

TCFRecord::TCFRecord(Word aId, ArrayOfByte aData) : TRecordOf(aId, std::move(aData)) {
  // The first word holds the condition type in its low byte and the operator in its high byte.
  CfType = static_cast<Byte>(GetWord(Data, 0) & 0xFF);
  Op = static_cast<Byte>(GetWord(Data, 0) >> 8);
  Cce1 = GetWord(Data, 2);
  Cce2 = GetWord(Data, 4);
  // Both formulas must fit after the six header bytes. Summing in size_t keeps two large lengths
  // from wrapping; a 40-byte body with Cce1 20 and Cce2 20 needs 46 bytes and is refused.
  if (static_cast<size_t>(Cce1) + Cce2 + 6 > Data.size()) RaiseXls(XlsMsg::ReadingRecord);
  // A condition whose formula holds a byte that is no token of the format is damaged: it
  // refuses the file as it loads, rather than being read or moved as some other token.
  const size_t size = Data.size();
  // The first formula lies just before the second, and the second ends the body. With a 50-byte
  // body, Cce1 8 and Cce2 4, the formulas span 38..46 and 46..50.
  for (const auto& [first, end] : {std::pair{size - Cce1 - Cce2, size - Cce2}, std::pair{size - Cce2, size}}) {
    const Integer foreign = FirstForeignTokenByte(Data, first, end);
    // A non-negative result is the offending byte, and it is carried into the error message.
    if (foreign >= 0) RaiseXls(XlsMsg::BadCondFmt, {Int64{foreign}});
  }
}

void TCFRecord::ArrangeInsertRowsAndCols(Integer aRowPos, Integer aRowCount, Integer aColPos, Integer aColCount,
                                         const TSheetInfo& SheetInfo) {
  // The offsets are taken from the end of the body, as in the constructor; an empty formula is
  // left untouched.
  const Integer size = DataSize();
  try {
    if (Cce1 != 0)
      ArrangeInsertRowsAndColsTokens(Data, size - Cce1 - Cce2, size - Cce2, true, SheetInfo, 0, aColCount, aColPos, 0,
                                     aRowCount, aRowPos);
    if (Cce2 != 0)
      ArrangeInsertRowsAndColsTokens(Data, size - Cce2, size, true, SheetInfo, 0, aColCount, aColPos, 0, aRowCount,
                                     aRowPos);
  } catch (const ETokenException& e) {
    // A token the shifting cannot handle becomes the conditional-format error carrying its id.
    RaiseXls(XlsMsg::BadCondFmt, {Int64{e.Token}});
  }
}

// ---------------------------------------------------------------------------------------------
// TCondFmt

void TCondFmt::Clear() {
  CFs.Clear();
  RangeValuesList->Clear();
}

// The copy takes the ranges, flag, bounds and every condition, so it can be changed apart from the
// original.
std::unique_ptr<TRangeEntry> TCondFmt::DoCopyTo() const {
  auto copy = std::make_unique<TCondFmt>();
  copy->RangeValuesList->CopyFrom(*RangeValuesList);
  copy->Flag = Flag;
  copy->AllRange = AllRange;
  copy->CFs.CopyFrom(&CFs);
  return copy;
}

void TCondFmt::LoadFromStream(std::unique_ptr<TBaseRecord> First) {
  Clear();
  const TBaseRecord* r = First.get();
  // Offset 2 skips the condition count, which the two-argument loader reads before the record is
  // handed over.
  Integer ofs = 2;
  Flag = ReadContinuedWord(r, ofs);
  AllRange.R1 = ReadContinuedWord(r, ofs);
  AllRange.R2 = ReadContinuedWord(r, ofs);
  AllRange.C1 = ReadContinuedWord(r, ofs);
  AllRange.C2 = ReadContinuedWord(r, ofs);
  // The ranges start at byte 12, after the count, the flag and the four bound words.
  RangeValuesList->Load(*First, 12);
}

void TCondFmt::LoadFromStream(TOle2File& DataStream, TRecordHeader& RecordHeader, std::unique_ptr<TBaseRecord> First) {
  // The count is read before the record is moved into the loader and freed.
  const Word count = GetWord(First->Data, 0);
  LoadFromStream(std::move(First));
  for (Word i = 0; i < count; ++i) {
    std::unique_ptr<TBaseRecord> r = ReadSectionRecord(DataStream, RecordHeader);
    if (r->Id != TCFRecord::Id_) RaiseXls(XlsMsg::InvalidCondFmt);
    // Each record carrying the CF id is taken as a TCFRecord and owned by CFs.
    CFs.Add(std::unique_ptr<TCFRecord>(static_cast<TCFRecord*>(r.release())));
  }
}

void TCondFmt::SaveRecords(TOle2File& DataStream, const TXlsCellRange* CellRange) const {
  // With a cell range, only the ranges within it count. A count of zero writes no record at all
  // rather than an empty one.
  const Integer n = CellRange ? RangeValuesList->CountRangeRecords(*CellRange) : RangeValuesList->Count();
  if (n == 0) return;
  // Each repeated CONDFMT holds one share of the ranges, sized by RecordSizeR, and is followed by
  // all the conditions again.
  for (Integer line = 0; line < RangeValuesList->RepeatCountR(n); ++line) {
    DataStream.WriteHeader(Id_, static_cast<Word>(RangeValuesList->RecordSizeR(line, n)));
    DataStream.Write16(static_cast<Word>(CFs.Count()));
    // The overall bounds are written as they are, even when only part of the ranges is saved.
    for (Word w : {Flag, AllRange.R1, AllRange.R2, AllRange.C1, AllRange.C2}) DataStream.Write16(w);
    if (CellRange)
      RangeValuesList->SaveRangeToStreamR(DataStream, line, *CellRange, n);
    else
      RangeValuesList->SaveToStreamR(DataStream, line);
    CFs.SaveToStream(DataStream);
  }
}

Int64 TCondFmt::SizeFor(Integer n) const {
  // The conditions follow every repeated CONDFMT, so their size is multiplied by the repeat count.
  // If the ranges need 2 records and the CFs take 100 bytes, the conditions add 200.
  return n == 0 ? 0 : RangeValuesList->TotalSizeR(n) + RangeValuesList->RepeatCountR(n) * CFs.TotalSize();
}

void TCondFmt::SaveToStream(TOle2File& DataStream) const { SaveRecords(DataStream, nullptr); }

void TCondFmt::SaveRangeToStream(TOle2File& DataStream, const TXlsCellRange& CellRange) const {
  SaveRecords(DataStream, &CellRange);
}

Int64 TCondFmt::TotalSize() const { return SizeFor(RangeValuesList->Count()); }

Int64 TCondFmt::TotalRangeSize(const TXlsCellRange& CellRange) const {
  return SizeFor(RangeValuesList->CountRangeRecords(CellRange));
}

void TCondFmt::ArrangeInsertRowsAndCols(Integer InsRowPos, Integer InsRowCount, const TSheetInfo& SheetInfo,
                                        Integer InsColCount, Integer InsColPos) {
  // The ranges move only when the insert point lies at or before the far edge of the bounds; an
  // insert wholly beyond them touches no range.
  if (AllRange.R2 >= InsRowPos || AllRange.C2 >= InsColPos)
    RangeValuesList->ArrangeInsertRowsAndCols(InsRowPos, InsRowCount, InsColCount, InsColPos);
  if (InsRowCount != 0 && AllRange.R2 >= InsRowPos) {
    // The near bound moves only when it lies at or after the insert point, so an insert inside the
    // bounds widens them. Rows 5..10 with 3 rows inserted at 7 become 5..13, and with 3 rows at 2
    // they become 8..13.
    if (AllRange.R1 >= InsRowPos) IncWordClamped(AllRange.R1, InsRowCount, 65535, InsRowPos);
    IncWordClamped(AllRange.R2, InsRowCount, 65535, AllRange.R1);
  }
  if (InsColCount != 0 && AllRange.C2 >= InsColPos) {
    if (AllRange.C1 >= InsColPos) IncWordClamped(AllRange.C1, InsColCount, 255, InsColPos);
    IncWordClamped(AllRange.C2, InsColCount, 255, AllRange.C1);
  }
  // The condition formulas are shifted whether or not the bounds moved.
  CFs.ArrangeInsertRowsAndCols(InsRowPos, InsRowCount, InsColPos, InsColCount, SheetInfo);
}

void TCondFmt::InsertAndCopyRowsOrCols(Integer FirstRow, Integer LastRow, bool UseCols, const TSheetInfo& SheetInfo,
                                       Integer aCount, Integer DestRow) {
  const Integer low = UseCols ? AllRange.C1 : AllRange.R1;
  const Integer high = UseCols ? AllRange.C2 : AllRange.R2;
  // Whether the copied block overlaps the bounds is decided before the insert moves them.
  const bool meets = FirstRow <= high && LastRow >= low;
  const Integer inserted = (LastRow - FirstRow + 1) * aCount;
  // Room for the copies is opened first: aCount blocks of LastRow - FirstRow + 1. Copying rows
  // 4..6 twice inserts 6 rows at DestRow.
  if (UseCols)
    ArrangeInsertRowsAndCols(0, 0, SheetInfo, inserted, DestRow);
  else
    ArrangeInsertRowsAndCols(DestRow, inserted, SheetInfo, 0, 0);
  if (!meets) return;
  Integer minimum = UseCols ? AllRange.C1 : AllRange.R1;
  Integer maximum = UseCols ? AllRange.C2 : AllRange.R2;
  RangeValuesList->CopyRowsInclusive(FirstRow, LastRow, UseCols, maximum, minimum, aCount, DestRow);
  Word& r1 = UseCols ? AllRange.C1 : AllRange.R1;
  Word& r2 = UseCols ? AllRange.C2 : AllRange.R2;
  // The bounds only ever widen here, taking the smaller minimum and the larger maximum.
  r1 = static_cast<Word>(std::min<Integer>(r1, minimum));
  r2 = static_cast<Word>(std::max<Integer>(r2, maximum));
}

void TCondFmt::DeleteRowsOrCols(Integer aRow, Integer aCount, bool UseCols, const TSheetInfo& SheetInfo) {
  // The ranges are cut first, then a negative count shifts the bounds and formulas back through
  // the insert path.
  RangeValuesList->DeleteRows(aRow, aCount, UseCols, true);
  if (UseCols)
    ArrangeInsertRowsAndCols(0, 0, SheetInfo, -aCount, aRow);
  else
    ArrangeInsertRowsAndCols(aRow, -aCount, SheetInfo, 0, 0);
}
