// TXLSFile: the Excel 97-2003 workbook file behind the format-neutral TExcelFile interface.
// It owns one TWorkbook and the bytes of every other stream of the compound file the workbook
// came from, so a save rewrites only the "Workbook" stream. Numbers of the interface (sheets,
// rows, columns) count from 1 and address the active sheet; the model counts from 0.
//
// The operations are split by concern:
//   vavBiffAdapter.cpp          life cycle, opening, new files from the template, saving
//   vavBiffAdapterCells.cpp     cell values, formulas, formats, fonts and palette
//   vavBiffAdapterTypedText.cpp the typed text conversion of SetCellString
//   vavBiffAdapterSheets.cpp    sheets, row and column sizes, outline, merged cells
//   vavBiffAdapterComments.cpp  cell comments
//   vavBiffAdapterOther.cpp     pictures, names, hyperlinks, page setup, view, options
#pragma once

#include <map>
#include <memory>
#include <set>

#include "xls/vavUExcelAdapter.h"
#include "xls/vavUExcelRecords.h"
#include "xls/vavUWbkRowComments.h"
#include "xls/vavXlsBaseTemplateStore.h"

// Declared ahead because TXLSFile keeps a pointer to the adapter that made it, and the adapter's
// class follows it.
class TBiffAdapter;

// The file formats a save may write; only snXLS writes anything, the text formats are hooks.
enum class TExcelSaveFormatNative { snXLS, snCSVComma, snCSVSemiColon, snTabDelimited };

// A file object is used in order: Connect makes an empty workbook, then OpenFile,
// OpenFileAndSearch, LoadFromStream or NewFile fills it, edits go through the overrides, and Save
// writes it. Any call that reaches the workbook before Connect, or after Disconnect, raises the
// no-open-file message.
class TXLSFile : public TExcelFile {
 public:
  TXLSFile(TBiffAdapter* aAdapter, bool aAllowOverwritingFiles);
  // Saving through this object refuses to replace an existing file unless AllowOverwritingFiles is
  // set later.
  explicit TXLSFile(TBiffAdapter* aAdapter) : TXLSFile(aAdapter, false) {}
  ~TXLSFile() override;
  // Not copyable: the object owns its workbook model and the other streams' bytes.
  TXLSFile(const TXLSFile&) = delete;
  TXLSFile& operator=(const TXLSFile&) = delete;

  // The name of the template resource new workbooks are made from.
  static constexpr const char* TemplateResourceName = EmptyWorkbookResourceName;

  // Unlike the private Workbook(), this gives null instead of raising when nothing is connected.
  TWorkbook* GetTWorkbook() const { return FWorkbook.get(); }
  // With the adapter's template store set, the bytes come from the store and Search is ignored.
  // Otherwise, with Search and an adapter, the name is looked up under the adapter's
  // BasePathToOpen. The file is refused by its first eight bytes when they are not the
  // compound-file signature, and refused before the rest is read when six times its remaining size
  // exceeds the memory available.
  void OpenFileAndOrSearch(const String& FileName, bool Search);

  // Checked only when Save has no output stream: an existing file of that name then raises the
  // cannot-write message.
  bool AllowOverwritingFiles = false;
  // Cleared by every successful load and handed to the workbook's SaveToStream; the interface
  // exposes it as InvalidateFormulas.
  bool IsFileModified = false;

