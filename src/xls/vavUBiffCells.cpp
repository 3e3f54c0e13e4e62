/*
 * Holds a worksheet's cells in memory, moves them as rows and columns change, and writes them out.
 * TCellList reads and writes single cells, choosing a record type from the variant's kind. It
 * shares the row-record list that TCells owns, so setting or clearing a cell also adds, narrows or
 * trims ROW records in the list TCells writes. TCells loads cells, including RK, NUMBER and MULRK
 * data kept by value, keeps each ROW record's column bounds in step with its cells, and writes a
 * DIMENSIONS record followed by blocks of 32 rows. TRangeList passes each call on to every
 * non-null range entry.
 */
#include "xls/vavUBiffCells.h"

#include "xls/vavUWorkbookGlobals.h"

#include <algorithm>
#include <bit>

namespace {

// Takes ownership of DoCopyTo's result as a cell record; the static_cast relies on a cell record's
// copy being a cell record.
std::unique_ptr<TCellRecord> CopyCell(const TCellRecord& r) {
  return std::unique_ptr<TCellRecord>(static_cast<TCellRecord*>(r.DoCopyTo().release()));
}

bool IsString(Word kind) { return kind == varOleStr || kind == 0x48 || kind == varString || kind == varUString; }
// Kind 7 is the date kind inside the first range, so SetValueX2 reads dates with AsDouble like any
// other number and can apply the 1904 shift to them.
bool IsNumber(Word kind) { return (kind >= 2 && kind <= 7) || (kind >= 16 && kind <= 20) || (kind >= 0x10F && kind <= 0xFFF); }
}  // namespace

// ---------------------------------------------------------------------------------------------
// TCellList: single cells

void TCellList::CheckRowCol(Integer Row, Integer Col) {
  // Rows 0..MaxRow and columns 0..MaxCol are accepted, both ends included; anything else raises
  // with the offending number before any state is touched.
  if (Row < 0 || Row > TBaseRowColRecord::MaxRow) RaiseXls(XlsMsg::InvalidRow, {Int64{Row}});
  if (Col < 0 || Col > TBaseRowColRecord::MaxCol) RaiseXls(XlsMsg::InvalidColumn, {Int64{Col}});
}

// Both outputs are reset first, so a missing row or cell returns a default-constructed value with
// no runs.
void TCellList::GetValueX2(Integer Row, Integer Col, TXlsCellValue& V, TRTFRunList& RTFRuns) const {
  CheckRowCol(Row, Col);
  RTFRuns.clear();
  V = TXlsCellValue{};
  TCellRecordList* row = RowList(Row);
  Integer index = 0;
  if (!row || !row->Find(Col, index)) return;
  V.XF = row->XFAt(index);
  const TCellRecord* cell = row->RecordAt(index);
  // A slot with no record object holds a number kept by value (as AddNumbers stores it), read
  // through NumberAt.
  if (!cell) {
    V.Value = Variant(row->NumberAt(index));
    return;
  }
  // 0x0006 is the BIFF FORMULA record id.
  V.IsFormula = cell->Id == 0x0006;
  if (auto* label = dynamic_cast<const TLabelSSTRecord*>(cell)) {
    TRichString rich = label->AsRichString();
    V.Value = Variant(rich.Value);
    RTFRuns = rich.RTFRuns;
  } else if (auto* rstring = dynamic_cast<const TRStringRecord*>(cell)) {
    TRichString rich = rstring->AsRichString();
    V.Value = Variant(rich.Value);
    RTFRuns = rich.RTFRuns;
  } else {
    V.Value = cell->GetValue();
  }
}

// The pool is detached and forgotten; the next Pool() call makes a new one.
void TCellList::Clear() {
  TBaseRowColList::Clear();
  if (FPool) FPool->Detach();
  FPool = nullptr;
}

TXlsCellValue TCellList::GetValue(Integer Row, Integer Col) const {
  TXlsCellValue v;
  TRTFRunList runs;
  GetValueX2(Row, Col, v, runs);
  return v;
}

Integer TCellList::DefaultFormat(Integer Row, Integer Col) const {
  if (FRowRecordList && FRowRecordList->HasRow(Row) && FRowRecordList->Row(Row)->IsFormatted())
    return FRowRecordList->Row(Row)->XF();
  Integer index = 0;
  if (FColInfoList && FColInfoList->Find(Col, index)) return (*FColInfoList)[index]->XF;
  return 15;
}

