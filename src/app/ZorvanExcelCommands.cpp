// The main window's workbook commands: open a workbook into the data grid, save the grid as a
// workbook, and the switch that opens saved workbooks in the spreadsheet program. The bridge
// does the workbook work; these commands own the dialogs, the status window and the messages.
#include <algorithm>

#include "app/ExcelExport.h"
#include "app/MatrixCellLimit.h"
#include "app/ZorvanMain.h"
#include "app/progressexcel.h"
#include "classlib/Dialogs.h"
#include "classlib/SysUtils.h"
#include "xls/vavXlsMessages.h"

namespace {

// The data grid has no command to show a hidden row or column again and the analyses read
// only shown ones, so rows and columns a sheet hides are shown: the matrix on screen is the
// matrix analysed and saved, and no data drops out of either unseen.
void ShowHiddenRowsAndColumns(TRivErodovOzar* Grid) {
  Grid->UnHideRowsAll();
  Grid->UnHideColumnsAll();
}

// Every column and row of an imported matrix takes the data grid's standard sizes; the sizes
// stored in the sheet are not kept.
void ApplyStandardCellSizes(TRivErodovOzar* Grid) {
  Grid->SetDefaultColWidth(64);
  Grid->SetDefaultRowHeight(22);
  for (int c = 0; c < Grid->ColCount(); ++c) Grid->SetColWidths(c, 64);
  for (int r = 0; r < Grid->RowCount(); ++r) Grid->SetRowHeights(r, 22);
}

// Writes the grid as the workbook Name; true when the file now holds it, false when the user
// keeps the file that is there. Failures are raised. The bridge asks before it replaces a file
// but returns from a No as quietly as from a save, so its question is asked here instead and
// the bridge replaces the file only after a Yes.
bool ExportWorkbook(TRivGridExcelIO* Bridge, const String& Name) {
  TROZIOOptions* options = Bridge->Options();
  const TOverwriteMode mode = options->ExportOverwrite;
  if (mode != omWarn || !FileExists(Name)) {
    Bridge->XLSExport(Name);
    return true;
  }
  if (MessageDlg(Format(options->ExportOverwriteMessage, {Name}), mtConfirmation, {mbYes, mbNo}, 0) != mrYes)
    return false;
  options->ExportOverwrite = omAlways;
  try {
    Bridge->XLSExport(Name);
  } catch (...) {
    options->ExportOverwrite = mode;
    throw;
  }
  options->ExportOverwrite = mode;
  return true;
}

// A sheet of fewer than 2 rows or 2 columns holds no matrix: refused as the text open refuses
// one, before its cells are read.
class ENoMatrix : public Exception {
 public:
  ENoMatrix() : Exception("Row and Column counts incorrect.") {}
};

// Whether any cell of the grid holds text. A sheet without a value gives the bridge no size, so
// the grid keeps its own, emptied; that is no matrix either.
bool HoldsAnyText(const TStringGrid* Grid) {
  for (int r = 0; r < Grid->RowCount(); ++r)
    for (int c = 0; c < Grid->ColCount(); ++c)
      if (!Grid->Cells(c, r).empty()) return true;
  return false;
}

}  // namespace

void TZorvan::WireExcelCommands() {
  // The main window's saves open the workbook in the spreadsheet program from the start and
  // result exports do not; the switch starts without its mark, and its first use turns both on.
  RivGridExcelIO1 = NewFormBridge(this, MainGrid, true);
  E1->SetChecked(false);

  Excelxls1->OnClick = [this](TObject* s) { eXcelxls1Click(s); };
  Excelxls2->OnClick = [this](TObject* s) { Excelxls2Click(s); };
  E1->OnClick = [this](TObject* s) { E1Click(s); };
}

