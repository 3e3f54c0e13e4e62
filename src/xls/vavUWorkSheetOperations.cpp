// Editing operations of a worksheet: rows and columns with what hangs on them, sizes, hidden
// state, formats, merged cells, outline levels and autofit.
#include <cmath>

#include "xls/vavUBiffCarriedRecords.h"
#include "xls/vavUExcelAdapter.h"
#include "xls/vavUSizeCalc.h"
#include "xls/vavUWbkNumberFormat.h"
#include "xls/vavUWorkSheet.h"

// ---------------------------------------------------------------------------------------------
// Rows and columns

void TWorkSheet::CheckInsertAndCopyArguments(Integer FirstRow, Integer LastRow, Integer DestRow, Integer aRowCount,
                                             Integer FirstCol, Integer LastCol, Integer DestCol, Integer aColCount) {
  // The count of rows the insert adds is the block's height times the number of copies: rows 2..4
  // copied 3 times give 3 * 3 = 9 rows. The product is taken in Int64, so a large count cannot
  // overflow Integer before it is compared with the sheet's edge.
  const Int64 rows = Int64{aRowCount} * (LastRow - FirstRow + 1);
  const Int64 cols = Int64{aColCount} * (LastCol - FirstCol + 1);
  // A negative count would move the other sheets' references and the names back instead.
  if (LastRow < FirstRow || FirstRow < 0 || LastRow > 65535 || (FirstRow < DestRow && DestRow <= LastRow) ||
      DestRow + rows > 65535 || DestRow < 0 || aRowCount < 0)
    RaiseXls(XlsMsg::InsertAndCopyRowsArgs);
  // The same checks apply to columns, with 256 as the edge. A destination strictly inside the
  // block is refused: columns 3..5 with DestCol 4 raise. DestCol equal to FirstCol is accepted and
  // inserts the copies before the block.
  if (LastCol < FirstCol || FirstCol < 0 || LastCol >= 256 || (FirstCol < DestCol && DestCol <= LastCol) ||
      DestCol + cols >= 256 || DestCol < 0 || aColCount < 0)
    RaiseXls(XlsMsg::InsertAndCopyRowsArgs);
}

// Runs the argument check first, then finds the furthest used row and column that the insert would
// push. Cells, notes and links count toward this, and page breaks and drawing rules are checked by
// their own lists.
void TWorkSheet::CheckInsertAndCopyRowsAndCols(Integer FirstRow, Integer LastRow, Integer DestRow, Integer aRowCount,
                                               Integer FirstCol, Integer LastCol, Integer DestCol, Integer aColCount) {
  CheckInsertAndCopyArguments(FirstRow, LastRow, DestRow, aRowCount, FirstCol, LastCol, DestCol, aColCount);
  const Int64 rows = Int64{aRowCount} * (LastRow - FirstRow + 1);
  const Int64 cols = Int64{aColCount} * (LastCol - FirstCol + 1);
  // Records pushed past the sheet's edge are refused before anything moves; found while moving,
  // the sheet would stay half moved.
  Integer lastRow = FCells.LastUsedRow(), lastCol = FCells.LastUsedColumn();
  // Comments and links move with the rows and columns too, also where no cell is.
  for (Integer r = FNotes.NextRow(0); r < FNotes.Count(); r = FNotes.NextRow(r + 1))
    for (const TNoteRecord* note : FNotes.RowNotes(r)) {
      // A note counts only when it lies at or after DestRow, because only those notes move. A note
      // above the destination cannot be pushed off the sheet.
      if (note->Row() >= DestRow) lastRow = std::max<Integer>(lastRow, note->Row());
      if (note->Column() >= DestCol) lastCol = std::max<Integer>(lastCol, note->Column());
    }
  // A link counts by its last row and column, so a link that spans the destination is measured by
  // its far edge.
  for (Integer i = 0; i < FHLinks.Count(); ++i) {
    const THLinkRecord& link = *FHLinks[i];
    if (link.LastRow() >= DestRow) lastRow = std::max(lastRow, link.LastRow());
    if (link.LastCol() >= DestCol) lastCol = std::max(lastCol, link.LastCol());
  }
  // The check runs only when something lies at or after DestRow. For example, lastRow 65530 with
  // 10 rows inserted at row 100 gives 65540, which is past MaxRow, and the error carries both
  // numbers.
  if (rows > 0 && lastRow >= DestRow && lastRow + rows > TBaseRowColRecord::MaxRow)
    RaiseXls(XlsMsg::TooManyEntries, {Int64{lastRow} + rows, Int64{TBaseRowColRecord::MaxRow}});
  if (cols > 0 && lastCol >= DestCol && lastCol + cols > TBaseRowColRecord::MaxCol)
    RaiseXls(XlsMsg::TooManyEntries, {Int64{lastCol} + cols, Int64{TBaseRowColRecord::MaxCol}});
  // The casts are in range, because the argument check has already kept rows below 65536 and cols
  // below 256.
  if (rows > 0) FHPageBreaks.CheckInsertRows(DestRow, static_cast<Integer>(rows));
  if (cols > 0) FVPageBreaks.CheckInsertCols(DestCol, static_cast<Integer>(cols));
  // The drawing's rules are checked with the raw block bounds and copy counts, not with the
  // products.
  FDrawing.CheckRulesCopied(FirstRow, LastRow, aRowCount, FirstCol, LastCol, aColCount);
}

