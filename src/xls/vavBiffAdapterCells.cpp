// TXLSFile: cell values and formulas, cell, row and column formats, fonts and the palette.
#include "xls/vavBiffAdapter.h"

// ---------------------------------------------------------------------------------------------
// The active sheet

Integer TXLSFile::ActiveSheetIndex() const {
  // The interface counts sheets from 1 and the store from 0, so FActiveSheet 1 answers index 0. A
  // value outside 1..count raises with 0-based bounds: FActiveSheet 4 in a three-sheet workbook
  // reports index 3 against 0..2. Every method that reaches a sheet through here fails the same
  // way when no valid sheet is active.
  const Integer count = Workbook().Sheets().Count();
  if (FActiveSheet < 1 || FActiveSheet > count)
    RaiseXls(XlsMsg::IndexOutOfRange, {Int64{FActiveSheet - 1}, String("Sheets"), Int64{0}, Int64{count - 1}});
  return FActiveSheet - 1;
}

TSheet& TXLSFile::ActiveSheetRef() const { return *Workbook().Sheets()[ActiveSheetIndex()]; }

// The cast answers null when the active sheet is not a TWorkSheet. The cell, format and comment
// methods take null as nothing to do and return a default instead of raising.
TWorkSheet* TXLSFile::ActiveWorkSheet() const { return dynamic_cast<TWorkSheet*>(&ActiveSheetRef()); }

TCellList* TXLSFile::ActiveCells() const {
  TWorkSheet* sheet = ActiveWorkSheet();
  // A null here is what makes the value and formula methods return empty or do nothing on a sheet
  // that is not a worksheet.
  return sheet ? &sheet->Cells().CellList() : nullptr;
}

// Passed to each SetValueX2 call so that date values are stored in the workbook's own date system.
bool TXLSFile::Dates1904() const { return Workbook().Globals().Is1904(); }

// ---------------------------------------------------------------------------------------------
// Values relative to the column bounds

void TXLSFile::GetCellDataX2(Integer aRow, Integer aColOffset, TXlsCellValue& v, TRTFRunList& RTFRuns) {
  // The outputs are reset first, so on a sheet without cells the caller gets an empty value and no
  // runs instead of what it passed in.
  v = TXlsCellValue{};
  RTFRuns.clear();
  // The row is 1-based and the column is an offset from FirstColumn, which is already 0-based.
  // With FirstColumn 2, an offset of 0 reads store column 2, which is column 3 to the user. The
  // runs come back as the store keeps them.
  if (TCellList* cells = ActiveCells()) cells->GetValueX2(aRow - 1, FirstColumn + aColOffset, v, RTFRuns);
}

TXlsCellValue TXLSFile::GetCellDataX(Integer aRow, Integer aColOffset) {
  TXlsCellValue v;
  TRTFRunList runs;
  GetCellDataX2(aRow, aColOffset, v, runs);
  return v;
}

// Only the value is returned; the format and runs read along with it are dropped.
Variant TXLSFile::GetCellData(Integer aRow, Integer aColOffset) { return GetCellDataX(aRow, aColOffset).Value; }

void TXLSFile::AssignCellDataX2(Integer aRow, Integer aColOffset, const TXlsCellValue& Value,
                                const TRTFRunList& RTFRuns) {
  TCellList* cells = ActiveCells();
  if (!cells) return;
  // Set before the write, so the file counts as changed even if SetValueX2 raises.
  IsFileModified = true;
  cells->SetValueX2(aRow - 1, FirstColumn + aColOffset, Value, RTFRuns, Dates1904());
}

void TXLSFile::AssignCellDataX(Integer aRow, Integer aColOffset, const TXlsCellValue& Value) {
  AssignCellDataX2(aRow, aColOffset, Value, {});
}

void TXLSFile::AssignCellData(Integer aRow, Integer aColOffset, const Variant& Value) {
  // A plain value goes in with a format of -1, a false flag and no rich-text runs.
  AssignCellDataX2(aRow, aColOffset, TXlsCellValue{Value, -1, false}, {});
}

// ---------------------------------------------------------------------------------------------
// Values at absolute columns

Variant TXLSFile::GetCellValue(Integer Row, Integer Col) { return GetCellData(Row, Col - FirstColumn - 1); }

