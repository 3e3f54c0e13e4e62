// TXLSFile: pictures, comments, defined names, hyperlinks, page breaks, the automatic filter,
// page setup and view settings, workbook options and pasting workbook data.
//
// Pictures live in the sheet drawing, their bytes in the workbook's blip store. Hyperlinks and
// page breaks are the sheet's own lists.
#include <algorithm>
#include <sstream>

#include "classlib/Clipbrd.h"
#include "xls/vavBiffAdapter.h"

// ---------------------------------------------------------------------------------------------
// Pictures of the active worksheet

namespace {

// The anchor type maps to the stored flag: move-and-resize gives 0, don't-move-and-don't-resize
// gives 3, and any other type gives 2.
TClientAnchor StoredAnchor(const TImageProperties& Props, TWbkAnchorType Anchor) {
  const Word flag = Anchor == TWbkAnchorType::at_MoveAndResize           ? 0
                    : Anchor == TWbkAnchorType::at_DontMoveAndDontResize ? 3
                                                                         : 2;
  // Cells outside the sheet are taken as its edge, offsets as the whole cell at most.
  auto col = [](Integer v) { return static_cast<Word>(std::clamp(v - 1, 0, TBaseRowColRecord::MaxCol)); };
  auto row = [](Integer v) { return static_cast<Word>(std::clamp(v - 1, 0, TBaseRowColRecord::MaxRow)); };
  auto dx = [](Integer v) { return static_cast<Word>(std::clamp(v, 0, 1024)); };
  auto dy = [](Integer v) { return static_cast<Word>(std::clamp(v, 0, 255)); };
  // Cells turn from 1-based to 0-based and are clamped into the sheet. Offsets are clamped to
  // 0..1024 across and 0..255 down: Col1 0 becomes 0, Col1 300 becomes MaxCol, and dx1 2000
  // becomes 1024. The field order is the flag, then each corner's column, dx, row and dy.
  return TClientAnchor{flag,           col(Props.Col1), dx(Props.dx1), row(Props.Row1), dy(Props.dy1),
                       col(Props.Col2), dx(Props.dx2),  row(Props.Row2), dy(Props.dy2)};
}

// The index is 0-based over all drawings of the sheet, not per row.
void CheckImageIndex(const TWorkSheet& Sheet, Integer Index) {
  if (Index < 0 || Index >= Sheet.DrawingCount())
    RaiseXls(XlsMsg::IndexOutOfRange, {Int64{Index}, String("ImageIndex"), Int64{0}, Int64{Sheet.DrawingCount() - 1}});
}

}  // namespace

void TXLSFile::BeginSheet() {
  // Replaces any earlier index. Each drawing i is filed under its 1-based row, PictureRow(i) + 1,
  // in drawing order; without a worksheet the index stays empty. AddImage and DeleteImage below
  // leave this index as it is.
  RowPictures = std::make_unique<TRowComments>();
  if (TWorkSheet* sheet = ActiveWorkSheet())
    for (Integer i = 0; i < sheet->DrawingCount(); ++i) RowPictures->Add(sheet->PictureRow(i) + 1, i);
}

Integer TXLSFile::PictureIndex(Integer Row, Integer aPos) {
  // Row 0 or below means aPos is already a 0-based drawing index and is passed on as it is.
  // Otherwise aPos is a 0-based position among the pictures of that 1-based row.
  if (Row <= 0) return aPos;
  // Row addressing needs the index; it is built on first use when BeginSheet was not called.
  if (!RowPictures) BeginSheet();
  const TCommentRowPos& row = RowPictures->RowPositions(Row);
  if (aPos < 0 || aPos >= static_cast<Integer>(row.size()))
    RaiseXls(XlsMsg::IndexOutOfRange, {Int64{aPos}, String("Index"), Int64{0}, Int64{static_cast<Integer>(row.size()) - 1}});
  // If row 3 holds drawings 1 and 4, aPos 1 answers 4, and aPos 2 raises with the bounds 0..1.
  return row[static_cast<size_t>(aPos)];
}

Integer TXLSFile::GetPicturesCount(Integer Row) {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (!sheet) return 0;
  // Row 0 or below counts every drawing of the sheet.
  if (Row <= 0) return sheet->DrawingCount();
  if (!RowPictures) BeginSheet();
  return static_cast<Integer>(RowPictures->RowPositions(Row).size());
}

String TXLSFile::GetPictureName(Integer Row, Integer Index) {
  TWorkSheet* sheet = ActiveWorkSheet();
  // The stored wide name comes back as UTF-8.
  return sheet ? WideToUtf8(sheet->PictureName(PictureIndex(Row, Index))) : String();
}