  // ---- Life cycle (vavBiffAdapter.cpp) ----
  void Connect() override;
  // Drops the workbook; later calls raise until Connect is called again.
  void Disconnect() override;
  void OpenFile(const String& FileName) override;
  void OpenFileAndSearch(const String& FileName) override;
  // Loads the built-in template, then asks InsertAndCopySheets for SheetCount - 1 more sheets; for
  // SheetCount 3 that is InsertAndCopySheets(-1, 2, 2). Connect must come first.
  void NewFile(Integer SheetCount) override;
  // Reads from the stream's current position. A wrong signature raises the general
  // invalid-workbook message rather than one naming a file, and a load too large names the source
  // "stream".
  void LoadFromStream(TStream* Stream) override;
  // Does nothing: the workbook and the other streams stay until Disconnect or the next load, so
  // Save still works after it.
  void CloseFile() override;
  // Visits each format in the adapter's SaveFormat, or snXLS alone without an adapter; AutoClose
  // is ignored. The target is DataStream, else a stream from OnGetOutStream, else the file name,
  // which OnGetFileName may change. Text formats go through the name handling and the overwrite
  // check but write nothing. A file is written from one memory buffer, and nothing is written when
  // no workbook was loaded or the last load failed.
  void Save(bool AutoClose, const String& FileName, TOnGetFileNameEvent OnGetFileName,
            TOnGetOutStreamEvent OnGetOutStream, TStream* DataStream) override;
  // Both accessors read and write IsFileModified.
  bool GetInvalidateFormulas() override { return IsFileModified; }
  void SetInvalidateFormulas(bool Value) override { IsFileModified = Value; }

  // ---- Cells (vavBiffAdapterCells.cpp) ----
  Variant GetCellValue(Integer Row, Integer Col) override;
  void SetCellValue(Integer Row, Integer Col, const Variant& Value) override;
  TXlsCellValue GetCellValueX(Integer Row, Integer Col) override;
  void SetCellValueX(Integer Row, Integer Col, const TXlsCellValue& Value) override;
  WideString GetCellFormula(Integer Row, Integer Col) override;
  void SetCellFormula(Integer Row, Integer Col, const WideString& Value) override;
  Integer CellCount(Integer aRow) override;
  Variant GetCellData(Integer aRow, Integer aColOffset) override;
  TXlsCellValue GetCellDataX(Integer aRow, Integer aColOffset) override;
  void GetCellDataX2(Integer aRow, Integer aColOffset, TXlsCellValue& v, TRTFRunList& RTFRuns) override;
  void AssignCellData(Integer aRow, Integer aColOffset, const Variant& Value) override;
  void AssignCellDataX(Integer aRow, Integer aColOffset, const TXlsCellValue& Value) override;
  void AssignCellDataX2(Integer aRow, Integer aColOffset, const TXlsCellValue& Value,
                        const TRTFRunList& RTFRuns) override;
  void GetCellValueX2(Integer aRow, Integer aCol, TXlsCellValue& v, TRTFRunList& RTFRuns) override;
  void AssignCellValueX2(Integer aRow, Integer aCol, const TXlsCellValue& Value, const TRTFRunList& RTFRuns) override;
  void SetCellString(Integer aRow, Integer aCol, const WideString& Text, const String& DateFormat,
                     const String& TimeFormat) override;
  void SetCellString(Integer aRow, Integer aCol, const WideString& Text, const TWbkFormat& Fm,
                     const String& DateFormat, const String& TimeFormat) override;
  Integer MaxRow() override;
  Integer MaxCol() override;
  bool IsEmptyRow(Integer aRow) override;
  void SetCellFormulaX(Integer aRow, Integer aCol, const WideString& Formula, const Variant& Value) override;
  Integer ColByIndex(Integer Row, Integer ColIndex) override;
  Integer ColIndexCount(Integer Row) override;
  Integer ColIndex(Integer Row, Integer Col) override;
  void SetBounds(Integer aRangePos) override;
  // FirstColumn is kept 0-based; the interface counts from 1.
  Integer GetFirstColumn() override { return FirstColumn + 1; }
  // No block is prepared: AssignBlockData writes each cell at once, so PasteBlockData has nothing
  // to do.
  void PrepareBlockData(Integer, Integer, Integer, Integer) override {}
  void AssignBlockData(Integer Row, Integer Col, const Variant& v) override { AssignCellData(Row, Col, v); }
  void PasteBlockData() override {}
  // Always true.
  bool CanOptimizeRead() override { return true; }