// Walks down from the last row record and stops at the first row that has a modified record or any
// cell. When Made is true it also stops at Row, so the row about to get a cell survives; when
// false, Row itself may go. For example, if rows 8 and 9 are empty and unmodified and Row is 9
// with Made false, both are deleted.
void TCellList::TrimRows(Integer Row, bool Made) {
  for (Integer r = FRowRecordList->Count() - 1; r >= 0; --r) {
    if (!(r > Row || !Made)) break;
    if (FRowRecordList->HasRow(r) && FRowRecordList->Row(r)->IsModified()) break;
    if (RowList(r) && RowList(r)->Count() > 0) break;
    FRowRecordList->Delete(r);
    // The cell list can be shorter than the row-record list, so its slot is removed only when it
    // exists.
    if (r < Count()) Delete(r);
  }
}

void TCellList::SetValueX2(Integer Row, Integer Col, const TXlsCellValue& Value, const TRTFRunList& RTFRuns,
                           bool Options1904) {
  CheckRowCol(Row, Col);
  // A kind no cell record holds is refused before anything changes, not stored as an empty cell.
  const Word given = Value.Value.VType();
  if (given != varEmpty && given != varNull && given != varBoolean && !IsNumber(given) && !IsString(given))
    RaiseXls(XlsMsg::InvalidCellValue, {VarToStr(Value.Value)});
  const Integer defaultXF = DefaultFormat(Row, Col);
  // The default is what the cell shows already; any other given XF must be one of the list.
  if (FGlobals && Value.XF >= 0 && Value.XF != defaultXF) FGlobals->XF().CheckIndex(Value.XF);
  FRowRecordList->AddRow(Row);
  TCellRecordList* row = RowList(Row);
  Integer index = 0;
  const bool exists = row && row->Find(Col, index);
  // An existing cell keeps its own XF and a new one takes the default; a given XF (>= 0) overrides
  // both.
  Integer xf = exists ? row->XFAt(index) : defaultXF;
  if (Value.XF >= 0) xf = Value.XF;

  Word kind = Value.Value.VType();
  const Word r = static_cast<Word>(Row), c = static_cast<Word>(Col), x = static_cast<Word>(xf);
  std::unique_ptr<TCellRecord> made;
  Variant stored = Value.Value;
  // An empty string goes down the blank path, like varEmpty.
  if (IsString(kind) && Value.Value.AsString().empty()) kind = varEmpty;
  if (kind == varEmpty || kind == varNull) {
    // A blank record is made only for a non-default format. With default 15 and no XF given, made
    // stays null and ReplaceCell removes the cell.
    if (xf != defaultXF) made = TBlankRecord::CreateFromData(r, c, x);
  } else if (IsNumber(kind)) {
    double v = Value.Value.AsDouble();
    // 1904-system serials are 1462 days lower than 1900-system ones, so a date is shifted before
    // it is stored.
    if (kind == varDate && Options1904) v -= 1462;
    stored = Variant(v);
    // Values that fit the compact RK form get an RK record; the rest get an 8-byte NUMBER record.
    if (IsRKEncodable(v)) made = TRKRecord::CreateFromData(r, c, x);
    else made = TNumberRecord::CreateFromData(r, c, x);
  } else if (IsString(kind)) {
    // Text cells take their string through the shared string table FSST.
    made = TLabelSSTRecord::CreateFromData(r, c, x, FSST);
  } else if (kind == varBoolean) {
    made = TBoolErrRecord::CreateFromData(r, c, x);
  }
  // The new record takes its value before the old cell goes, so a refused value changes nothing.
  if (made) {
    auto* label = dynamic_cast<TLabelSSTRecord*>(made.get());
    // Rich runs apply only to label records; every other record gets stored, which for numbers is
    // the converted double.
    if (label && !RTFRuns.empty()) label->SetAsRichString(TRichString{Value.Value.AsWideString(), RTFRuns});
    else made->SetValue(stored);
  }

  // A null made removes the cell.
  ReplaceCell(Row, Col, std::move(made));
}

