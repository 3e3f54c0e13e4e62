// TXLSFile: sheets, row and column sizes, row and column insertion and deletion, outline
// levels and merged cells.
#include <algorithm>

#include "xls/vavBiffAdapter.h"

// ---------------------------------------------------------------------------------------------
// Sheets

WideString TXLSFile::GetActiveSheetName() { return Workbook().Globals().GetSheetName(ActiveSheetIndex()); }

void TXLSFile::SetActiveSheetName(const WideString& Value) { Workbook().Globals().SetSheetName(ActiveSheetIndex(), Value); }

WideString TXLSFile::GetActiveSheetCodeName() { return ActiveSheetRef().CodeName(); }

// Value is compared with the code name of every sheet, the active one included, so giving the
// active sheet the code name it already has also raises DuplicatedSheetName. The comparison is
// exact, so a name differing only in case is accepted.
void TXLSFile::SetActiveSheetCodeName(const WideString& Value) {
  TSheet& active = ActiveSheetRef();
  TSheetList& sheets = Workbook().Sheets();
  for (Integer i = 0; i < sheets.Count(); ++i)
    if (sheets[i]->CodeName() == Value) RaiseXls(XlsMsg::DuplicatedSheetName, {WideToUtf8(Value)});
  active.SetCodeName(Value);
}

// Visibility is kept in the workbook globals under the active sheet's 0-based index, not on the
// sheet object that holds the code name.
TXlsSheetVisible TXLSFile::GetActiveSheetVisible() { return Workbook().Globals().GetSheetVisible(ActiveSheetIndex()); }

void TXLSFile::SetActiveSheetVisible(TXlsSheetVisible Value) {
  Workbook().Globals().SetSheetVisible(ActiveSheetIndex(), Value);
}

Integer TXLSFile::SheetCount() { return Workbook().Globals().SheetCount(); }

// The caller counts sheets from 1; the workbook counts them from 0.
bool TXLSFile::IsWorksheet(Integer index) { return Workbook().IsWorksheet(index - 1); }

void TXLSFile::SelectSheet(Integer SheetNo) { Workbook().SetActiveSheet(SheetNo - 1); }

// Any CopyFrom below 1 is passed as -1. For example, CopyFrom 0 gives max(-1, -1) and CopyFrom -5
// gives max(-6, -1), both -1. InsertBefore and SheetCount are passed without any check here.
void TXLSFile::InsertAndCopySheets(Integer CopyFrom, Integer InsertBefore, Integer SheetCount) {
  Workbook().InsertSheets(std::max(CopyFrom - 1, -1), InsertBefore - 1, SheetCount);
  IsFileModified = true;
}

// The count is refused when it would leave no sheet, so at least one always remains. Deletion
// starts at the active sheet. Afterwards FActiveSheet, which counts from 1, is pulled back to the
// last sheet. For example, with 5 sheets, sheet 5 active and 1 deleted, 4 sheets remain and
// FActiveSheet goes from 5 to 4.
void TXLSFile::DeleteSheet(Integer aSheetCount) {
  if (aSheetCount >= SheetCount()) RaiseXls(XlsMsg::NoVisibleSheets);
  Workbook().DeleteSheets(ActiveSheetIndex(), aSheetCount);
  if (FActiveSheet > SheetCount()) FActiveSheet = SheetCount();
  IsFileModified = true;
}

// On a sheet that is not a worksheet nothing changes, and the file is not marked as modified.
void TXLSFile::ClearSheet() {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (!sheet) return;
  sheet->ClearValues();
  IsFileModified = true;
  // Selects the same sheet again through SelectSheet, which passes FActiveSheet - 1 to the
  // workbook.
  SelectSheet(FActiveSheet);
}

// ---------------------------------------------------------------------------------------------
// Sizes

Integer TXLSFile::GetColumnWidth(Integer Col) {
  // Columns count from 1 here and from 0 in the sheet. A sheet that is not a worksheet reads as
  // width 0.
  TWorkSheet* sheet = ActiveWorkSheet();
  return sheet ? sheet->GetColWidth(Col - 1) : 0;
}

// Same as GetColumnWidth, except that true is passed as the second argument.
Integer TXLSFile::GetColumnWidthHiddenIsZero(Integer Col) {
  TWorkSheet* sheet = ActiveWorkSheet();
  return sheet ? sheet->GetColWidth(Col - 1, true) : 0;
}

Integer TXLSFile::GetRowHeight(Integer Row) {
  TWorkSheet* sheet = ActiveWorkSheet();
  return sheet ? sheet->GetRowHeight(Row - 1) : 0;
}