void TXLSFile::GetPicture(Integer Row, Integer aPos, TStream* Pic, TXlsImgTypes& PicType, TClientAnchor& Anchor) {
  // Reset first, so a missing worksheet leaves a zero anchor.
  Anchor = TClientAnchor{};
  TWorkSheet* sheet = ActiveWorkSheet();
  if (!sheet) return;
  const Integer index = PictureIndex(Row, aPos);
  // A null stream skips the picture bytes, and only the anchor is read.
  if (Pic) sheet->GetDrawingFromStream(index, *Pic, PicType);
  Anchor = sheet->GetAnchor(index);
  // The cells come back 1-based; the offsets stay as stored.
  ++Anchor.Col1;
  ++Anchor.Col2;
  ++Anchor.Row1;
  ++Anchor.Row2;
}

void TXLSFile::AssignPicture(Integer Row, Integer aPos, const ByteArray& Pic, TXlsImgTypes PicType) {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (!sheet) return;
  // Replaces the picture bytes and keeps its anchor.
  sheet->AssignDrawing(PictureIndex(Row, aPos), Pic, PicType);
  IsFileModified = true;
}

void TXLSFile::AssignPicture(Integer Row, Integer aPos, const ByteArray& Pic, TXlsImgTypes PicType,
                             const TImageProperties& Props, TWbkAnchorType Anchor) {
  // The bytes go first, then the anchor, so if the anchor step raises, the new bytes stay.
  AssignPicture(Row, aPos, Pic, PicType);
  AssignPictureProperties(Row, aPos, Props, Anchor);
}

void TXLSFile::AssignPictureProperties(Integer Row, Integer aPos, const TImageProperties& Props,
                                       TWbkAnchorType Anchor) {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (!sheet) return;
  // Uses the same clamping as a new picture, so an anchor outside the sheet lands on its edge
  // instead of raising.
  sheet->SetAnchor(PictureIndex(Row, aPos), StoredAnchor(Props, Anchor));
  IsFileModified = true;
}

void TXLSFile::AddImage(const ByteArray& Data, TXlsImgTypes DataType, const TImageProperties& Properties,
                        TWbkAnchorType Anchor) {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (!sheet) return;
  // Held to the sheet as a picture's new place is, so that no 16-bit field wraps.
  const TClientAnchor held = StoredAnchor(Properties, Anchor);
  TImageProperties p = Properties;
  // p takes the clamped 0-based cells and offsets, so a caller's Col1 of 3 reaches sheet->AddImage
  // as 2.
  p.Col1 = held.Col1, p.Row1 = held.Row1, p.Col2 = held.Col2, p.Row2 = held.Row2;
  p.dx1 = held.Dx1, p.dy1 = held.Dy1, p.dx2 = held.Dx2, p.dy2 = held.Dy2;
  // Made ready before the sheet's drawing grows, as SetCellComment does for a new note.
  Workbook().Globals().DrawingGroup().EnsureDwgGroup();
  sheet->AddImage(Data, DataType, p, Anchor);
  IsFileModified = true;
}

void TXLSFile::DeleteImage(Integer Index) {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (!sheet) return;
  // Index is 0-based over all drawings and is checked here, before the sheet removes anything.
  CheckImageIndex(*sheet, Index);
  sheet->DeleteImage(Index);
  IsFileModified = true;
}

void TXLSFile::ClearImage(Integer Index) {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (!sheet) return;
  CheckImageIndex(*sheet, Index);
  // Uses the same 0-based check as DeleteImage, made before the sheet is touched.
  sheet->ClearImage(Index);
  IsFileModified = true;
}

// ---------------------------------------------------------------------------------------------
// Defined names

namespace {
TNameRecord& NameRecord(TWorkbookGlobals& Globals, Integer Index) {
  TNameRecordList& names = Globals.Names();
  // Names are 1-based here and 0-based in the list; the error reports bounds 1..Count.
  if (Index < 1 || Index > names.Count())
    RaiseXls(XlsMsg::IndexOutOfRange, {Int64{Index}, String("Index"), Int64{1}, Int64{names.Count()}});
  return *names[Index - 1];
}
}  // namespace

Integer TXLSFile::GetRangeCount() { return Workbook().Globals().Names().Count(); }

WideString TXLSFile::GetRangeName(Integer Index) { return NameRecord(Workbook().Globals(), Index).Name(); }