void TCellList::ReplaceCell(Integer Row, Integer Col, std::unique_ptr<TCellRecord> made) {
  TCellRecordList* row = RowList(Row);
  Integer index = 0;
  const bool exists = row && row->Find(Col, index);
  TRowRecord* rowRecord = FRowRecordList->Row(Row);
  if (exists) {
    // The old cell goes first. If nothing replaces it, the row's bounds are rebuilt from the cells
    // that remain: cells at columns 2 and 5 give MinCol 2 and MaxCol 6, one past the last.
    row->Delete(index);
    if (!made) {
      if (row->Count() > 0) {
        row->Sort();
        rowRecord->SetMinCol(row->ColumnAt(0));
        rowRecord->SetMaxCol(static_cast<Word>(row->ColumnAt(row->Count() - 1) + 1));
      } else if (rowRecord->IsModified()) {
        rowRecord->SetMinCol(0);
        rowRecord->SetMaxCol(0);
      } else {
        FRowRecordList->SetItem(Row, nullptr);
      }
    }
  }
  TrimRows(Row, made != nullptr);
  if (!made) return;
  // Fetched again because TrimRows has changed the row-record list.
  rowRecord = FRowRecordList->Row(Row);
  // The bounds are only widened to take in Col; MaxCol stays one past the last column.
  rowRecord->SetMaxCol(static_cast<Word>(std::max<Integer>(rowRecord->MaxCol(), Col + 1)));
  rowRecord->SetMinCol(static_cast<Word>(std::min<Integer>(rowRecord->MinCol(), Col)));
  row = RowList(Row);
  if (row) {
    // The old cell was deleted above, so Find fails here and index is the position where the new
    // cell is inserted.
    row->Find(Col, index);
    row->Insert(index, std::move(made));
  } else {
    // Without a cell list for the row, AddRecord creates one.
    AddRecord(std::move(made), Row);
  }
}

void TCellList::SetFormat(Integer Row, Integer Col, Integer XF) {
  CheckRowCol(Row, Col);
  if (FGlobals) FGlobals->XF().CheckIndex(XF);
  TCellRecordList* row = RowList(Row);
  Integer index = 0;
  // For an existing cell only the XF changes; its value stays.
  if (FRowRecordList->HasRow(Row) && row && row->Find(Col, index)) {
    row->SetXFAt(index, static_cast<Word>(XF));
    return;
  }
  TXlsCellValue v;
  v.XF = XF;
  // Otherwise an empty value with this XF is stored. SetValueX2 then makes a blank only when XF
  // differs from the default, so giving the default format to an empty cell stores nothing.
  SetValueX2(Row, Col, v, {}, false);
}

// ---------------------------------------------------------------------------------------------
// TCellList: rows and columns

void TCellList::ArrangeInsertRowsAndCols(Integer InsRowPos, Integer InsRowCount, Integer InsColPos, Integer InsColCount,
                                         const TSheetInfo& SheetInfo) {
  // The cells' positions in every row are adjusted first; column info is shifted only when columns
  // are inserted.
  for (auto& row : FItems)
    if (row) row->ArrangeInsertRowsAndCols(InsRowPos, InsRowCount, InsColPos, InsColCount, SheetInfo);
  if (InsColCount > 0 && FColInfoList) FColInfoList->ArrangeInsertCols(InsColPos, InsColCount, SheetInfo);
}

void TCellList::InsertAndCopyRows(Integer FirstRow, Integer LastRow, Integer DestRow, Integer aCount,
                                  const TSheetInfo& SheetInfo, bool OnlyFormulas) {
  // The source is read where the insertion left it, which holds for a destination before, at or
  // after the block; one inside it is refused by the workbook before anything moves.
  const Integer n = LastRow - FirstRow + 1;
  // Every row's cells are adjusted for the insertion, and then n*aCount empty slots open at
  // DestRow.
  for (auto& row : FItems) row->ArrangeInsertRowsAndCols(DestRow, n * aCount, 0, 0, SheetInfo);
  FItems.Insert(DestRow, n * aCount);
  // A source at or below DestRow has moved down by n*aCount. Example: rows 2..3 (n=2), DestRow 1,
  // aCount 2. The source now sits at 6..7, and row 6 copies to 1 and 3 while row 7 copies to 2 and
  // 4.
  const Integer shift = FirstRow >= DestRow ? n * aCount : 0;
  for (Integer r = NextRow(FirstRow + shift); r <= LastRow + shift && r < Count(); r = NextRow(r + 1)) {
    const TCellRecordList& src = *RowList(r);
    for (Integer k = 0; k < aCount; ++k) {
      const Integer dest = DestRow + k * n + (r - shift - FirstRow);
      for (Integer i = 0; i < src.Count(); ++i) {
        const TCellRecord* cell = src[i];
        if (!cell || (OnlyFormulas && cell->Id != 0x0006)) continue;
        auto c = CopyCell(*cell);
        // The copy is moved by the distance from its own row to dest, with no column change.
        c->ArrangeCopyRowsAndCols(dest - c->Row(), 0);
        RowAt(dest).Add(std::move(c));
      }
    }
  }
}