  // ---- Formats, fonts and palette (vavBiffAdapterCells.cpp) ----
  Integer GetCellFormat(Integer Row, Integer Col) override;
  void SetCellFormat(Integer Row, Integer Col, Integer Value) override;
  Integer GetColumnFormat(Integer Col) override;
  Integer GetRowFormat(Integer Row) override;
  void SetColumnFormat(Integer Col, Integer Value) override;
  void SetRowFormat(Integer Row, Integer Value) override;
  Cardinal GetColorPalette(Integer Index) override;
  void SetColorPalette(Integer Index, Cardinal Value) override;
  TWbkFont GetFontList(Integer Index) override;
  void SetFontList(Integer Index, const TWbkFont& Value) override;
  TWbkFormat GetFormatList(Integer Index) override;
  void SetFormatList(Integer Index, const TWbkFormat& Value) override;
  BooleanArray GetUsedPaletteColors() override;
  Integer FontListCount() override;
  Integer FormatListCount() override;
  Integer AddFormat(const TWbkFormat& Fmt) override;
  Integer AddFont(const TWbkFont& Fmt) override;

  // ---- Sheets (vavBiffAdapterSheets.cpp) ----
  Integer GetActiveSheet() override { return FActiveSheet; }
  // The value is stored unchecked; a sheet outside the list raises only when ActiveSheetIndex is
  // used. Loads set it 1-based from the workbook's own active sheet.
  void SetActiveSheet(Integer Value) override { FActiveSheet = Value; }
  WideString GetActiveSheetName() override;
  void SetActiveSheetName(const WideString& Value) override;
  WideString GetActiveSheetCodeName() override;
  void SetActiveSheetCodeName(const WideString& Value) override;
  TXlsSheetVisible GetActiveSheetVisible() override;
  void SetActiveSheetVisible(TXlsSheetVisible Value) override;
  Integer SheetCount() override;
  bool IsWorksheet(Integer index) override;
  void SelectSheet(Integer SheetNo) override;
  void InsertAndCopySheets(Integer CopyFrom, Integer InsertBefore, Integer SheetCount) override;
  void DeleteSheet(Integer aSheetCount) override;
  void ClearSheet() override;

  // ---- Rows and columns (vavBiffAdapterSheets.cpp) ----
  Integer GetColumnWidth(Integer Col) override;
  Integer GetColumnWidthHiddenIsZero(Integer Col) override;
  Integer GetRowHeight(Integer Row) override;
  Integer GetRowHeightHiddenIsZero(Integer Row) override;
  void SetColumnWidth(Integer Col, Integer Value) override;
  void SetRowHeight(Integer Row, Integer Value) override;
  bool GetRowHidden(Integer Row) override;
  bool GetColumnHidden(Integer Col) override;
  void SetRowHidden(Integer Row, bool Value) override;
  void SetColumnHidden(Integer Col, bool Value) override;
  Integer GetDefaultColWidth() override;
  Integer GetDefaultRowHeight() override;
  bool GetAutoRowHeight(Integer Row) override;
  void SetAutoRowHeight(Integer Row, bool Value) override;
  void InsertAndCopyRows(Integer FirstRow, Integer LastRow, Integer DestRow, Integer aCount, bool OnlyFormulas) override;
  void InsertAndCopyCols(Integer FirstCol, Integer LastCol, Integer DestCol, Integer aCount, bool OnlyFormulas) override;
  void DeleteRows(Integer aRow, Integer aCount) override;
  void DeleteCols(Integer aCol, Integer aCount) override;
  void DeleteMarkedRows(const WideString& Mark) override;
  void MakePageBreaks(const WideString& Mark) override;
  Integer GetRowOutlineLevel(Integer aRow) override;
  void SetRowOutlineLevel(Integer FirstRow, Integer LastRow, Integer Value) override;
  Integer GetColOutlineLevel(Integer aCol) override;
  void SetColOutlineLevel(Integer FirstCol, Integer LastCol, Integer Level) override;
  void MergeCells(Integer FirstRow, Integer FirstCol, Integer LastRow, Integer LastCol) override;
  void UnMergeCells(Integer FirstRow, Integer FirstCol, Integer LastRow, Integer LastCol) override;
  TXlsCellRange GetCellMergedBounds(Integer Row, Integer Col) override;
  TXlsCellRange GetCellMergedList(Integer Index) override;
  Integer CellMergedListCount() override;
  void AutofitRow(Integer row1, Integer row2, bool AutofitNotAutofittingRows, bool keepHeightAutomatic,
                  Extended adjustment) override;
  void AutofitCol(Integer Col1, Integer Col2, bool IgnoreStrings, Extended Adjustment) override;
  void AutofitRowsOnWorkbook(bool AutofitNotAutofittingRows, bool KeepSizesAutomatic, Extended Adjustment) override;