// The stored bounds are 0-based, and each is answered 1-based.
Integer TXLSFile::GetRangeR1(Integer Index) { return NameRecord(Workbook().Globals(), Index).GetR1() + 1; }
Integer TXLSFile::GetRangeR2(Integer Index) { return NameRecord(Workbook().Globals(), Index).GetR2() + 1; }
Integer TXLSFile::GetRangeC1(Integer Index) { return NameRecord(Workbook().Globals(), Index).GetC1() + 1; }
Integer TXLSFile::GetRangeC2(Integer Index) { return NameRecord(Workbook().Globals(), Index).GetC2() + 1; }
// A bound outside the sheet is refused: the reference keeps 16-bit rows and 8-bit columns.
namespace {
Integer NameRow(Integer Value) {
  // Accepts 1..MaxRow + 1 and stores Value - 1. The error reports the 0-based value, so row 0 is
  // reported as -1.
  if (Value < 1 || Value > TBaseRowColRecord::MaxRow + 1) RaiseXls(XlsMsg::InvalidRow, {Int64{Value - 1}});
  return Value - 1;
}
Integer NameCol(Integer Value) {
  // Columns follow the row rule with MaxCol: 1..MaxCol + 1 is accepted, and column 0 is reported
  // as -1.
  if (Value < 1 || Value > TBaseRowColRecord::MaxCol + 1) RaiseXls(XlsMsg::InvalidColumn, {Int64{Value - 1}});
  return Value - 1;
}
}  // namespace

void TXLSFile::SetRangeR1(Integer Index, Integer Value) { NameRecord(Workbook().Globals(), Index).SetR1(NameRow(Value)); }
void TXLSFile::SetRangeR2(Integer Index, Integer Value) { NameRecord(Workbook().Globals(), Index).SetR2(NameRow(Value)); }
void TXLSFile::SetRangeC1(Integer Index, Integer Value) { NameRecord(Workbook().Globals(), Index).SetC1(NameCol(Value)); }
void TXLSFile::SetRangeC2(Integer Index, Integer Value) { NameRecord(Workbook().Globals(), Index).SetC2(NameCol(Value)); }

Integer TXLSFile::GetRangeSheet(Integer Index) {
  TWorkbookGlobals& globals = Workbook().Globals();
  // The sheet that RefersToSheet finds through the lookup comes back 1-based.
  return NameRecord(globals, Index).RefersToSheet(globals.GetSheetLookup()) + 1;
}

// The interface counts the name's sheet from 1 (0: the workbook); plain references of a
// workbook-level name point at the active sheet.
void TXLSFile::AddRange(TXlsNamedRange& NamedRange) {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (!sheet) return;
  // The index is lowered to the store's numbering only for the call: 1, the first sheet, goes in
  // as 0, and 0, the workbook, goes in as -1.
  --NamedRange.NameSheetIndex;
  try {
    // The active sheet's cells and its 0-based index are passed for the plain references.
    Workbook().Globals().AddName(NamedRange, &sheet->Cells().CellList(), FActiveSheet - 1);
  } catch (...) {
    // Restored before rethrowing, so the caller's struct is the same afterwards whether AddName
    // succeeds or raises.
    ++NamedRange.NameSheetIndex;
    throw;
  }
  ++NamedRange.NameSheetIndex;
}

// ---------------------------------------------------------------------------------------------
// Hyperlinks: 1-based over the active worksheet's list, cell ranges 1-based.

THLinkRecord& TXLSFile::HyperLinkAt(Integer HyperLinkIndex) {
  // Without a worksheet the count is 0, so any index raises here. The dereference below is
  // therefore reached only with a worksheet.
  const Integer count = HyperLinkCount();
  if (HyperLinkIndex < 1 || HyperLinkIndex > count)
    RaiseXls(XlsMsg::IndexOutOfRange, {Int64{HyperLinkIndex}, String("HyperLinkIndex"), Int64{1}, Int64{count}});
  // Turns the 1-based index into a position in the 0-based list.
  return *ActiveWorkSheet()->HLinks()[HyperLinkIndex - 1];
}

Integer TXLSFile::HyperLinkCount() {
  TWorkSheet* sheet = ActiveWorkSheet();
  return sheet ? sheet->HLinks().Count() : 0;
}

THyperLink TXLSFile::GetHyperLink(Integer HyperLinkIndex) { return HyperLinkAt(HyperLinkIndex).GetProperties(); }

namespace {
// Texts are stored as UTF-16: a lone surrogate half would make the file unreadable elsewhere.
THyperLink Mended(THyperLink Link) {
  // Works on the copy taken by value, so the caller's link is unchanged; each of the five texts is
  // mended.
  for (WideString* text : {&Link.Description, &Link.TargetFrame, &Link.TextMark, &Link.Text, &Link.Hint})
    MendLoneSurrogates(*text);
  return Link;
}
WideString Mended(WideString Text) {
  // Mends a copy, so the caller's text stays as it was.
  MendLoneSurrogates(Text);
  return Text;
}
}  // namespace

void TXLSFile::SetHyperLink(Integer HyperLinkIndex, const THyperLink& value) {
  // The index is checked before the texts are mended and stored.
  HyperLinkAt(HyperLinkIndex).SetProperties(Mended(value));
}

TXlsCellRange TXLSFile::GetHyperLinkCellRange(Integer HyperLinkIndex) {
  // Stored ranges are 0-based, and each bound moves up by one.
  return OffsetRange(HyperLinkAt(HyperLinkIndex).GetCellRange(), 1, 1);
}