// After the one check, the rows are handled first and then the columns. Each store is handed the
// same block, destination and count, so all of them stay aligned with the cells.
void TWorkSheet::InsertAndCopyRowsAndCols(Integer FirstRow, Integer LastRow, Integer DestRow, Integer aRowCount,
                                          Integer FirstCol, Integer LastCol, Integer DestCol, Integer aColCount,
                                          const TSheetInfo& SheetInfo, bool OnlyFormulas) {
  CheckInsertAndCopyRowsAndCols(FirstRow, LastRow, DestRow, aRowCount, FirstCol, LastCol, DestCol, aColCount);
  if (aRowCount > 0) {
    // n is the total number of inserted rows. The notes at or after DestRow are first shifted by
    // n, and then the block's notes are copied into the rows that were opened.
    const Integer n = (LastRow - FirstRow + 1) * aRowCount;
    FCells.InsertAndCopyRows(FirstRow, LastRow, DestRow, aRowCount, SheetInfo, OnlyFormulas);
    FRanges.InsertAndCopyRowsOrCols(FirstRow, LastRow, DestRow, aRowCount, SheetInfo, false);
    FNotes.ArrangeInsertRowsAndCols(DestRow, n, 0, 0, SheetInfo);
    FNotes.InsertAndCopyRowsAndCols(FirstRow, LastRow, DestRow, aRowCount, 0, 0, 0, 0);
    FHPageBreaks.InsertRows(DestRow, n);
    // The link source spans every column (0..255) of the rows FirstRow..LastRow, in
    // TXlsCellRange's column-then-row order.
    FHLinks.InsertAndCopyRange({0, FirstRow, 255, LastRow}, DestRow, 0, aRowCount, 0, SheetInfo);
  }
  if (aColCount > 0) {
    const Integer n = (LastCol - FirstCol + 1) * aColCount;
    FCells.InsertAndCopyCols(FirstCol, LastCol, DestCol, aColCount, SheetInfo, OnlyFormulas);
    FRanges.InsertAndCopyRowsOrCols(FirstCol, LastCol, DestCol, aColCount, SheetInfo, true);
    FNotes.ArrangeInsertRowsAndCols(0, 0, DestCol, n, SheetInfo);
    FNotes.InsertAndCopyRowsAndCols(0, 0, 0, 0, FirstCol, LastCol, DestCol, aColCount);
    FVPageBreaks.InsertCols(DestCol, n);
    // For columns, the link source spans every row (0..65535) of the columns FirstCol..LastCol.
    FHLinks.InsertAndCopyRange({FirstCol, 0, LastCol, 65535}, 0, DestCol, 0, aColCount, SheetInfo);
  }
  // The drawing objects move and are copied last.
  FDrawing.InsertAndCopyRowsAndCols(FirstRow, LastRow, DestRow, std::max(aRowCount, 0), FirstCol, LastCol, DestCol,
                                    std::max(aColCount, 0), SheetInfo, this);
}