void TXLSFile::SetCellValue(Integer Row, Integer Col, const Variant& Value) {
  // Col - FirstColumn - 1 cancels the FirstColumn that AssignCellDataX2 adds back, so the store
  // column is Col - 1 whatever the bounds are. Col 5 with FirstColumn 2 gives offset 2, then store
  // column 4.
  AssignCellData(Row, Col - FirstColumn - 1, Value);
}

TXlsCellValue TXLSFile::GetCellValueX(Integer Row, Integer Col) { return GetCellDataX(Row, Col - FirstColumn - 1); }

void TXLSFile::SetCellValueX(Integer Row, Integer Col, const TXlsCellValue& Value) {
  AssignCellDataX(Row, Col - FirstColumn - 1, Value);
}

void TXLSFile::GetCellValueX2(Integer aRow, Integer aCol, TXlsCellValue& v, TRTFRunList& RTFRuns) {
  v = TXlsCellValue{};
  RTFRuns.clear();
  TCellList* cells = ActiveCells();
  if (!cells) return;
  cells->GetValueX2(aRow - 1, aCol - 1, v, RTFRuns);
  // The store counts a run's first character from 0 and the interface from 1, so each run moves up
  // by one on the way out.
  for (TRTFRun& run : RTFRuns) ++run.FirstChar;
}

void TXLSFile::AssignCellValueX2(Integer aRow, Integer aCol, const TXlsCellValue& Value, const TRTFRunList& RTFRuns) {
  TCellList* cells = ActiveCells();
  if (!cells) return;
  // The interface counts characters from 1, the store from 0.
  TRTFRunList runs = RTFRuns;
  // Done on a copy, so the caller's runs stay 1-based.
  for (TRTFRun& run : runs) run.FirstChar = static_cast<Word>(run.FirstChar - 1);
  IsFileModified = true;
  cells->SetValueX2(aRow - 1, aCol - 1, Value, runs, Dates1904());
}

// ---------------------------------------------------------------------------------------------
// Formulas

WideString TXLSFile::GetCellFormula(Integer Row, Integer Col) {
  TCellList* cells = ActiveCells();
  // Answers an empty formula on a sheet without cells.
  return cells ? cells->GetFormula(Row - 1, Col - 1) : WideString();
}

void TXLSFile::SetCellFormula(Integer Row, Integer Col, const WideString& Value) {
  TCellList* cells = ActiveCells();
  if (!cells) return;
  cells->SetFormula(Row - 1, Col - 1, Value);
  // Marked only after SetFormula returns, so a formula that raises leaves the flag as it was.
  IsFileModified = true;
}

void TXLSFile::SetCellFormulaX(Integer aRow, Integer aCol, const WideString& Formula, const Variant& Value) {
  if (TCellList* cells = ActiveCells()) cells->AssignFormulaX(aRow - 1, aCol - 1, Formula, Value, Dates1904());
}

// ---------------------------------------------------------------------------------------------
// Rows and their cells

Integer TXLSFile::CellCount(Integer aRow) {
  TCellList* cells = ActiveCells();
  // Any row inside the store answers the width of the FirstColumn..LastColumn bounds, not the
  // number of cells it holds: bounds 0..9 give 10 even for a row with one cell. A row past the
  // store, or no worksheet, answers 0.
  if (!cells || aRow - 1 >= cells->Count()) return 0;
  return LastColumn - FirstColumn + 1;
}

Integer TXLSFile::MaxRow() {
  TWorkSheet* sheet = ActiveWorkSheet();
  // Answers the row list's Count, or 0 without a worksheet.
  return sheet ? sheet->Cells().RowList().Count() : 0;
}

Integer TXLSFile::MaxCol() {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (!sheet) return 0;
  const TRowRecordList& rows = sheet->Cells().RowList();
  Integer result = 0;
  // NextRow skips rows the list does not hold, so only present rows are asked for their MaxCol.
  // The largest wins, and a sheet with no rows answers 0.
  for (Integer r = rows.NextRow(0); r < rows.Count(); r = rows.NextRow(r + 1))
    result = std::max<Integer>(result, rows[r]->MaxCol());
  return result;
}

bool TXLSFile::IsEmptyRow(Integer aRow) {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (!sheet) return true;
  const Integer r = aRow - 1;
  // A row is empty unless its 0-based index lies in the cell list and the row list holds it. Row 0
  // or less maps below 0 and is always empty.
  return !(r >= 0 && r < sheet->Cells().CellList().Count() && sheet->Cells().RowList().HasRow(r));
}