void TXLSFile::SetHyperLinkCellRange(Integer HyperLinkIndex, const TXlsCellRange& CellRange) {
  THLinkRecord& link = HyperLinkAt(HyperLinkIndex);
  // The index is checked first, then the range is made 0-based and checked, so a bad index or
  // range changes nothing.
  const TXlsCellRange range = OffsetRange(CellRange, -1, -1);
  CheckLinkRange(range);
  link.SetCellRange(range);
  // A new range can move the link's place in the list's order, so the list is marked unsorted.
  ActiveWorkSheet()->HLinks().Sorted = false;
}

void TXLSFile::AddHyperLink(const TXlsCellRange& CellRange, const THyperLink& value) {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (!sheet) return;
  // Gets the same checks as a changed range; without a worksheet nothing is added.
  const TXlsCellRange range = OffsetRange(CellRange, -1, -1);
  CheckLinkRange(range);
  sheet->HLinks().Add(THLinkRecord::CreateNew(range, Mended(value)));
}

void TXLSFile::DeleteHyperLink(Integer HyperLinkIndex) {
  // Called only for its index check; the delete then uses the 0-based position.
  HyperLinkAt(HyperLinkIndex);
  ActiveWorkSheet()->HLinks().Delete(HyperLinkIndex - 1);
}

// A link's rectangle must lie on the sheet: 16-bit fields would wrap a bound outside it.
void TXLSFile::CheckLinkRange(const TXlsCellRange& Range) {
  // Bounds are 0-based: rows 0..65535 and columns 0..255. The error names the 1-based value, so an
  // interface row 0, stored as -1, is reported as 0.
  for (Integer row : {Range.Top, Range.Bottom})
    if (row < 0 || row > 65535) RaiseXls(XlsMsg::InvalidRow, {Int64{row + 1}});
  for (Integer col : {Range.Left, Range.Right})
    if (col < 0 || col > 255) RaiseXls(XlsMsg::InvalidColumn, {Int64{col + 1}});
}

// ---------------------------------------------------------------------------------------------
// Page breaks (worksheet only). The number is passed on as it is: InsertHPageBreak(r) puts the
// break between rows r and r + 1 of the interface, above model row r.

void TXLSFile::InsertHPageBreak(Integer Row) { Workbook().InsertHPageBreak(FActiveSheet - 1, Row); }

void TXLSFile::InsertVPageBreak(Integer Col) { Workbook().InsertVPageBreak(FActiveSheet - 1, Col); }

// Inserts go through the workbook with the 0-based sheet index. Deletes and checks go to the
// worksheet, and do nothing or answer false on other sheets.
void TXLSFile::DeleteHPageBreak(Integer Row) {
  if (TWorkSheet* sheet = ActiveWorkSheet()) sheet->DeleteHPageBreak(Row);
}

void TXLSFile::DeleteVPageBreak(Integer Col) {
  if (TWorkSheet* sheet = ActiveWorkSheet()) sheet->DeleteVPageBreak(Col);
}

bool TXLSFile::HasHPageBreak(Integer Row) {
  TWorkSheet* sheet = ActiveWorkSheet();
  return sheet && sheet->HasHPageBreak(Row);
}

bool TXLSFile::HasVPageBreak(Integer Col) {
  TWorkSheet* sheet = ActiveWorkSheet();
  return sheet && sheet->HasVPageBreak(Col);
}

// ---------------------------------------------------------------------------------------------
// The automatic filter

void TXLSFile::SetAutoFilter(Integer row, Integer col1, Integer col2) {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (!sheet) return;
  // The sheet index, the filter row and both end columns all go in 0-based.
  sheet->SetAutoFilter(FActiveSheet - 1, row - 1, col1 - 1, col2 - 1);
  IsFileModified = true;
}

void TXLSFile::RemoveAutoFilter() {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (!sheet) return;
  sheet->RemoveAutoFilter();
  IsFileModified = true;
}

bool TXLSFile::HasAutoFilter() {
  TWorkSheet* sheet = ActiveWorkSheet();
  return sheet && sheet->HasAutoFilter();
}

bool TXLSFile::HasAutoFilter(Integer row, Integer col) {
  TWorkSheet* sheet = ActiveWorkSheet();
  // The cell asked about goes in 0-based, alongside the sheet's own 0-based index.
  return sheet && sheet->HasAutoFilter(FActiveSheet - 1, row - 1, col - 1);
}

TXlsCellRange TXLSFile::GetAutoFilterRange() {
  TWorkSheet* sheet = ActiveWorkSheet();
  // Answers -1 in every field when there is no worksheet; otherwise the range shifted to 1-based.
  if (!sheet) return TXlsCellRange{-1, -1, -1, -1};
  return OffsetRange(sheet->GetAutoFilterRange(FActiveSheet - 1), 1, 1);
}