void TZorvan::eXcelxls1Click(TObject*) {
  OpenDialog1->Filter = "Excel files(*.xls)|*.xls|All files(*.*)|*.*";
  OpenDialog1->Title = "Select an Excel file to open.";
  OpenDialog1->FileName = "";
  if (!OpenDialog1->Execute()) return;
  const String chosen = OpenDialog1->FileName;
  // A failed open leaves the matrix's file name as it was, so a later save cannot write the
  // old matrix under the name of a workbook that was never read.
  if (!FileExists(chosen)) {
    ShowMessage("Error opening file.");
    return;
  }
  // The bridge fills the grid only once the whole sheet has been read, so a failure leaves
  // the matrix as it was. A sheet larger than an analysis takes is refused as soon as its
  // size is known, before its cells are read.
  RivGridExcelIO1->OnImportSize = [chosen](Integer Rows, Integer Cols) {
    if (Rows < 2 || Cols < 2) throw ENoMatrix();
    CheckCellLimit(chosen, Rows, Cols);
  };
  // The bridge sizes the grid to the sheet only where the sheet reaches beyond the fixed title
  // row and column; without them a one-row or one-column sheet gives its own count, not the
  // previous matrix's padded with empty cells. They come back afterwards.
  const int fixedRows = MainGrid->FixedRows(), fixedCols = MainGrid->FixedCols();
  MainGrid->SetFixedRows(0);
  MainGrid->SetFixedCols(0);
  auto restoreFixed = [&] {
    MainGrid->SetFixedRows(std::min(fixedRows, MainGrid->RowCount() - 1));
    MainGrid->SetFixedCols(std::min(fixedCols, MainGrid->ColCount() - 1));
  };
  bool opened = true, noMatrix = false;
  try {
    Excelstatus->ShowStatus("Importing Excel file: " + ExtractFileName(chosen));
    RivGridExcelIO1->XLSImport(chosen);
    ShowHiddenRowsAndColumns(MainGrid);
    ApplyStandardCellSizes(MainGrid);
    if (!HoldsAnyText(MainGrid)) throw ENoMatrix();
  } catch (const ENoMatrix& e) {
    opened = false;
    noMatrix = true;
    ShowMessage(e.what());
  } catch (const EMatrixTooLarge& e) {
    opened = false;
    ShowMessage(e.what());
  } catch (const EWorkbookTooLarge& e) {
    // A readable workbook refused for its size: the engine's reason says what to change.
    opened = false;
    ShowMessage(e.what());
  } catch (const std::exception&) {
    opened = false;
    ShowMessage("Error opening file.");
  }
  Excelstatus->Close();
  restoreFixed();
  // As after a text file of one line or one column: a new matrix takes the grid's place.
  if (noMatrix) New1Click(this);
  if (!opened) return;
  FileName = chosen;
  SetCaption("Zorvan Professional: " + ExtractFileName(FileName));
}

void TZorvan::Excelxls2Click(TObject*) {
  PrepareWorkbookSaveDialog(SaveDialog1);
  if (!SaveDialog1->Execute()) {
    Excelstatus->Close();
    return;
  }
  const String chosen = SaveDialog1->FileName;
  // Resize and the text open take more rows or columns than a sheet holds: say so, write nothing.
  if (const String tooLarge = SheetSizeError(MainGrid); !tooLarge.empty()) {
    Excelstatus->Close();
    ShowMessage(tooLarge);
    return;
  }
  bool written = false;
  try {
    Excelstatus->ShowStatus("Exporting to Excel file: " + ExtractFileName(chosen));
    written = ExportWorkbook(RivGridExcelIO1, chosen);
  } catch (const std::exception&) {
    ShowMessage("Error saving file.");
  }
  Excelstatus->Close();
  // The workbook becomes the matrix's file, and the caption says so, only once it holds the
  // matrix: after a failure or a kept file both stay as they were.
  if (!written) return;
  FileName = chosen;
  SetCaption(kCaptionPrefix + FileName);
}

void TZorvan::E1Click(TObject*) {
  // One state for both bridges from then on: the check mark's new one.
  const bool on = !E1->Checked();
  RivGridExcelIO1->Options()->ExportShowInExcel = on;
  ExportExcel->RivGridExcelIO1->Options()->ExportShowInExcel = on;
  E1->SetChecked(on);
}