void TCellList::InsertAndCopyCols(Integer FirstCol, Integer LastCol, Integer DestCol, Integer aCount,
                                  const TSheetInfo& SheetInfo, bool OnlyFormulas) {
  // As for rows: a destination inside the block is refused by the workbook.
  const Integer n = LastCol - FirstCol + 1;
  // The column settings move with their cells.
  ArrangeInsertRowsAndCols(0, 0, DestCol, n * aCount, SheetInfo);
  // A source at or right of DestCol has moved right by n*aCount. Example: columns 0..1, DestCol 5,
  // aCount 1 gives offset 0 and copies at 5 and 6.
  const Integer offset = FirstCol < DestCol ? 0 : n * aCount;
  Integer dest = DestCol;
  for (Integer k = 0; k < aCount; ++k)
    for (Integer c = FirstCol; c <= LastCol; ++c, ++dest)
      for (auto& row : FItems) {
        Integer index = 0;
        if (!row || !row->Find(c + offset, index)) continue;
        const TCellRecord* cell = (*row)[index];
        if (OnlyFormulas && cell->Id != 0x0006) continue;
        auto copy = CopyCell(*cell);
        copy->ArrangeCopyRowsAndCols(0, dest - copy->Column());
        Integer at = 0;
        // A cell already at dest is replaced; at is the insertion point whether or not Find
        // succeeded.
        if (row->Find(dest, at)) row->Delete(at);
        row->Insert(at, std::move(copy));
      }
  if (FColInfoList) {
    // Column settings are copied from where the source columns stand after the insertion.
    const Integer first = FirstCol < DestCol ? FirstCol : FirstCol + n * aCount;
    FColInfoList->CopyCols(first, first + n - 1, DestCol, aCount, SheetInfo);
  }
}

void TCellList::DeleteRows(Integer aRow, Word aCount, const TSheetInfo& SheetInfo) {
  // Slots are erased first; the remaining cells are then adjusted with a negative count.
  FItems.Erase(aRow, aCount);
  for (auto& row : FItems) row->ArrangeInsertRowsAndCols(aRow, -aCount, 0, 0, SheetInfo);
}

void TCellList::DeleteCols(Integer aCol, Word aCount, const TSheetInfo& SheetInfo) {
  for (auto& row : FItems) {
    if (!row) continue;
    // The loop runs backwards so that Delete does not shift entries not yet checked.
    for (Integer i = row->Count() - 1; i >= 0; --i)
      if (row->ColumnAt(i) >= aCol && row->ColumnAt(i) < aCol + aCount) row->Delete(i);
    row->ArrangeInsertRowsAndCols(0, 0, aCol, -aCount, SheetInfo);
  }
  // Widths, formats and hidden flags of the deleted columns go with them; the others follow
  // their cells.
  if (FColInfoList) FColInfoList->DeleteCols(aCol, aCount);
}

Int64 TCellList::FixTotalSize(bool NeedsRecalc) const {
  Int64 size = 0;
  for (const auto& row : FItems)
    if (row) size += row->FixTotalSize(NeedsRecalc);
  return size;
}

// ---------------------------------------------------------------------------------------------
// TCells

void TCells::Clear() {
  FRowList.Clear();
  FCellList.Clear();
}

void TCells::CopyFrom(const TCells& aCells) {
  // Row records first, then cells.
  FRowList.CopyFrom(&aCells.FRowList);
  FCellList.CopyFrom(aCells.FCellList);
}