// ---------------------------------------------------------------------------------------------
// Page setup and view

WideString TXLSFile::GetPageFooter() { return ActiveSheetRef().PageFooter(); }
// These go through ActiveSheetRef, so they work on any sheet type and raise when no valid sheet is
// active. The worksheet-only methods below fall back to a default instead.
WideString TXLSFile::GetPageHeader() { return ActiveSheetRef().PageHeader(); }
// Header and footer texts are mended of lone surrogates before they are stored.
void TXLSFile::SetPageFooter(const WideString& Value) { ActiveSheetRef().SetPageFooter(Mended(Value)); }
void TXLSFile::SetPageHeader(const WideString& Value) { ActiveSheetRef().SetPageHeader(Mended(Value)); }
TXlsMargins TXLSFile::GetMargins() { return ActiveSheetRef().Margins(); }
void TXLSFile::SetMargins(const TXlsMargins& Value) { ActiveSheetRef().SetMargins(Value); }
// Zoom is read from any sheet but set only on a worksheet.
Integer TXLSFile::GetSheetZoom() { return ActiveSheetRef().SheetZoom(); }

void TXLSFile::SetSheetZoom(Integer Value) {
  if (TWorkSheet* sheet = ActiveWorkSheet()) sheet->SetSheetZoom(Value);
}

// The 1-based row and column turn 0-based here, and GetFrozenPanes turns them back.
void TXLSFile::FreezePanes(Integer Row, Integer Col) { ActiveSheetRef().FreezePanes(Row - 1, Col - 1); }

void TXLSFile::GetFrozenPanes(Integer& Row, Integer& Col) {
  ActiveSheetRef().GetFrozenPanes(Row, Col);
  ++Row;
  ++Col;
}

// Split offsets are passed as they are, with no 1-based shift.
void TXLSFile::SplitWindow(Integer xOffset, Integer yOffset) { ActiveSheetRef().SplitWindow(xOffset, yOffset); }
void TXLSFile::GetSplitWindow(Integer& xOffset, Integer& yOffset) { ActiveSheetRef().GetSplitWindow(xOffset, yOffset); }

bool TXLSFile::GetShowGridLines() {
  TWorkSheet* sheet = ActiveWorkSheet();
  // Without a worksheet the view and print getters answer fixed defaults. They give true for grid
  // lines, headers, printed grid lines and both outline summary placements, and false for fit,
  // centring and automatic styles. They also give 1 page each way and 1 copy, scale 100,
  // resolution 600, and 0 for paper size and options. The setters then do nothing.
  return !sheet || sheet->ShowGridLines();
}

void TXLSFile::SetShowGridLines(bool Value) {
  if (TWorkSheet* sheet = ActiveWorkSheet()) sheet->SetShowGridLines(Value);
}

bool TXLSFile::GetShowGridHeaders() {
  TWorkSheet* sheet = ActiveWorkSheet();
  return !sheet || sheet->ShowGridHeaders();
}

void TXLSFile::SetShowGridHeaders(bool Value) {
  if (TWorkSheet* sheet = ActiveWorkSheet()) sheet->SetShowGridHeaders(Value);
}

bool TXLSFile::GetPrintGridLines() {
  TWorkSheet* sheet = ActiveWorkSheet();
  return !sheet || sheet->PrintGridLines();
}

void TXLSFile::SetPrintGridLines(bool Value) {
  if (TWorkSheet* sheet = ActiveWorkSheet()) sheet->SetPrintGridLines(Value);
}

Word TXLSFile::GetPrintNumberOfHorizontalPages() {
  TWorkSheet* sheet = ActiveWorkSheet();
  return static_cast<Word>(sheet ? sheet->PrintNumberOfHorizontalPages() : 1);
}

Word TXLSFile::GetPrintNumberOfVerticalPages() {
  TWorkSheet* sheet = ActiveWorkSheet();
  return static_cast<Word>(sheet ? sheet->PrintNumberOfVerticalPages() : 1);
}

Integer TXLSFile::GetPrintScale() {
  TWorkSheet* sheet = ActiveWorkSheet();
  return sheet ? sheet->PrintScale() : 100;
}

Byte TXLSFile::GetPrintOptions() {
  TWorkSheet* sheet = ActiveWorkSheet();
  return static_cast<Byte>(sheet ? sheet->PrintOptions() : 0);
}

bool TXLSFile::GetPrintToFit() {
  TWorkSheet* sheet = ActiveWorkSheet();
  return sheet && sheet->PrintToFit();
}

void TXLSFile::SetPrintNumberOfHorizontalPages(Word Value) {
  if (TWorkSheet* sheet = ActiveWorkSheet()) sheet->SetPrintNumberOfHorizontalPages(Value);
}

