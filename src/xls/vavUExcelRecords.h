// One whole workbook in memory: the globals section and the sheet sections in stream order.
// Reads the "Workbook" stream of a compound file, writes it back, and runs the operations that
// span sections: inserting, copying and deleting sheets, inserting and deleting rows and
// columns with the references in other sheets and in the names, the active sheet.
#pragma once

#include "xls/vavUBiffBaseList.h"
#include "xls/vavUWbkChart.h"
#include "xls/vavUWorkSheet.h"

#include <functional>

// The sheet sections of a workbook in stream order. An index outside the list raises
// "Sheet number "%d" invalid. Must be between %d and %d".
class TSheetList : public TBaseList<TSheet> {
 public:
  TSheet* operator[](Integer Index) const;
  TSheet* Items(Integer Index) const { return (*this)[Index]; }
  // Up to SheetCount sheets from SheetPos on are removed, a worksheet cleared before it is freed;
  // gives how many went.
  Integer DeleteSheets(Integer SheetPos, Integer SheetCount);
  // Sheet SheetNo inserts (deletes) the rows and columns; every other sheet arranges its
  // references to them. SheetInfo gives the context for the sheet whose formulas are fixed.
  void InsertAndCopyRowsAndCols(Integer SheetNo, Integer FirstRow, Integer LastRow, Integer DestRow, Integer aRowCount,
                                Integer FirstCol, Integer LastCol, Integer DestCol, Integer aColCount, bool OnlyFormulas,
                                const std::function<TSheetInfo(Integer)>& SheetInfo);
  void DeleteRowsAndCols(Integer SheetNo, Word aRow, Word aRowCount, Word aCol, Word aColCount,
                         const std::function<TSheetInfo(Integer)>& SheetInfo);
};

class TWorkbook : public TObject {
 public:
  TWorkbook() = default;
  ~TWorkbook() override;
  TWorkbook(const TWorkbook&) = delete;
  TWorkbook& operator=(const TWorkbook&) = delete;

  TWorkbookGlobals& Globals() { return FGlobals; }
  TSheetList& Sheets() { return FSheets; }
  bool IsXltTemplate() const { return FGlobals.IsXltTemplate(); }
  void SetIsXltTemplate(bool Value) { FGlobals.SetIsXltTemplate(Value); }
  Integer ActiveSheet() const { return FGlobals.ActiveSheet(); }
  // Only sheet Value is selected, and the globals show it as active.
  void SetActiveSheet(Integer Value);

  // DataStream has the stream "Workbook" selected.
  void LoadFromStream(TOle2File& DataStream);
  // DataStream is prepared for writing the stream "Workbook".
  void SaveToStream(TOle2File& DataStream, bool NeedsRecalc = false);
  void SaveRangeToStream(TOle2File& DataStream, Integer SheetIndex, const TXlsCellRange& CellRange, bool NeedsRecalc = false);

  // CopyFrom -1 inserts empty worksheets.
  void InsertSheets(Integer CopyFrom, Integer InsertBefore, Integer SheetCount);
  void DeleteSheets(Integer SheetPos, Integer SheetCount);
  void InsertAndCopyRowsAndCols(Integer SheetNo, Integer FirstRow, Integer LastRow, Integer DestRow, Integer aRowCount,
                                Integer FirstCol, Integer LastCol, Integer DestCol, Integer aColCount, bool OnlyFormulas);
  void DeleteRowsAndCols(Integer SheetNo, Word aRow, Word aRowCount, Word aCol, Word aColCount);
  // Manual page breaks of sheet SheetNo (a sheet that is no worksheet has none).
  void InsertHPageBreak(Integer SheetNo, Integer aRow);
  void InsertVPageBreak(Integer SheetNo, Integer aCol);

  // False for an index outside the sheet list too.
  bool IsWorksheet(Integer Index) const;
  // The sheet as a worksheet; another kind raises the invalid-cast error.
  TWorkSheet& WorkSheetAt(Integer Index) const;
  void RestoreObjectCoords(Integer dSheet) { FSheets[dSheet]->RestoreObjectCoords(); }

 private:
  void EnsureSheetCodeNames();
  void FixSheetOffsets(bool NeedsRecalc);
  void CheckVisibleSheets();
  // The first visible sheet; raises what a save would raise when no sheet is visible or a hidden
  // one is selected. Changes nothing.
  Integer FirstVisibleSheet() const;
  // Unselects hidden sheets; a hidden active sheet hands the active tab to the first visible.
  void RepairSelection();
  // The sheet context of reference arranging, with the link table's sheet lookups.
  TSheetInfo SheetInfo(Integer InsSheet, Integer FormulaSheet);
  void CheckSheetNumber(Integer SheetNo) const;
  void CheckFormulasFollow(Integer SheetNo, Integer RowPos, Integer RowCount, Integer ColPos, Integer ColCount);

  TWorkbookGlobals FGlobals;
  TSheetList FSheets;
};