// Same as GetRowHeight, except that true is passed as the second argument.
Integer TXLSFile::GetRowHeightHiddenIsZero(Integer Row) {
  TWorkSheet* sheet = ActiveWorkSheet();
  return sheet ? sheet->GetRowHeight(Row - 1, true) : 0;
}

namespace {
// The widest column (1/256 of a character) and the highest row (twips) other programs accept.
constexpr Integer kMostColumnWidth = 255 * 256;
constexpr Integer kMostRowHeight = TRowRecord::MaxHeight;
}  // namespace

// Values above 255 * 256 = 65280 become 65280, and negative values become 0, before they are
// narrowed to a Word. For example, 70000 is stored as 65280, not as 70000 - 65536.
void TXLSFile::SetColumnWidth(Integer Col, Integer Value) {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (!sheet) return;
  // Kept inside what a file can hold (255 characters) rather than wrapped at 16 bits.
  sheet->SetColWidth(Col - 1, static_cast<Word>(std::clamp<Integer>(Value, 0, kMostColumnWidth)));
  // Runs after every size or visibility change on the active sheet, with its 0-based index.
  Workbook().RestoreObjectCoords(FActiveSheet - 1);
}

void TXLSFile::SetRowHeight(Integer Row, Integer Value) {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (!sheet) return;
  // Kept inside what other programs accept (409 points) rather than wrapped at 16 bits.
  sheet->SetRowHeight(Row - 1, static_cast<Word>(std::clamp<Integer>(Value, 0, kMostRowHeight)));
  // A negative height is stored as 0, and a height above TRowRecord::MaxHeight is stored as that
  // maximum.
  Workbook().RestoreObjectCoords(FActiveSheet - 1);
}

bool TXLSFile::GetRowHidden(Integer Row) {
  TWorkSheet* sheet = ActiveWorkSheet();
  return sheet && sheet->GetRowHidden(Row - 1);
}

void TXLSFile::SetRowHidden(Integer Row, bool Value) {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (!sheet) return;
  sheet->SetRowHidden(Row - 1, Value);
  Workbook().RestoreObjectCoords(FActiveSheet - 1);
}

bool TXLSFile::GetColumnHidden(Integer Col) {
  TWorkSheet* sheet = ActiveWorkSheet();
  // A column outside 1..256 reads as not hidden, and the sheet is not asked.
  return sheet && Col >= 1 && Col <= 256 && sheet->GetColHidden(Col - 1);
}

void TXLSFile::SetColumnHidden(Integer Col, bool Value) {
  TWorkSheet* sheet = ActiveWorkSheet();
  // A column outside 1..256 is ignored without an error, and object coordinates are not restored.
  if (!sheet || Col < 1 || Col > 256) return;
  sheet->SetColHidden(Col - 1, Value);
  Workbook().RestoreObjectCoords(FActiveSheet - 1);
}

Integer TXLSFile::GetDefaultColWidth() {
  TWorkSheet* sheet = ActiveWorkSheet();
  // When the active sheet is not a worksheet, fixed values are returned: 10 here and 255 for the
  // row height below.
  return sheet ? sheet->DefColWidth() : 10;
}

Integer TXLSFile::GetDefaultRowHeight() {
  TWorkSheet* sheet = ActiveWorkSheet();
  return sheet ? sheet->DefRowHeight() : 255;
}

bool TXLSFile::GetAutoRowHeight(Integer Row) {
  TWorkSheet* sheet = ActiveWorkSheet();
  // A sheet that is not a worksheet reports every row as automatic.
  return !sheet || sheet->Cells().RowList().IsAutoRowHeight(Row - 1);
}

void TXLSFile::SetAutoRowHeight(Integer Row, bool Value) {
  if (TWorkSheet* sheet = ActiveWorkSheet()) sheet->Cells().RowList().AutoRowHeight(Row - 1, Value);
}

// ---------------------------------------------------------------------------------------------
// Inserting and deleting rows and columns

void TXLSFile::InsertAndCopyRows(Integer FirstRow, Integer LastRow, Integer DestRow, Integer aCount, bool OnlyFormulas) {
  // Rows and columns share one workbook call. The row form passes zeros for all column arguments,
  // and the column form below passes zeros for all row arguments.
  Workbook().InsertAndCopyRowsAndCols(FActiveSheet - 1, FirstRow - 1, LastRow - 1, DestRow - 1, aCount, 0, 0, 0, 0,
                                      OnlyFormulas);
  IsFileModified = true;
}

void TXLSFile::InsertAndCopyCols(Integer FirstCol, Integer LastCol, Integer DestCol, Integer aCount, bool OnlyFormulas) {
  Workbook().InsertAndCopyRowsAndCols(FActiveSheet - 1, 0, 0, 0, 0, FirstCol - 1, LastCol - 1, DestCol - 1, aCount,
                                      OnlyFormulas);
  IsFileModified = true;
}