void TXLSFile::SetPrintNumberOfVerticalPages(Word Value) {
  if (TWorkSheet* sheet = ActiveWorkSheet()) sheet->SetPrintNumberOfVerticalPages(Value);
}

void TXLSFile::SetPrintScale(Integer Value) {
  if (TWorkSheet* sheet = ActiveWorkSheet()) sheet->SetPrintScale(Value);
}

void TXLSFile::SetPrintOptions(Byte Value) {
  if (TWorkSheet* sheet = ActiveWorkSheet()) sheet->SetPrintOptions(Value);
}

void TXLSFile::SetPrintToFit(bool Value) {
  if (TWorkSheet* sheet = ActiveWorkSheet()) sheet->SetPrintToFit(Value);
}

bool TXLSFile::GetPrintHCentered() {
  TWorkSheet* sheet = ActiveWorkSheet();
  return sheet && sheet->PrintHCentered();
}

bool TXLSFile::GetPrintVCentered() {
  TWorkSheet* sheet = ActiveWorkSheet();
  return sheet && sheet->PrintVCentered();
}

void TXLSFile::SetPrintHCentered(bool Value) {
  if (TWorkSheet* sheet = ActiveWorkSheet()) sheet->SetPrintHCentered(Value);
}

void TXLSFile::SetPrintVCentered(bool Value) {
  if (TWorkSheet* sheet = ActiveWorkSheet()) sheet->SetPrintVCentered(Value);
}

Integer TXLSFile::GetPrintCopies() {
  TWorkSheet* sheet = ActiveWorkSheet();
  return sheet ? sheet->PrintCopies() : 1;
}

TPrinterDriverSettings TXLSFile::GetPrinterDriverSettings() {
  TWorkSheet* sheet = ActiveWorkSheet();
  return sheet ? sheet->PrinterDriverSettings() : TPrinterDriverSettings{};
}

Integer TXLSFile::GetPrintPaperSize() {
  TWorkSheet* sheet = ActiveWorkSheet();
  return sheet ? sheet->PrintPaperSize() : 0;
}

Integer TXLSFile::GetPrintXResolution() {
  TWorkSheet* sheet = ActiveWorkSheet();
  return sheet ? sheet->PrintXResolution() : 600;
}

Integer TXLSFile::GetPrintYResolution() {
  TWorkSheet* sheet = ActiveWorkSheet();
  return sheet ? sheet->PrintYResolution() : 600;
}

void TXLSFile::SetPrintCopies(Integer Value) {
  if (TWorkSheet* sheet = ActiveWorkSheet()) sheet->SetPrintCopies(Value);
}

void TXLSFile::SetPrinterDriverSettings(const TPrinterDriverSettings& Value) {
  if (TWorkSheet* sheet = ActiveWorkSheet()) sheet->SetPrinterDriverSettings(Value);
}

void TXLSFile::SetPrintPaperSize(Integer Value) {
  if (TWorkSheet* sheet = ActiveWorkSheet()) sheet->SetPrintPaperSize(Value);
}

void TXLSFile::SetPrintXResolution(Integer Value) {
  if (TWorkSheet* sheet = ActiveWorkSheet()) sheet->SetPrintXResolution(Value);
}

void TXLSFile::SetPrintYResolution(Integer Value) {
  if (TWorkSheet* sheet = ActiveWorkSheet()) sheet->SetPrintYResolution(Value);
}

bool TXLSFile::GetOutlineSummaryColsRightOfDetail() {
  TWorkSheet* sheet = ActiveWorkSheet();
  return !sheet || sheet->OutlineSummaryColsRightOfDetail();
}

bool TXLSFile::GetOutlineSummaryRowsBelowDetail() {
  TWorkSheet* sheet = ActiveWorkSheet();
  return !sheet || sheet->OutlineSummaryRowsBelowDetail();
}

bool TXLSFile::GetOutlineAutomaticStyles() {
  TWorkSheet* sheet = ActiveWorkSheet();
  return sheet && sheet->OutlineAutomaticStyles();
}

void TXLSFile::SetOutlineSummaryColsRightOfDetail(bool Value) {
  if (TWorkSheet* sheet = ActiveWorkSheet()) sheet->SetOutlineSummaryColsRightOfDetail(Value);
}

void TXLSFile::SetOutlineSummaryRowsBelowDetail(bool Value) {
  if (TWorkSheet* sheet = ActiveWorkSheet()) sheet->SetOutlineSummaryRowsBelowDetail(Value);
}

void TXLSFile::SetOutlineAutomaticStyles(bool Value) {
  if (TWorkSheet* sheet = ActiveWorkSheet()) sheet->SetOutlineAutomaticStyles(Value);
}

// ---------------------------------------------------------------------------------------------
// Workbook options