namespace {
// The cells of a row, or none for a row outside the store.
TCellRecordList* RowCells(TCellList* cells, Integer Row) {
  // Row is 1-based; 0, negatives and rows past the store give null.
  if (!cells || Row < 1 || Row - 1 >= cells->Count()) return nullptr;
  return cells->RowList(Row - 1);
}
}  // namespace

Integer TXLSFile::ColIndexCount(Integer Row) {
  TCellRecordList* row = RowCells(ActiveCells(), Row);
  // Answers the count of cells the row holds, not its width.
  return row ? row->Count() : 0;
}

Integer TXLSFile::ColByIndex(Integer Row, Integer ColIndex) {
  TCellRecordList* row = RowCells(ActiveCells(), Row);
  // ColIndex is 1-based over the cells the row holds; anything out of range answers 0.
  if (!row || ColIndex < 1 || ColIndex > row->Count()) return 0;
  Integer index = 0;
  row->Find(0, index);  // puts the row in column order
  // A row holding 0-based columns 2 and 7 answers 8 for ColIndex 2.
  return row->ColumnAt(ColIndex - 1) + 1;
}

Integer TXLSFile::ColIndex(Integer Row, Integer Col) {
  TCellRecordList* row = RowCells(ActiveCells(), Row);
  if (!row || row->Count() == 0) return 0;
  Integer index = 0;
  // Find's result is ignored, so for a column the row does not hold this answers whatever position
  // Find leaves in index, plus one.
  row->Find(Col - 1, index);
  return index + 1;
}

void TXLSFile::SetBounds(Integer aRangePos) {
  // aRangePos is a defined-name index. Its 1-based columns become the 0-based FirstColumn and
  // LastColumn, clamped at 0. A bad name index raises in NameRecord before either bound changes.
  Integer first = GetRangeC1(aRangePos), last = GetRangeC2(aRangePos);
  FirstColumn = std::max(first - 1, 0);
  LastColumn = std::max(last - 1, 0);
}

// ---------------------------------------------------------------------------------------------
// Formats

Integer TXLSFile::GetCellFormat(Integer Row, Integer Col) {
  TCellList* cells = ActiveCells();
  // Answers -1 when there is no worksheet; otherwise the XF number stored with the cell's value.
  return cells ? cells->GetValue(Row - 1, Col - 1).XF : -1;
}

void TXLSFile::SetCellFormat(Integer Row, Integer Col, Integer Value) {
  if (TCellList* cells = ActiveCells()) cells->SetFormat(Row - 1, Col - 1, Value);
}

Integer TXLSFile::GetColumnFormat(Integer Col) {
  TWorkSheet* sheet = ActiveWorkSheet();
  // The column format falls back to -1, but the row format below falls back to 0, when no
  // worksheet is active.
  return sheet ? sheet->GetColFormat(Col - 1) : -1;
}

Integer TXLSFile::GetRowFormat(Integer Row) {
  TWorkSheet* sheet = ActiveWorkSheet();
  return sheet ? sheet->GetRowFormat(Row - 1) : 0;
}

void TXLSFile::SetColumnFormat(Integer Col, Integer Value) {
  if (TWorkSheet* sheet = ActiveWorkSheet()) sheet->SetColFormat(Col - 1, Value);
}

void TXLSFile::SetRowFormat(Integer Row, Integer Value) {
  if (TWorkSheet* sheet = ActiveWorkSheet()) sheet->SetRowFormat(Row - 1, Value);
}

Integer TXLSFile::FormatListCount() { return Workbook().Globals().XF().Count(); }

TWbkFormat TXLSFile::GetFormatList(Integer Index) {
  TWorkbookGlobals& globals = Workbook().Globals();
  // An index outside the list reads XF 0 instead of raising.
  if (Index < 0 || Index >= globals.XF().Count()) Index = 0;
  // A damaged file may hold no XF at all: its cells look like the default format.
  if (globals.XF().Count() == 0 || !globals.XF()[Index]) return TWbkFormat();
  return globals.XF()[Index]->WbkFormat(globals.Fonts(), globals.Formats());
}