// The model counts rows and columns in 16 bits: a first row or column outside the sheet is
// refused before it is narrowed; a count is cut to the sheet's end (nothing lies beyond it) and
// passed in pieces that fit; no count deletes nothing.
void TXLSFile::DeleteRows(Integer aRow, Integer aCount) {
  const Integer first = aRow - 1;
  if (first < 0 || first > TBaseRowColRecord::MaxRow) RaiseXls(XlsMsg::InvalidRow, {Int64{first}});
  // The loop deletes one piece per pass, each at the same first row. A count of zero or less skips
  // it entirely, but the file is still marked as modified. For example, a capped count of 0xFFFF +
  // 1 is passed as 0xFFFF and then 1.
  for (Integer left = std::min(aCount, TBaseRowColRecord::MaxRow + 1 - first); left > 0;) {
    const Integer n = std::min<Integer>(left, 0xFFFF);
    Workbook().DeleteRowsAndCols(FActiveSheet - 1, static_cast<Word>(first), static_cast<Word>(n), 0, 0);
    left -= n;
  }
  IsFileModified = true;
}

void TXLSFile::DeleteCols(Integer aCol, Integer aCount) {
  const Integer first = aCol - 1;
  if (first < 0 || first > TBaseRowColRecord::MaxCol) RaiseXls(XlsMsg::InvalidColumn, {Int64{first}});
  // The column count is capped at the sheet's end and passed in a single call. A count of zero or
  // less skips the call but still marks the file as modified.
  const Integer n = std::min(aCount, TBaseRowColRecord::MaxCol + 1 - first);
  if (n > 0) Workbook().DeleteRowsAndCols(FActiveSheet - 1, 0, 0, static_cast<Word>(first), static_cast<Word>(n));
  IsFileModified = true;
}

namespace {
// The text of a row's first cell ("" for an empty cell).
WideString FirstCellText(TCellList& Cells, Integer Row) {
  // Column 0 is the sheet's first column, since the cell list counts from 0.
  const TXlsCellValue v = Cells.GetValue(Row, 0);
  return v.Value.IsEmpty() ? WideString() : Utf8ToWide(VarToStr(v.Value));
}
}  // namespace

// Rows are visited from the last down to the first, so a deletion never moves a row that has not
// been checked yet. The file is marked as modified even when no row matches.
void TXLSFile::DeleteMarkedRows(const WideString& Mark) {
  TCellList* cells = ActiveCells();
  if (!cells) return;
  IsFileModified = true;
  for (Integer r = cells->Count() - 1; r >= 0; --r) {
    try {
      if (FirstCellText(*cells, r) == Mark) Workbook().DeleteRowsAndCols(FActiveSheet - 1, static_cast<Word>(r), 1, 0, 0);
    } catch (const Exception&) {
      // One row that cannot go does not stop the others.
    }
  }
}