// The counts are Word, so they are never negative. Rows are deleted before columns. The notes are
// shifted back by passing a negative count to the same arrange call that an insert uses.
void TWorkSheet::DeleteRowsAndCols(Word aRow, Word aRowCount, Word aCol, Word aColCount, const TSheetInfo& SheetInfo) {
  if (aRowCount != 0) {
    FCells.DeleteRows(aRow, aRowCount, SheetInfo);
    FDrawing.DeleteRows(aRow, aRowCount, this, SheetInfo);
    FRanges.DeleteRowsOrCols(aRow, aRowCount, SheetInfo, false);
    FNotes.ArrangeInsertRowsAndCols(aRow, -aRowCount, 0, 0, SheetInfo);
    FHPageBreaks.DeleteRows(aRow, aRowCount);
    // The deleted rows are aRow..aRow+aRowCount-1 across all columns: aRow 5 with count 3 gives
    // rows 5..7. The Word operands are promoted to int, so the subtraction does not wrap.
    FHLinks.DeleteRange({0, aRow, 255, aRow + aRowCount - 1}, 1, 0, SheetInfo);
  }
  if (aColCount != 0) {
    FCells.DeleteCols(aCol, aColCount, SheetInfo);
    FDrawing.DeleteCols(aCol, aColCount, this, SheetInfo);
    FRanges.DeleteRowsOrCols(aCol, aColCount, SheetInfo, true);
    FNotes.ArrangeInsertRowsAndCols(0, 0, aCol, -aColCount, SheetInfo);
    FVPageBreaks.DeleteCols(aCol, aColCount);
    FHLinks.DeleteRange({aCol, 0, aCol + aColCount - 1, 65535}, 0, 1, SheetInfo);
  }
}

// Only the cells and the drawing are adjusted here, by the insert position and counts received
// from the caller.
void TWorkSheet::ArrangeInsertRowsAndCols(Integer InsRowPos, Integer InsRowCount, Integer InsColPos, Integer InsColCount,
                                          const TSheetInfo& SheetInfo) {
  FCells.ArrangeInsertRowsAndCols(InsRowPos, InsRowCount, InsColPos, InsColCount, SheetInfo);
  FDrawing.ArrangeInsertRowsAndCols(InsRowPos, InsRowCount, InsColPos, InsColCount, this, SheetInfo);
}

// ---------------------------------------------------------------------------------------------
// Sizes, hidden state and formats

TColInfo* TWorkSheet::EnsureColumn(Integer aCol, Word aWidth, Word aXF, Word aOptions) {
  // A column outside 0..MaxCol raises before anything is added. When the column has no record,
  // Find returns the insertion point in index, which keeps the list sorted by column. The width,
  // XF and options given apply only to a new record. An existing record is returned unchanged, and
  // the caller then sets its own field.
  if (aCol < 0 || aCol > TBaseRowColRecord::MaxCol) RaiseXls(XlsMsg::InvalidColumn, {Int64{aCol}});
  Integer index = 0;
  if (!FColumns.Find(aCol, index))
    FColumns.Insert(index, std::make_unique<TColInfo>(static_cast<Word>(aCol), aWidth, aXF, aOptions));
  return FColumns[index];
}

Integer TWorkSheet::GetColWidth(Integer aCol, bool HiddenIsZero) {
  Integer index = 0;
  // A column with no record reports the default width, which starts at 2930. Bit 0 of Options is
  // the hidden flag.
  if (!FColumns.Find(aCol, index)) return FDefColWidth;
  if (HiddenIsZero && (FColumns[index]->Options & 1)) return 0;
  return FColumns[index]->Width;
}

// A new column starts with XF 15 and no options. Width is assigned again after the call so that an
// existing column also gets the value.
void TWorkSheet::SetColWidth(Integer aCol, Word Value) { EnsureColumn(aCol, Value, 15, 0)->Width = Value; }

Integer TWorkSheet::GetRowHeight(Integer aRow, bool HiddenIsZero) const {
  // The const_cast reaches the non-const RowList accessor, which is only read here. A row without
  // a ROW record reports FDefRowHeight, which starts at 255.
  TRowRecordList& rows = const_cast<TCells&>(FCells).RowList();
  if (!rows.HasRow(aRow)) return FDefRowHeight;
  if (HiddenIsZero && rows.Row(aRow)->IsHidden()) return 0;
  return rows.Row(aRow)->Height();
}