  // ---- Pictures and comments (vavBiffAdapterOther.cpp) ----
  void BeginSheet() override;
  // Does nothing; BeginSheet alone rebuilds RowPictures.
  void EndSheet(Integer) override {}
  Integer GetPicturesCount(Integer Row) override;
  String GetPictureName(Integer Row, Integer Index) override;
  void GetPicture(Integer Row, Integer aPos, TStream* Pic, TXlsImgTypes& PicType, TClientAnchor& Anchor) override;
  void AssignPicture(Integer Row, Integer aPos, const ByteArray& Pic, TXlsImgTypes PicType) override;
  void AssignPicture(Integer Row, Integer aPos, const ByteArray& Pic, TXlsImgTypes PicType,
                     const TImageProperties& Props, TWbkAnchorType Anchor) override;
  void AssignPictureProperties(Integer Row, Integer aPos, const TImageProperties& Props,
                               TWbkAnchorType Anchor) override;
  void AddImage(const ByteArray& Data, TXlsImgTypes DataType, const TImageProperties& Properties,
                TWbkAnchorType Anchor) override;
  void DeleteImage(Integer Index) override;
  void ClearImage(Integer Index) override;
  Integer GetCommentsCount(Integer Row) override;
  WideString GetCommentText(Integer Row, Integer Index) override;
  Integer GetCommentColumn(Integer Row, Integer Index) override;
  void AssignComment(Integer Row, Integer aPos, const WideString& Comment) override;
  WideString GetCellComment(Integer Row, Integer Col) override;
  void SetCellComment(Integer Row, Integer Col, const WideString& Value, const TImageProperties& Properties) override;
  // Does nothing: comments are read from the workbook model when asked.
  void ParseComments() override {}

  // ---- Defined names and hyperlinks (vavBiffAdapterOther.cpp) ----
  Integer GetRangeCount() override;
  WideString GetRangeName(Integer Index) override;
  Integer GetRangeR1(Integer Index) override;
  Integer GetRangeR2(Integer Index) override;
  Integer GetRangeC1(Integer Index) override;
  Integer GetRangeC2(Integer Index) override;
  void SetRangeR1(Integer Index, Integer Value) override;
  void SetRangeR2(Integer Index, Integer Value) override;
  void SetRangeC1(Integer Index, Integer Value) override;
  void SetRangeC2(Integer Index, Integer Value) override;
  Integer GetRangeSheet(Integer Index) override;
  void AddRange(TXlsNamedRange& NamedRange) override;
  Integer HyperLinkCount() override;
  THyperLink GetHyperLink(Integer HyperLinkIndex) override;
  void SetHyperLink(Integer HyperLinkIndex, const THyperLink& value) override;
  TXlsCellRange GetHyperLinkCellRange(Integer HyperLinkIndex) override;
  void SetHyperLinkCellRange(Integer HyperLinkIndex, const TXlsCellRange& CellRange) override;
  void AddHyperLink(const TXlsCellRange& CellRange, const THyperLink& value) override;
  void DeleteHyperLink(Integer HyperLinkIndex) override;

  // ---- Page breaks and the automatic filter (vavBiffAdapterOther.cpp) ----
  void InsertHPageBreak(Integer Row) override;
  void InsertVPageBreak(Integer Col) override;
  void DeleteHPageBreak(Integer Row) override;
  void DeleteVPageBreak(Integer Col) override;
  bool HasHPageBreak(Integer Row) override;
  bool HasVPageBreak(Integer Col) override;
  void SetAutoFilter(Integer row, Integer col1, Integer col2) override;
  void RemoveAutoFilter() override;
  bool HasAutoFilter() override;
  bool HasAutoFilter(Integer row, Integer col) override;
  TXlsCellRange GetAutoFilterRange() override;