void TXLSFile::MakePageBreaks(const WideString& Mark) {
  TCellList* cells = ActiveCells();
  if (!cells) return;
  // Rows are walked from the bottom up, as in DeleteMarkedRows. This method does not set
  // IsFileModified itself.
  for (Integer r = cells->Count() - 1; r >= 0; --r) {
    try {
      if (FirstCellText(*cells, r) != Mark) continue;
      // The break first: a mark the sheet has no room to break at stays where it was.
      InsertHPageBreak(r);
      // The mark is cleared by writing an empty value into the row's first cell.
      cells->SetValueX2(r, 0, TXlsCellValue{}, {}, Dates1904());
    } catch (const Exception&) {
      // One row that fails does not stop the others.
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Outline levels

Integer TXLSFile::GetRowOutlineLevel(Integer aRow) {
  TWorkSheet* sheet = ActiveWorkSheet();
  return sheet ? sheet->GetRowOutlineLevel(aRow - 1) : 0;
}

// Only the row range is checked; Value is passed to the sheet as given. When FirstRow > LastRow
// nothing is checked and nothing changes.
void TXLSFile::SetRowOutlineLevel(Integer FirstRow, Integer LastRow, Integer Value) {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (!sheet) return;
  // A block running off the sheet is refused before any row changes, naming the first row off it.
  if (FirstRow <= LastRow && (FirstRow < 1 || LastRow > TBaseRowColRecord::MaxRow + 1))
    RaiseXls(XlsMsg::InvalidRow, {Int64{FirstRow < 1 ? FirstRow - 1 : TBaseRowColRecord::MaxRow + 1}});
  for (Integer r = FirstRow; r <= LastRow; ++r) sheet->SetRowOutlineLevel(r - 1, Value);
}

Integer TXLSFile::GetColOutlineLevel(Integer aCol) {
  TWorkSheet* sheet = ActiveWorkSheet();
  return sheet ? sheet->GetColOutlineLevel(aCol - 1) : 0;
}

void TXLSFile::SetColOutlineLevel(Integer FirstCol, Integer LastCol, Integer Level) {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (!sheet) return;
  // Same check as for rows. For example, FirstCol 0 reports -1, and LastCol MaxCol + 2 reports
  // MaxCol + 1. Level is not checked.
  if (FirstCol <= LastCol && (FirstCol < 1 || LastCol > TBaseRowColRecord::MaxCol + 1))
    RaiseXls(XlsMsg::InvalidColumn, {Int64{FirstCol < 1 ? FirstCol - 1 : TBaseRowColRecord::MaxCol + 1}});
  for (Integer c = FirstCol; c <= LastCol; ++c) sheet->SetColOutlineLevel(c - 1, Level);
}

// ---------------------------------------------------------------------------------------------
// Merged cells

void TXLSFile::MergeCells(Integer FirstRow, Integer FirstCol, Integer LastRow, Integer LastCol) {
  // The bounds are converted to 0-based and passed on unchecked. On a sheet that is not a
  // worksheet the call does nothing.
  if (TWorkSheet* sheet = ActiveWorkSheet()) sheet->MergeCells(FirstRow - 1, FirstCol - 1, LastRow - 1, LastCol - 1);
}

void TXLSFile::UnMergeCells(Integer FirstRow, Integer FirstCol, Integer LastRow, Integer LastCol) {
  if (TWorkSheet* sheet = ActiveWorkSheet()) sheet->UnMergeCells(FirstRow - 1, FirstCol - 1, LastRow - 1, LastCol - 1);
}

// On a sheet of another kind no cell is merged: a cell's block is the cell itself, and the
// list is empty (so any index reads an empty range).
TXlsCellRange TXLSFile::GetCellMergedBounds(Integer Row, Integer Col) {
  TWorkSheet* sheet = ActiveWorkSheet();
  // The range is filled column, row, column, row, in the same order as TXlsCellRange's
  // initializer.
  if (!sheet) return TXlsCellRange{Col, Row, Col, Row};
  // The sheet's 0-based bounds are shifted by one row and one column, so the caller gets back the
  // same 1-based numbering it passed in.
  return OffsetRange(sheet->CellMergedBounds(Row - 1, Col - 1), 1, 1);
}

TXlsCellRange TXLSFile::GetCellMergedList(Integer Index) {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (!sheet) return TXlsCellRange{};
  // Index is passed to the sheet unchanged, unlike the row and column arguments elsewhere in this
  // file.
  return OffsetRange(sheet->CellMergedList(Index), 1, 1);
}

Integer TXLSFile::CellMergedListCount() {
  TWorkSheet* sheet = ActiveWorkSheet();
  return sheet ? sheet->CellMergedListCount() : 0;
}

// ---------------------------------------------------------------------------------------------
// Fitting sizes to contents

void TXLSFile::AutofitRow(Integer row1, Integer row2, bool AutofitNotAutofittingRows, bool keepHeightAutomatic,
                          Extended adjustment) {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (!sheet) return;
  // Passes this to the sheet as its first argument, together with the 0-based row range.
  sheet->RecalcRowHeights(this, row1 - 1, row2 - 1, AutofitNotAutofittingRows, keepHeightAutomatic, adjustment);
  Workbook().RestoreObjectCoords(FActiveSheet - 1);
}

void TXLSFile::AutofitCol(Integer Col1, Integer Col2, bool IgnoreStrings, Extended Adjustment) {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (!sheet) return;
  sheet->RecalcColWidths(Col1 - 1, Col2 - 1, IgnoreStrings, Adjustment);
  Workbook().RestoreObjectCoords(FActiveSheet - 1);
}

void TXLSFile::AutofitRowsOnWorkbook(bool AutofitNotAutofittingRows, bool KeepSizesAutomatic, Extended Adjustment) {
  TWorkbook& workbook = Workbook();
  // Covers every worksheet in the workbook, not just the active one, and skips sheets of other
  // kinds. The active sheet is not changed.
  for (Integer i = 0; i < workbook.Sheets().Count(); ++i) {
    if (!workbook.IsWorksheet(i)) continue;
    TWorkSheet& sheet = workbook.WorkSheetAt(i);
    // The rows run from 0 to the size of the sheet's cell list minus one. An empty list gives a
    // last row of -1.
    sheet.RecalcRowHeights(this, 0, sheet.Cells().CellList().Count() - 1, AutofitNotAutofittingRows, KeepSizesAutomatic,
                           Adjustment);
    // Object coordinates are restored for each sheet right after its rows are resized, using that
    // sheet's 0-based index.
    workbook.RestoreObjectCoords(i);
  }
}