void TCells::AddCell(std::unique_ptr<TCellRecord> aRecord, Integer aRow) {
  // Only the column is checked here; a cell past the last column is dropped without error.
  if (aRecord->Column() > TBaseRowColRecord::MaxCol) return;
  FCellList.AddRecord(std::move(aRecord), aRow);
}

void TCells::AddMultipleCells(TMultipleValueRecord& aRecord) {
  // MULRK data is stored by value when AddNumbers accepts it; otherwise the record is extracted
  // cell by cell.
  if (aRecord.Id == BiffCellId::MULRK && AddNumbers(aRecord.Id, aRecord.Data.data(), aRecord.Data.size())) return;
  bool reserved = false;
  while (!aRecord.Eof()) {
    auto cell = aRecord.ExtractOneRecord(&FCellList.Pool());
    if (cell) {
      const Integer row = cell->Row();
      AddCell(std::move(cell), row);
      // Once the row stands, room for the rest of the record's cells in one step.
      if (!reserved)
        if (TCellRecordList* list = FCellList.RowList(row)) {
          // CellCount minus CurrentCol is what remains after this first cell.
          list->ReserveMore(aRecord.CellCount() - aRecord.CurrentCol);
          reserved = true;
        }
    }
  }
}

bool TCells::AddNumbers(Word aId, const Byte* Data, size_t Size) {
  // Both readers take little-endian values from Data.
  const auto word = [Data](size_t At) { return static_cast<Word>(Data[At] | (Data[At + 1] << 8)); };
  const auto cardinal = [&](size_t At) { return static_cast<Cardinal>(word(At) | (static_cast<Cardinal>(word(At + 2)) << 16)); };
  // Ten bytes is the RK size (row, column, XF, 4-byte RK value), the shortest data handled here.
  if (Size < 10) return false;
  const Word row = word(0), col = word(2);
  switch (aId) {
    case BiffCellId::RK:
    case BiffCellId::NUMBER:
      // RK data is exactly 10 bytes and NUMBER data 14, since NUMBER carries an 8-byte double; any
      // other size returns false.
      if (Size != (aId == BiffCellId::RK ? 10u : 14u)) return false;
      // Cells past the last column of a sheet are left out.
      if (col > TBaseRowColRecord::MaxCol) return true;
      if (aId == BiffCellId::RK) FCellList.RowAt(row).AddRK(row, col, word(4), cardinal(6));
      else FCellList.RowAt(row).AddNumber(row, col, word(4), std::bit_cast<double>(cardinal(6) | (static_cast<uint64_t>(cardinal(10)) << 32)));
      return true;
    case BiffCellId::MULRK: {
      // Cell k stands at byte 4 + 6k and is read while 10 + 6k is short of the record's end;
      // columns past the last of a sheet are left out.
      const Integer count = std::min<Integer>(static_cast<Integer>((Size - 10 + 5) / 6), TBaseRowColRecord::MaxCol + 1 - col);
      // A first column past the sheet's edge adds nothing, yet the record still counts as handled.
      if (count <= 0) return true;
      TCellRecordList& list = FCellList.RowAt(row);
      list.ReserveMore(count);
      for (Integer k = 0; k < count; ++k) {
        const size_t at = 4 + 6 * static_cast<size_t>(k);
        list.AddRK(row, static_cast<Word>(col + k), word(at), cardinal(at + 2));
      }
      return true;
    }
    default: return false;
  }
}

void TCells::FixRows() {
  // Every row that holds cells has a ROW record whose bounds cover them; checked row by row,
  // so a loaded file whose ROW records disagree with its cells is written as it is counted.
  for (Integer r = FCellList.NextRow(0); r < FCellList.Count(); r = FCellList.NextRow(r + 1)) {
    TCellRecordList* row = FCellList[r];
    if (row->Count() == 0) continue;
    FRowList.AddRow(r);
    row->Sort();
    TRowRecord* rec = FRowList.Row(r);
    const Integer first = row->ColumnAt(0), last = row->ColumnAt(row->Count() - 1);
    // Bounds are only widened, so loaded bounds wider than the cells are kept.
    if (rec->MinCol() > first) rec->SetMinCol(static_cast<Word>(first));
    if (rec->MaxCol() < last + 1) rec->SetMaxCol(static_cast<Word>(last + 1));
  }
}