void TXLSFile::SetFormatList(Integer Index, const TWbkFormat& Value) {
  TWorkbookGlobals& globals = Workbook().Globals();
  // With an empty XF list, the first set appends whatever Index says, so that format becomes XF 0.
  if (globals.XF().Count() == 0) {
    globals.XF().Add(TXFRecord::CreateFromFormat(Value, globals.Fonts(), globals.Formats()));
    return;
  }
  // An index outside the list makes the new format overwrite XF 0.
  if (Index < 0 || Index >= globals.XF().Count()) Index = 0;
  globals.XF().SetItem(Index, TXFRecord::CreateFromFormat(Value, globals.Fonts(), globals.Formats()));
}

Integer TXLSFile::AddFormat(const TWbkFormat& Fmt) {
  TWorkbookGlobals& globals = Workbook().Globals();
  // Counted before CreateFromFormat, which may append the font and number format the new XF refers
  // to. The rollback below uses these counts to know which entries to drop.
  const Integer fonts = globals.Fonts().Count(), formats = globals.Formats().Count();
  std::unique_ptr<TXFRecord> xf = TXFRecord::CreateFromFormat(Fmt, globals.Fonts(), globals.Formats());
  Integer index = -1;
  // An equal XF already in the list is handed out again, and nothing is added.
  if (globals.XF().FindFormat(*xf, index)) return index;
  // Cells hold their XF in 16 bits: past XF 65,535 only formats already in the list are handed
  // out, and the font and number format a refused one brought in (both appended) go again.
  if (globals.XF().Count() > 0xFFFF) {
    while (globals.Fonts().Count() > fonts) globals.Fonts().Delete(globals.Fonts().Count() - 1);
    while (globals.Formats().Count() > formats) globals.Formats().Delete(globals.Formats().Count() - 1);
    RaiseXls(XlsMsg::TooManyEntries, {Int64{globals.XF().Count()}, Int64{0xFFFF}});
  }
  // The returned number is the new XF's position, which cells then store.
  return globals.XF().Add(std::move(xf));
}

namespace {
// The font list entry of an interface font index: 4 does not exist in XF records.
Integer FontEntry(Integer Index, Integer Count) {
  // Interface 4 and anything out of range map to entry 0, and indexes above 4 move down one. So 3
  // stays 3 and 5 becomes 4; with 5 fonts, index 9 becomes 8 and falls back to 0.
  const Integer entry = Index == 4 ? 0 : Index > 4 ? Index - 1 : Index;
  return entry >= 0 && entry < Count ? entry : 0;
}
}  // namespace

// One more than the stored fonts because the interface numbering skips 4. Five stored fonts give
// interface indexes 0 to 5, with 4 reading entry 0.
Integer TXLSFile::FontListCount() { return Workbook().Globals().Fonts().Count() + 1; }

// A workbook without fonts (none read from its file) answers the default font, and the first
// font set becomes its first.
TWbkFont TXLSFile::GetFontList(Integer Index) {
  TFontRecordList& fonts = Workbook().Globals().Fonts();
  if (fonts.Count() == 0) return TWbkFont{};
  return fonts[FontEntry(Index, fonts.Count())]->WbkFont();
}

void TXLSFile::SetFontList(Integer Index, const TWbkFont& Value) {
  // Index 4 has no entry of its own, so writing it does nothing.
  if (Index == 4) return;
  TFontRecordList& fonts = Workbook().Globals().Fonts();
  if (fonts.Count() == 0) {
    fonts.Add(TFontRecord::CreateFromWbkFont(Value));
    return;
  }
  // An out-of-range index overwrites entry 0, as FontEntry maps it.
  fonts.SetItem(FontEntry(Index, fonts.Count()), TFontRecord::CreateFromWbkFont(Value));
}

Integer TXLSFile::AddFont(const TWbkFont& Fmt) { return Workbook().Globals().Fonts().AddFont(Fmt); }

// The palette is 1-based here and 0-based in the globals.
Cardinal TXLSFile::GetColorPalette(Integer Index) { return Workbook().Globals().GetColorPalette(Index - 1); }

void TXLSFile::SetColorPalette(Integer Index, Cardinal Value) { Workbook().Globals().SetColorPalette(Index - 1, Value); }

BooleanArray TXLSFile::GetUsedPaletteColors() {
  TWorkbookGlobals& globals = Workbook().Globals();
  // The flags come from the colours that the XF records and the font list refer to.
  return globals.XF().GetUsedColors(57, globals.Fonts());
}