  // ---- Page setup and view (vavBiffAdapterOther.cpp) ----
  WideString GetPageFooter() override;
  WideString GetPageHeader() override;
  void SetPageFooter(const WideString& Value) override;
  void SetPageHeader(const WideString& Value) override;
  TXlsMargins GetMargins() override;
  void SetMargins(const TXlsMargins& Value) override;
  Integer GetSheetZoom() override;
  void SetSheetZoom(Integer Value) override;
  void FreezePanes(Integer Row, Integer Col) override;
  void GetFrozenPanes(Integer& Row, Integer& Col) override;
  void SplitWindow(Integer xOffset, Integer yOffset) override;
  void GetSplitWindow(Integer& xOffset, Integer& yOffset) override;
  bool GetShowGridLines() override;
  void SetShowGridLines(bool Value) override;
  bool GetShowGridHeaders() override;
  void SetShowGridHeaders(bool Value) override;
  bool GetPrintGridLines() override;
  void SetPrintGridLines(bool Value) override;
  Word GetPrintNumberOfHorizontalPages() override;
  Word GetPrintNumberOfVerticalPages() override;
  Integer GetPrintScale() override;
  Byte GetPrintOptions() override;
  bool GetPrintToFit() override;
  void SetPrintNumberOfHorizontalPages(Word Value) override;
  void SetPrintNumberOfVerticalPages(Word Value) override;
  void SetPrintScale(Integer Value) override;
  void SetPrintOptions(Byte Value) override;
  void SetPrintToFit(bool Value) override;
  bool GetPrintHCentered() override;
  bool GetPrintVCentered() override;
  void SetPrintHCentered(bool Value) override;
  void SetPrintVCentered(bool Value) override;
  Integer GetPrintCopies() override;
  TPrinterDriverSettings GetPrinterDriverSettings() override;
  Integer GetPrintPaperSize() override;
  Integer GetPrintXResolution() override;
  Integer GetPrintYResolution() override;
  void SetPrintCopies(Integer Value) override;
  void SetPrinterDriverSettings(const TPrinterDriverSettings& Value) override;
  void SetPrintPaperSize(Integer Value) override;
  void SetPrintXResolution(Integer Value) override;
  void SetPrintYResolution(Integer Value) override;
  bool GetOutlineSummaryColsRightOfDetail() override;
  bool GetOutlineSummaryRowsBelowDetail() override;
  bool GetOutlineAutomaticStyles() override;
  void SetOutlineSummaryColsRightOfDetail(bool Value) override;
  void SetOutlineSummaryRowsBelowDetail(bool Value) override;
  void SetOutlineAutomaticStyles(bool Value) override;

  // ---- Workbook options and the clipboard (vavBiffAdapterOther.cpp) ----
  bool GetIsXltTemplate() override;
  void SetIsXltTemplate(bool Value) override;
  bool GetOptions1904Dates() override;
  bool GetOptionsR1C1() override;
  bool GetOptionsSaveExternalLinkValues() override;
  void SetOptions1904Dates(bool Value) override;
  void SetOptionsR1C1(bool Value) override;
  void SetOptionsSaveExternalLinkValues(bool Value) override;
  bool GetOptionsPrecisionAsDisplayed() override;
  void SetOptionsPrecisionAsDisplayed(bool Value) override;
  // Does nothing for this format, as does RefreshChartRanges.
  void RefreshPivotTables() override {}
  void RefreshChartRanges(const String&) override {}
  void CopyToClipboard() override;
  // Does nothing; only the parameterless CopyToClipboard is implemented.
  void CopyToClipboard(const TXlsCellRange&) override {}
  // Not an override. It clears the text and leaves the stream untouched.
  void CopyToClipboardFormat(const TXlsCellRange&, String& textString, TStream*) { textString.clear(); }
  void PasteFromClipboard(Integer Row, Integer Col) override;
  // Not an override of the interface.
  void PasteFromXlsClipboardFormat(Integer Row, Integer Col, TStream* Stream);
  // Does nothing with the text.
  void PasteFromTextClipboardFormat(Integer, Integer, const String&) {}