// Unlike FixRows, bounds here are set exactly, and rows with no cells get 0, 0.
void TCells::FixMinMaxCols() {
  for (Integer r = FRowList.NextRow(0); r < FRowList.Count(); r = FRowList.NextRow(r + 1)) {
    TRowRecord* rec = FRowList.Row(r);
    TCellRecordList* row = FCellList.RowList(r);
    if (row && row->Count() > 0) {
      row->Sort();
      rec->SetMinCol(row->ColumnAt(0));
      rec->SetMaxCol(static_cast<Word>(row->ColumnAt(row->Count() - 1) + 1));
    } else {
      rec->SetMinCol(0);
      rec->SetMaxCol(0);
    }
  }
}

void TCells::InsertAndCopyRows(Integer FirstRow, Integer LastRow, Integer DestRow, Integer aCount,
                               const TSheetInfo& SheetInfo, bool OnlyFormulas) {
  // Row records move first, then the cells.
  FRowList.InsertAndCopyRows(FirstRow, LastRow, DestRow, aCount, SheetInfo);
  FCellList.InsertAndCopyRows(FirstRow, LastRow, DestRow, aCount, SheetInfo, OnlyFormulas);
}

void TCells::InsertAndCopyCols(Integer FirstCol, Integer LastCol, Integer DestCol, Integer aCount,
                               const TSheetInfo& SheetInfo, bool OnlyFormulas) {
  FCellList.InsertAndCopyCols(FirstCol, LastCol, DestCol, aCount, SheetInfo, OnlyFormulas);
  // Column changes leave the row records' bounds stale, so they are rebuilt here.
  FixMinMaxCols();
}

void TCells::DeleteRows(Integer aRow, Word aCount, const TSheetInfo& SheetInfo) {
  FRowList.DeleteRows(aRow, aCount, SheetInfo);
  FCellList.DeleteRows(aRow, aCount, SheetInfo);
}

void TCells::DeleteCols(Integer aCol, Word aCount, const TSheetInfo& SheetInfo) {
  FCellList.DeleteCols(aCol, aCount, SheetInfo);
  FixMinMaxCols();
}

void TCells::ArrangeInsertRowsAndCols(Integer InsRowPos, Integer InsRowCount, Integer InsColPos, Integer InsColCount,
                                      const TSheetInfo& SheetInfo) {
  FRowList.ArrangeInsertRowsAndCols(InsRowPos, InsRowCount, InsColPos, InsColCount, SheetInfo);
  FCellList.ArrangeInsertRowsAndCols(InsRowPos, InsRowCount, InsColPos, InsColCount, SheetInfo);
}

Integer TCells::LastUsedRow() const {
  // The scan starts at the end of the longer of the two lists.
  for (Integer i = std::max(FRowList.Count(), FCellList.Count()) - 1; i >= 0; --i) {
    const TCellRecordList* row = FCellList.RowList(i);
    if (FRowList.HasRow(i) || (row && row->Count() > 0)) return i;
  }
  return -1;
}

Integer TCells::LastUsedColumn() const {
  Integer last = -1;
  for (Integer i = FCellList.NextRow(0); i < FCellList.Count(); i = FCellList.NextRow(i + 1)) {
    const TCellRecordList* row = FCellList.RowList(i);
    // Takes the column of each non-empty row's last entry.
    if (row->Count() > 0) last = std::max<Integer>(last, (*row)[row->Count() - 1]->Column());
  }
  return last;
}

TXlsCellRange TCells::UsedRange() const {
  TXlsCellRange r;
  r.Top = -1;
  if (FRowList.NextRow(0) < FRowList.Count()) r.Top = FRowList.NextRow(0);
  // Without any row record (the row list may still hold empty slots after rows were deleted
  // or empty rows copied) the area is the empty one, written as DIMENSIONS 0, 0, 0, 1.
  if (r.Top < 0) return TXlsCellRange{0, 0, 0, -1};
  // Bottom is the last slot of the row list, and Left is always 0.
  r.Bottom = FRowList.Count() - 1;
  r.Left = 0;
  Integer right = 0;
  for (Integer i = FRowList.NextRow(0); i < FRowList.Count(); i = FRowList.NextRow(i + 1))
    right = std::max<Integer>(right, FRowList.Row(i)->MaxCol());
  // MaxCol is one past the last column: a largest MaxCol of 6 gives Right 5, and 0 gives Right 0.
  r.Right = right > 0 ? right - 1 : 0;
  return r;
}