bool TXLSFile::GetIsXltTemplate() { return Workbook().IsXltTemplate(); }
void TXLSFile::SetIsXltTemplate(bool Value) { Workbook().SetIsXltTemplate(Value); }
// This is the same flag Dates1904 reads, so changing it changes how dates written afterwards are
// stored.
bool TXLSFile::GetOptions1904Dates() { return Workbook().Globals().Is1904(); }
void TXLSFile::SetOptions1904Dates(bool Value) { Workbook().Globals().SetIs1904(Value); }
bool TXLSFile::GetOptionsSaveExternalLinkValues() { return Workbook().Globals().SaveExternalLinkValues(); }
void TXLSFile::SetOptionsSaveExternalLinkValues(bool Value) { Workbook().Globals().SetSaveExternalLinkValues(Value); }
bool TXLSFile::GetOptionsPrecisionAsDisplayed() { return Workbook().Globals().PrecisionAsDisplayed(); }
void TXLSFile::SetOptionsPrecisionAsDisplayed(bool Value) { Workbook().Globals().SetPrecisionAsDisplayed(Value); }

bool TXLSFile::GetOptionsR1C1() {
  TWorkbook& workbook = Workbook();
  // The first worksheet decides; a workbook without worksheets answers false.
  for (Integer i = 0; i < workbook.Sheets().Count(); ++i)
    if (workbook.IsWorksheet(i)) return workbook.Sheets()[i]->IsR1C1();
  return false;
}

// Written to every worksheet, so whichever one comes first answers the same in GetOptionsR1C1.
void TXLSFile::SetOptionsR1C1(bool Value) {
  TWorkbook& workbook = Workbook();
  for (Integer i = 0; i < workbook.Sheets().Count(); ++i)
    if (workbook.IsWorksheet(i)) workbook.Sheets()[i]->SetIsR1C1(Value);
}

// ---------------------------------------------------------------------------------------------
// The clipboard

void TXLSFile::CopyToClipboard() { CopyToClipboard(TXlsCellRange{1, 1, MaxCol(), MaxRow()}); }

void TXLSFile::PasteFromClipboard(Integer Row, Integer Col) {
  // The Biff8 format wins over text; with neither on the clipboard, nothing happens.
  static const String Biff8Format = "Biff8";
  TClipboard* clipboard = Clipboard();
  if (clipboard->HasFormatName(Biff8Format)) {
    TStringStream data(clipboard->AsFormat(Biff8Format));
    PasteFromXlsClipboardFormat(Row, Col, &data);
  } else if (clipboard->HasFormat(CF_TEXT)) {
    PasteFromTextClipboardFormat(Row, Col, clipboard->AsText());
  }
}