 private:
  // The workbook model; raises "There is no open file" before Connect.
  TWorkbook& Workbook() const;
  // The active sheet as a worksheet, or none when it is of another kind.
  TWorkSheet* ActiveWorkSheet() const;
  // The active worksheet's link; an index outside 1..count raises the index message.
  THLinkRecord& HyperLinkAt(Integer HyperLinkIndex);
  // Static: it checks a range only, without touching the workbook.
  static void CheckLinkRange(const TXlsCellRange& Range);
  // The 0-based index of the active sheet; one outside the sheet list raises the index message.
  Integer ActiveSheetIndex() const;
  TSheet& ActiveSheetRef() const;
  TCellList* ActiveCells() const;
  bool Dates1904() const;
  // The other streams are cleared before anything is read. A failure anywhere leaves a fresh empty
  // workbook, active sheet 0 and no row pictures, then rethrows. Success keeps the file's other
  // streams, makes the active sheet 1-based, clears IsFileModified and drops the row pictures.
  void LoadFromCompoundBytes(const std::string& Bytes, const String& FileName);
  // Copies FOtherStreams to Out with the Workbook stream replaced by what the workbook model
  // saves. It raises the not-loaded message when FOtherStreams is empty.
  void WriteXls(std::ostream& Out);
  void StoreTypedText(Integer aRow, Integer aCol, const WideString& Text, const TWbkFormat* Fm,
                      const String& DateFormat, const String& TimeFormat);

  // May be null; then there is no template store, no file search, and Save writes snXLS alone.
  TBiffAdapter* FAdapter = nullptr;
  // 1-based; 0 before any load and after a failed one.
  Integer FActiveSheet = 0;
  // Made by Connect, reset by Disconnect, and replaced by an empty workbook after a failed load.
  std::unique_ptr<TWorkbook> FWorkbook;
  // The loaded compound file with an empty Workbook stream. Empty means nothing can be saved.
  std::string FOtherStreams;
  // 0-based, as GetFirstColumn adds one.
  Integer FirstColumn = 0;
  Integer LastColumn = 0;
  // The picture of the active worksheet at (Row, aPos): the sheet-wide position for a Row of 0
  // or less, else the aPos-th picture of the row.
  Integer PictureIndex(Integer Row, Integer aPos);
  // Pictures by 1-based row, in the order BeginSheet found them.
  std::unique_ptr<TRowComments> RowPictures;
};

// The adapter that hands out XLS file objects.
class TBiffAdapter : public TExcelAdapter {
 public:
  // Saves snXLS only until SaveFormat is changed, and keeps no template store.
  explicit TBiffAdapter(TComponent* AOwner) : TExcelAdapter(AOwner) {}
  // The formats Save visits in each file this adapter hands out; only snXLS produces output.
  std::set<TExcelSaveFormatNative> SaveFormat{TExcelSaveFormatNative::snXLS};
  // Files are opened through the store when one is set; a store that is freed is forgotten.
  TXlsBaseTemplateStore* TemplateStore() const { return FTemplateStore; }
  // Moves the free notification from the old store to the new one, so a freed store clears the
  // pointer through Notification. Setting the same store again does nothing.
  void SetTemplateStore(TXlsBaseTemplateStore* Value);
  // Copied into each file when GetWorkbook makes it; a later change does not reach files already
  // made.
  bool AllowOverwritingFiles = false;
  // The new file is not connected: the caller must call Connect before opening or creating a
  // workbook.
  std::unique_ptr<TExcelFile> GetWorkbook() override;
  // The base class handles the notice first; removing the current template store then makes files
  // open from disk again.
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  // Not owned: set by SetTemplateStore and cleared when the store is removed.
  TXlsBaseTemplateStore* FTemplateStore = nullptr;
};
