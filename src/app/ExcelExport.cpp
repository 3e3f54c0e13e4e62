/*
 * Exports result grids to spreadsheet workbooks. ExportGridToExcel copies a source grid into the
 * hidden form's ExcelExportGrid. It then calls Run, which fixes the title cells, asks for a file
 * name, checks the grid against sheet limits and writes through the bridge. NewFormBridge and
 * PrepareWorkbookSaveDialog set up the bridge and the dialog the same way for each form that uses
 * them.
 */
#include "app/ExcelExport.h"

#include "app/progressexcel.h"
#include "classlib/SysUtils.h"

// ExportGridToExcel dereferences this pointer, so it must be set before any export.
TExportExcel* ExportExcel = nullptr;

void PrepareWorkbookSaveDialog(TSaveDialog* Dialog) {
  Dialog->Title = "Specify a file name.";
  Dialog->Filter = "Excel files(*.xls)|*.xls";
  Dialog->FilterIndex = 1;
  Dialog->FileName = "data";
  Dialog->DefaultExt = "xls";
}

// The bridge starts at grid cell (0, 0), and omWarn asks before an existing file is overwritten.
TRivGridExcelIO* NewFormBridge(TComponent* Owner, TRivErodovOzar* Grid, bool ShowInExcel) {
  auto* bridge = New<TRivGridExcelIO>(Owner);
  bridge->SetName("RivGridExcelIO1");
  bridge->SetRivErodovOzar(Grid);
  bridge->SetGridStartRow(0);
  bridge->SetGridStartCol(0);
  bridge->UseUnicode = false;
  bridge->Options()->ExportOverwrite = omWarn;
  bridge->Options()->ExportOverwriteMessage = "File %s already exists\rOk to overwrite ?";
  bridge->Options()->ExportRawRTF = false;
  bridge->Options()->ExportShowInExcel = ShowInExcel;
  return bridge;
}

TExportExcel::TExportExcel(TComponent* AOwner) : TForm(AOwner) {
  SetName("ExportExcel");
  SetCaption("ExportExcel");
  SetBounds(0, 0, 320, 240);

  ExcelExportGrid = New<TRivErodovOzar>(this);
  ExcelExportGrid->SetName("ExcelExportGrid");
  ExcelExportGrid->SetAlign(alClient);
  ExcelExportGrid->SetParent(this);

  // Result exports open in the spreadsheet program only after the main window's toggle.
  RivGridExcelIO1 = NewFormBridge(this, ExcelExportGrid, false);

  SaveDialog1 = New<TSaveDialog>(this);
  SaveDialog1->SetName("SaveDialog1");
}

void ExportGridToExcel(const TStringGrid* Source, Integer FixedCols, Integer FixedRows) {
  TRivErodovOzar* target = ExportExcel->ExcelExportGrid;
  // No fixed cells while the size changes; the export sets its own.
  target->SetFixedCols(0);
  target->SetFixedRows(0);
  target->Clear();
  // The sizes are set only after the fixed counts are zero, and the source's sizes are copied
  // before the cells.
  target->SetColCount(Source->ColCount());
  target->SetRowCount(Source->RowCount());
  for (int r = 0; r < Source->RowCount(); ++r)
    for (int c = 0; c < Source->ColCount(); ++c) target->SetCells(c, r, Source->Cells(c, r));
  ExportExcel->Run(FixedCols, FixedRows);
}

String SheetSizeError(const TStringGrid* Grid) {
  const Integer rows = Grid->RowCount(), cols = Grid->ColCount();
  // A grid within both limits gives an empty string, which Run reads as fits.
  if (rows <= kSheetRows && cols <= kSheetCols) return String();
  return "Error saving file. A sheet holds at most " + FormatFloat("#,##0", kSheetRows) + " rows and " +
         IntToStr(kSheetCols) + " columns; this grid has " + FormatFloat("#,##0", rows) + " rows and " +
         FormatFloat("#,##0", cols) + " columns.";
}

void TExportExcel::Run(Integer c, Integer r) {
  ExcelExportGrid->SetFixedCols(c);
  ExcelExportGrid->SetFixedRows(r);
  PrepareWorkbookSaveDialog(SaveDialog1);
  // Cancelling the dialog returns before any status window is shown.
  if (!SaveDialog1->Execute()) return;
  const String name = SaveDialog1->FileName;
  // The size is checked after a name is chosen but before anything is written, so a grid that is
  // too large leaves no file.
  if (const String tooLarge = SheetSizeError(ExcelExportGrid); !tooLarge.empty()) {
    ShowMessage(tooLarge);
    return;
  }
  try {
    Excelstatus->ShowStatus("Exporting to Excel file: " + ExtractFileName(name));
    RivGridExcelIO1->XLSExport(name);
  } catch (const std::exception&) {
    ShowMessage("Error saving file.");
  }
  // The status window closes on both paths, after a successful write or after the error message.
  Excelstatus->Close();
}