void TXLSFile::PasteFromXlsClipboardFormat(Integer Row, Integer Col, TStream* Stream) {
  TCellList* cells = ActiveCells();
  if (!cells) return;
  // A separate TXLSFile loads the clipboard bytes, so the paste reads from its globals and cells,
  // not from this workbook.
  TXLSFile source(nullptr);
  source.Connect();
  source.LoadFromStream(Stream);
  TWorkbook& from = source.Workbook();
  // Only the first sheet is pasted, and only when it is a worksheet; otherwise nothing changes.
  if (from.Sheets().Count() < 1 || !from.IsWorksheet(0)) return;
  TWorkSheet& sheet = from.WorkSheetAt(0);
  // The block's LastRow and LastCol are exclusive, as the loops below test them with <.
  const TDimensionsRec block = sheet.OriginalDimensions;
  // Clipboard data comes from other programs: the block its DIMENSIONS record claims places
  // the cells and is pasted whole, but the work is bounded by the cells the two sheets hold in
  // it: only the cells the source holds are written, and a cell of the block the source does
  // not hold is empty there, which only changes the cells this sheet holds inside the block:
  // those are cleared (no value, no format of their own).
  TCellList& sourceCells = sheet.Cells().CellList();
  // Rows past the source store are never scanned.
  const Integer lastRow = std::min<Integer>(static_cast<Integer>(block.LastRow), sourceCells.Count());
  std::vector<std::pair<Integer, Integer>> held;  // (row, column) in the source
  for (Integer sr = static_cast<Integer>(block.FirstRow); sr < lastRow; ++sr) {
    TCellRecordList* sourceRow = sourceCells.RowList(sr);
    if (!sourceRow || sourceRow->Count() == 0) continue;
    Integer first = 0;
    sourceRow->Find(block.FirstCol, first);  // also puts the row in column order
    // With block columns 2 up to 5, a row holding columns 1, 3 and 6 adds only column 3.
    for (Integer i = first; i < sourceRow->Count() && sourceRow->ColumnAt(i) < block.LastCol; ++i)
      held.emplace_back(sr, sourceRow->ColumnAt(i));
  }
  // A cell that would land outside the sheet (above or left of it too) refuses the paste before
  // any cell lands or any format is added.
  for (const auto& [sr, sc] : held) {
    // Pasting at Row 5 a block that starts at row 2, source row 3 lands at 0-based row 5, which is
    // interface row 6. Int64 keeps the sum from wrapping.
    const Int64 toRow = Int64{Row} - 1 + sr - static_cast<Int64>(block.FirstRow);
    const Int64 toCol = Int64{Col} - 1 + sc - block.FirstCol;
    if (toRow < 0 || toRow > TBaseRowColRecord::MaxRow) RaiseXls(XlsMsg::InvalidRow, {toRow});
    if (toCol < 0 || toCol > TBaseRowColRecord::MaxCol) RaiseXls(XlsMsg::InvalidColumn, {toCol});
  }
  // Marked only once every held cell is known to fit.
  IsFileModified = true;
  TWorkbookGlobals& globals = Workbook().Globals();
  TWorkbookGlobals& theirs = from.Globals();
  // These shifts lead from source to destination positions; the same shifts map destination cells
  // back to check them against the source.
  const Int64 rowShift = Int64{Row} - 1 - block.FirstRow, colShift = Int64{Col} - 1 - block.FirstCol;
  // True when the source holds a cell at that position; negative or past-end rows answer false.
  const auto holds = [&sourceCells](Int64 r, Int64 c) {
    Integer index = 0;
    TCellRecordList* row = r >= 0 && r < sourceCells.Count() ? sourceCells.RowList(static_cast<Integer>(r)) : nullptr;
    return row && row->Find(static_cast<Integer>(c), index);
  };
  std::vector<std::pair<Integer, Integer>> emptied;
  // The destination block is clamped to this store and to column 0, so only rows this sheet holds
  // are scanned.
  const Int64 lastDestRow = std::min<Int64>(Int64{block.LastRow} + rowShift, cells->Count());
  const Int64 firstDestCol = std::max<Int64>(Int64{block.FirstCol} + colShift, 0);
  for (Int64 dr = std::max<Int64>(Int64{block.FirstRow} + rowShift, 0); dr < lastDestRow; ++dr) {
    TCellRecordList* destRow = cells->RowList(static_cast<Integer>(dr));
    if (!destRow || destRow->Count() == 0) continue;
    Integer i = 0;
    // The start column is kept within 0xFFFF before it is narrowed to Integer.
    destRow->Find(static_cast<Integer>(std::min<Int64>(firstDestCol, 0xFFFF)), i);
    for (; i < destRow->Count() && destRow->ColumnAt(i) < Int64{block.LastCol} + colShift; ++i)
      if (!holds(dr - rowShift, destRow->ColumnAt(i) - colShift))
        emptied.emplace_back(static_cast<Integer>(dr), destRow->ColumnAt(i));
  }
  // Positions are gathered first and cleared afterwards, so no row changes while it is being
  // scanned. Each cleared cell takes the sheet's default format for its place and loses its value
  // and runs.
  for (const auto& [r, c] : emptied)
    cells->SetValueX2(r, c, TXlsCellValue{Variant(), cells->DefaultFormat(r, c), false}, TRTFRunList{}, Dates1904());
  for (const auto& [sr, sc] : held) {
    TXlsCellValue v;
    TRTFRunList runs;
    sourceCells.GetValueX2(sr, sc, v, runs);
    // The cell's format becomes an equal format of this workbook.
    const Integer sourceXF = v.XF < 0 || v.XF >= theirs.XF().Count() ? 0 : v.XF;
    // Each format is rebuilt from the source's fonts and number formats and then added or found
    // here. AddFormat can raise once the list is full, after some cells have already been written.
    // Without source XFs, the number is kept as it came.
    if (theirs.XF().Count() > 0) {
      const TWbkFormat format = theirs.XF()[sourceXF]->WbkFormat(theirs.Fonts(), theirs.Formats());
      v.XF = AddFormat(format);
    }
    for (TRTFRun& run : runs) {
      // Uses the same interface mapping as FontEntry: 4 reads entry 0, indexes above 4 move down
      // one, and an entry past the source list reads entry 0.
      const Integer entry = run.FontIndex == 4 ? 0 : run.FontIndex > 4 ? run.FontIndex - 1 : run.FontIndex;
      const Integer n = theirs.Fonts().Count();
      // With no source fonts, a run keeps its index.
      if (n == 0) continue;
      // The font is added or found in this workbook, and the run takes the number AddFont returns.
      run.FontIndex = static_cast<Word>(globals.Fonts().AddFont(theirs.Fonts()[entry < n ? entry : 0]->WbkFont()));
    }
    // Lands on the destination checked above: Row - 1 + (sr - FirstRow) for the row, and likewise
    // for the column.
    cells->SetValueX2(Row + sr - static_cast<Integer>(block.FirstRow) - 1, Col + sc - block.FirstCol - 1, v, runs,
                      Dates1904());
  }
}