void TCells::WriteArea(TOle2File& DataStream, const TXlsCellRange& Range) {
  // DIMENSIONS (0x0200): first row, last row + 1, first column, last column + 1, then a zero word,
  // 14 bytes in all.
  DataStream.WriteHeader(0x0200, 14);
  DataStream.Write32(static_cast<Cardinal>(Range.Top));
  DataStream.Write32(static_cast<Cardinal>(Range.Bottom + 1));
  DataStream.Write16(static_cast<Word>(Range.Left));
  DataStream.Write16(static_cast<Word>(Range.Right + 1));
  DataStream.Write16(0);
  // Each block of 32 rows writes its ROW records first, then those rows' cells.
  for (Integer block = Range.Top; block <= Range.Bottom; block += 32) {
    const Integer end = std::min(block + 31, Range.Bottom);
    for (Integer r = block; r <= end; ++r)
      if (FRowList.HasRow(r))
        FRowList.Row(r)->SaveRangeToStream(DataStream, static_cast<Word>(Range.Left), static_cast<Word>(Range.Right));
    for (Integer r = block; r <= end; ++r)
      if (TCellRecordList* row = FCellList.RowList(r)) row->SaveRangeToStream(DataStream, Range);
  }
}

void TCells::SaveToStream(TOle2File& DataStream) { WriteArea(DataStream, UsedRange()); }

void TCells::SaveRangeToStream(TOle2File& DataStream, const TXlsCellRange& CellRange) { WriteArea(DataStream, CellRange); }

Int64 TCells::TotalSize() const { return FixTotalSize(false); }

Int64 TCells::FixTotalSize(bool NeedsRecalc) const {
  // 18 is the DIMENSIONS record: a 4-byte header plus 14 bytes of data.
  return FRowList.TotalSize() + 18 + FCellList.FixTotalSize(NeedsRecalc);
}

Int64 TCells::TotalRangeSize(const TXlsCellRange& CellRange) const {
  return FRowList.TotalRangeSize(CellRange, false) + 18 + FCellList.TotalRangeSize(CellRange);
}

// ---------------------------------------------------------------------------------------------
// TRangeList

void TRangeList::CopyFrom(const TRangeList& aList) {
  // Entries are appended, so entries already in the list remain.
  for (const auto& e : aList.FItems) Add(TRangeEntry::CopyTo(e.get()));
}

void TRangeList::InsertAndCopyRowsOrCols(Integer FirstRow, Integer LastRow, Integer DestRow, Integer aCount,
                                         const TSheetInfo& SheetInfo, bool UseCols) {
  for (auto& e : FItems)
    if (e) e->InsertAndCopyRowsOrCols(FirstRow, LastRow, UseCols, SheetInfo, aCount, DestRow);
}

void TRangeList::DeleteRowsOrCols(Integer aRow, Integer aCount, const TSheetInfo& SheetInfo, bool UseCols) {
  for (auto& e : FItems)
    if (e) e->DeleteRowsOrCols(aRow, aCount, UseCols, SheetInfo);
}

void TRangeList::SaveToStream(TOle2File& DataStream) const {
  for (const auto& e : FItems)
    if (e) e->SaveToStream(DataStream);
}

void TRangeList::SaveRangeToStream(TOle2File& DataStream, const TXlsCellRange& CellRange) const {
  for (const auto& e : FItems)
    if (e) e->SaveRangeToStream(DataStream, CellRange);
}

Int64 TRangeList::TotalSize() const {
  Int64 size = 0;
  for (const auto& e : FItems)
    if (e) size += e->TotalSize();
  return size;
}

Int64 TRangeList::TotalRangeSize(const TXlsCellRange& CellRange) const {
  Int64 size = 0;
  for (const auto& e : FItems)
    if (e) size += e->TotalRangeSize(CellRange);
  return size;
}