void TWorkSheet::SetRowHeight(Integer aRow, Word Value) { FCells.RowList().SetRowHeight(aRow, Value); }

bool TWorkSheet::GetColHidden(Integer aCol) {
  Integer index = 0;
  return FColumns.Find(aCol, index) && (FColumns[index]->Options & 1);
}

// Hiding creates the column with the default width if needed. Unhiding a column that has no record
// does nothing. A zero width is restored to the default so the column shows again once its hidden
// bit is cleared.
void TWorkSheet::SetColHidden(Integer aCol, bool Value) {
  Integer index = 0;
  if (Value) {
    EnsureColumn(aCol, static_cast<Word>(FDefColWidth), 15, 1)->Options |= 1;
    return;
  }
  if (!FColumns.Find(aCol, index)) return;
  TColInfo* c = FColumns[index];
  if (c->Width == 0) c->Width = static_cast<Word>(FDefColWidth);
  c->Options &= ~1;
}

bool TWorkSheet::GetRowHidden(Integer aRow) const {
  TRowRecordList& rows = const_cast<TCells&>(FCells).RowList();
  return rows.HasRow(aRow) && rows.Row(aRow)->IsHidden();
}

// AddRow is called for both values, so even unhiding a row gives it a ROW record.
void TWorkSheet::SetRowHidden(Integer aRow, bool Value) {
  FCells.RowList().AddRow(aRow);
  FCells.RowList().Row(aRow)->Hide(Value);
}

Integer TWorkSheet::GetColFormat(Integer aCol) {
  Integer index = 0;
  // -1 means the column has no record of its own.
  return FColumns.Find(aCol, index) ? FColumns[index]->XF : -1;
}

// The XF index is checked before the column record is created, so a bad index leaves the sheet as
// it was. Every existing cell in that column, in every non-empty row, then gets the new format.
void TWorkSheet::SetColFormat(Integer aCol, Integer Value) {
  WorkbookGlobals()->XF().CheckIndex(Value);
  EnsureColumn(aCol, static_cast<Word>(FDefColWidth), static_cast<Word>(Value), 0)->XF = static_cast<Word>(Value);
  TCellList& cells = FCells.CellList();
  for (Integer r = cells.NextRow(0); r < cells.Count(); r = cells.NextRow(r + 1)) {
    TCellRecordList* row = cells[r];
    Integer index = 0;
    if (row->Find(aCol, index)) row->SetXFAt(index, static_cast<Word>(Value));
  }
}

Integer TWorkSheet::GetRowFormat(Integer aRow) const {
  TRowRecordList& rows = const_cast<TCells&>(FCells).RowList();
  // A row's XF is reported only when the row is flagged as formatted; otherwise the result is -1.
  return rows.HasRow(aRow) && rows.Row(aRow)->IsFormatted() ? rows.Row(aRow)->XF() : -1;
}

void TWorkSheet::SetRowFormat(Integer aRow, Integer Value) {
  // The index must also fit TRowRecord::MaxXF. The row record is created if needed, and every cell
  // already in the row takes the format.
  WorkbookGlobals()->XF().CheckIndex(Value, TRowRecord::MaxXF);
  FCells.RowList().AddRow(aRow);
  FCells.RowList().Row(aRow)->SetXF(static_cast<Word>(Value));
  if (TCellRecordList* row = FCells.CellList().RowList(aRow))
    for (Integer i = 0; i < row->Count(); ++i)
      row->SetXFAt(i, static_cast<Word>(Value));
}

// ---------------------------------------------------------------------------------------------
// Merged cells

TXlsCellRange TWorkSheet::CellMergedBounds(Integer aRow, Integer aCol) const {
  // The bounds start as the single cell, so a cell in no merged block comes back as a 1x1 range.
  // The first block that contains the cell overwrites the bounds and ends the search.
  TXlsCellRange bounds{aCol, aRow, aCol, aRow};
  for (Integer i = 0; i < FRanges.Count(); ++i)
    if (auto* m = dynamic_cast<const TMergedCells*>(FRanges[i]))
      if (m->CheckCell(aRow, aCol, bounds)) break;
  return bounds;
}

Integer TWorkSheet::CellMergedListCount() const {
  Integer n = 0;
  for (Integer i = 0; i < FRanges.Count(); ++i)
    if (auto* m = dynamic_cast<const TMergedCells*>(FRanges[i])) n += m->MergedCount();
  return n;
}

// Index runs across all merged-cells records in order. With 3 blocks in the first record and 5 in
// the second, Index 4 gives the second record's block 1. A negative or too-large index returns an
// empty TXlsCellRange.
TXlsCellRange TWorkSheet::CellMergedList(Integer Index) const {
  if (Index < 0) return TXlsCellRange{};
  for (Integer i = 0; i < FRanges.Count(); ++i)
    if (auto* m = dynamic_cast<const TMergedCells*>(FRanges[i])) {
      if (Index < m->MergedCount()) return m->MergedCell(Index);
      Index -= m->MergedCount();
    }
  return TXlsCellRange{};
}

// Returns the last merged-cells record in FRanges, appending a new empty one when there is none.
TMergedCells* TWorkSheet::LastMergedCells() {
  for (Integer i = FRanges.Count() - 1; i >= 0; --i)
    if (auto* m = dynamic_cast<TMergedCells*>(FRanges[i])) return m;
  FRanges.Add(std::make_unique<TMergedCells>());
  return static_cast<TMergedCells*>(FRanges[FRanges.Count() - 1]);
}

// The corners are put in order first, so the arguments may name any two opposite corners.
void TWorkSheet::MergeCells(Integer aRow1, Integer aCol1, Integer aRow2, Integer aCol2) {
  Integer r1 = std::min(aRow1, aRow2), r2 = std::max(aRow1, aRow2);
  Integer c1 = std::min(aCol1, aCol2), c2 = std::max(aCol1, aCol2);
  // The rectangle grows over the blocks it overlaps until a whole pass leaves it as it is.
  bool changed = true;
  while (changed) {
    const Integer o1 = r1, o2 = r2, o3 = c1, o4 = c2;
    for (Integer i = 0; i < FRanges.Count(); ++i)
      if (auto* m = dynamic_cast<TMergedCells*>(FRanges[i])) m->PreMerge(r1, c1, c2, r2);
    changed = o1 != r1 || o2 != r2 || o3 != c1 || o4 != c2;
  }
  // The final rectangle is stored in the last merged-cells record, with the same row, col, col,
  // row order.
  LastMergedCells()->MergeCells(r1, c1, c2, r2);
}

void TWorkSheet::UnMergeCells(Integer aRow1, Integer aCol1, Integer aRow2, Integer aCol2) {
  const Integer r1 = std::min(aRow1, aRow2), r2 = std::max(aRow1, aRow2);
  const Integer c1 = std::min(aCol1, aCol2), c2 = std::max(aCol1, aCol2);
  // Every merged-cells record gets the normalized rectangle, because blocks can sit in any of
  // them.
  for (Integer i = 0; i < FRanges.Count(); ++i)
    if (auto* m = dynamic_cast<TMergedCells*>(FRanges[i])) m->UnMergeCells(r1, c1, c2, r2);
}

// ---------------------------------------------------------------------------------------------
// Outline levels

void TWorkSheet::EnsureGuts() {
  // The GUTS record is made once, with 8 zero bytes. It goes before the first record in
  // FMiscRecords1 whose Id is 0x0225, or at the end when there is none.
  if (!FGuts) {
    auto guts = std::make_unique<TGutsRecord>(0x0080, ArrayOfByte(8, 0));
    FGuts = guts.get();
    Integer at = FMiscRecords1.Count();
    for (Integer i = 0; i < FMiscRecords1.Count(); ++i)
      if (FMiscRecords1[i] && FMiscRecords1[i]->Id == 0x0225) {
        at = i;
        break;
      }
    FMiscRecords1.Insert(at, std::move(guts));
  }
  // The record is flagged for recalculation on every call, including when it already existed.
  FGuts->RecalcNeeded = true;
}

Integer TWorkSheet::GetColOutlineLevel(Integer aCol) {
  Integer index = 0;
  // A column without a record has level 0.
  return FColumns.Find(aCol, index) ? FColumns[index]->GetColOutlineLevel() : 0;
}

void TWorkSheet::SetColOutlineLevel(Integer aCol, Integer Level) {
  // A column outside the sheet is refused before the sheet gains an outline gutter.
  if (aCol < 0 || aCol > TBaseRowColRecord::MaxCol) RaiseXls(XlsMsg::InvalidColumn, {Int64{aCol}});
  // The gutter is ensured before the column record is made or changed.
  EnsureGuts();
  EnsureColumn(aCol, static_cast<Word>(FDefColWidth), 15, 0)->SetColOutlineLevel(Level);
}

Integer TWorkSheet::GetRowOutlineLevel(Integer aRow) const {
  TRowRecordList& rows = const_cast<TCells&>(FCells).RowList();
  // The level is the low three bits of the row's Options, so it is always 0..7.
  return rows.HasRow(aRow) ? rows.Row(aRow)->Options() & 7 : 0;
}

void TWorkSheet::SetRowOutlineLevel(Integer aRow, Integer Level) {
  // A row outside the sheet is refused before the sheet gains an outline gutter.
  if (aRow < 0 || aRow > TBaseRowColRecord::MaxRow) RaiseXls(XlsMsg::InvalidRow, {Int64{aRow}});
  EnsureGuts();
  FCells.RowList().AddRow(aRow);
  // Only the low three bits are kept: a Level of 9 is stored as 1.
  FCells.RowList().Row(aRow)->SetRowOutlineLevel(Level & 7);
}

// ---------------------------------------------------------------------------------------------
// Autofit

void TWorkSheet::RecalcRowHeights(TExcelFile* Workbook, Integer Row1, Integer Row2, bool Forced, bool KeepAutoFit,
                                  long double Adjustment) {
  // Only rows that already have a ROW record are visited, starting at the first one at or after
  // Row1. Each estimate starts from the row's own height calculation, with 1-based row and column
  // numbers.
  const TRowHeightCalc calc(FWorkbookGlobals);
  TRowRecordList& rows = FCells.RowList();
  TCellList& cells = FCells.CellList();
  // The 1904 date system is used only when a Workbook is given. Without a Workbook, each cell is
  // formatted with an empty format string.
  const bool dates1904 = Workbook && Workbook->GetOptions1904Dates();
  for (Integer r = rows.NextRow(Row1); r <= Row2 && r < rows.Count(); r = rows.NextRow(r + 1)) {
    TRowRecord* row = rows.Row(r);
    if (!Forced && !row->IsAutoHeight()) continue;
    long double estimate = calc.CalcRowHeight(r + 1);
    if (TCellRecordList* rowCells = cells.RowList(r)) {
      for (Integer i = 0; i < rowCells->Count(); ++i) {
        const Integer col = rowCells->ColumnAt(i);
        const TXlsCellValue value = cells.GetValue(r, col);
        Integer color = 0;
        const WideString format = Workbook ? Workbook->GetFormatList(value.XF).Format : WideString();
        const WideString text =
            Utf8ToWide(FormatCellValue(value.Value, WideToUtf8(format), dates1904, color));
        // The row's estimate is the largest of the base height and each cell's height for its
        // formatted text.
        estimate = std::max<long double>(estimate, calc.CalcCellHeight(r + 1, col + 1, text, value.XF, 15.0, 256.0 / 7));
      }
    }
    // Adjustment scales the estimate only when it is not 1 and not negative, and the result is
    // rounded: 300 with 1.1 gives 330.
    if (Adjustment != 1 && Adjustment >= 0) estimate = std::nearbyint(estimate * Adjustment);
    // The estimate is capped at MaxHeight before it is narrowed to Word.
    row->SetHeight(static_cast<Word>(std::min<long double>(estimate, TRowRecord::MaxHeight)));
    // Unless KeepAutoFit is set, the row's height is marked as manual.
    if (!KeepAutoFit) row->ManualHeight();
  }
}

void TWorkSheet::RecalcColWidths(Integer, Integer, bool, long double) {
  // The width estimator gives 0 for every cell, and only a positive estimate is written.
}
