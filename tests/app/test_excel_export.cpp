// The hidden export form that writes result grids to workbooks, with its status window.
#include "support/ProgramFixture.h"

#include <filesystem>
#include <fstream>

#include "app/ExcelExport.h"
#include "app/progressexcel.h"
#include "classlib/SysUtils.h"

namespace {

using ExcelExport = ProgramTest;

// Right after start the export form's bridge points at its own hidden grid. It does not open the
// spreadsheet after writing and it warns before overwriting. The status window carries its fixed
// caption and starts hidden.
TEST_F(ExcelExport, ExportFormStartsBoundToItsGridWithoutOpeningExcel) {
  EXPECT_EQ(ExportExcel->RivGridExcelIO1->RivErodovOzar(), ExportExcel->ExcelExportGrid);
  EXPECT_FALSE(ExportExcel->RivGridExcelIO1->Options()->ExportShowInExcel);
  EXPECT_EQ(ExportExcel->RivGridExcelIO1->Options()->ExportOverwrite, omWarn);
  EXPECT_EQ(Excelstatus->Caption(), "Zorvan Professional: Excel Import-Export Status");
  EXPECT_FALSE(Excelstatus->Visible());
}

// A 3 x 3 grid is exported to a path under a folder that is never created, so the write must fail.
// The hooks record the save dialog and take a snapshot of the status window at the moment the
// error box appears.
TEST_F(ExcelExport, AFailedExportIsReportedWithTheStatusWindowShowing) {
  TRivErodovOzar* g = ExportExcel->ExcelExportGrid;
  g->SetColCount(3);
  g->SetRowCount(3);
  String fileBefore = Zorvan->FileName;
  // The "zorvan-export" folder is never made, which is what makes the save fail and leaves no file
  // behind.
  String path = (std::filesystem::temp_directory_path() / "zorvan-export" / "result.xls").string();

  TSaveDialog* seen = nullptr;
  // The dialog hook stands in for the user: it keeps the dialog for the checks below, puts the
  // path into it and returns true as if Save were pressed.
  Application->Hooks.FileDialog = [&](TCommonDialog* d) {
    seen = dynamic_cast<TSaveDialog*>(d);
    seen->FileName = path;
    return true;
  };
  String statusCaption;
  bool statusShowing = false;
  // The message-box hook runs while the error is on screen, so it captures whether the status
  // window is still up and what it says at that moment, then answers OK.
  Application->Hooks.MessageBox = [&](const String&, const String&, UINT) {
    statusCaption = Excelstatus->Caption();
    statusShowing = Excelstatus->Visible();
    return IDOK;
  };
  // Run(1, 1) is expected to leave the grid with one fixed row and one fixed column, as checked
  // below.
  ExportExcel->Run(1, 1);

  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(seen->Title, "Specify a file name.");
  EXPECT_EQ(seen->Filter, "Excel files(*.xls)|*.xls");
  EXPECT_EQ(seen->DefaultExt, "xls");
  EXPECT_EQ(g->FixedCols(), 1);
  EXPECT_EQ(g->FixedRows(), 1);
  // Exactly one message, the save error, is expected. The status caption names only the file, not
  // its folder.
  EXPECT_EQ(Application->Hooks.Messages, (std::vector<String>{"Error saving file."}));
  EXPECT_TRUE(statusShowing);
  EXPECT_EQ(statusCaption, "Exporting to Excel file: result.xls");
  // Once the error is dismissed the status window is hidden again and no file exists. The main
  // window's file name is untouched, so a failed result export never renames the matrix.
  EXPECT_FALSE(Excelstatus->Visible());
  EXPECT_FALSE(FileExists(path));
  EXPECT_EQ(Zorvan->FileName, fileBefore);
}

// A hook returning false acts as Cancel. The dialog had offered "data" as the name, and no message
// and no status window follow.
TEST_F(ExcelExport, CancellingTheNameEndsQuietly) {
  String dialogName;
  Application->Hooks.FileDialog = [&](TCommonDialog* d) {
    dialogName = dynamic_cast<TSaveDialog*>(d)->FileName;
    return false;
  };
  ExportExcel->Run(0, 0);
  EXPECT_EQ(dialogName, "data");
  EXPECT_TRUE(Application->Hooks.Messages.empty());
  EXPECT_FALSE(Excelstatus->Visible());
}

// ---- The main window's workbook commands ----

// At start the main window's saves open the workbook and result exports do not, and the switch
// shows no mark; its first use turns both on, the next both off.
TEST_F(ExcelExport, TheOpenOnSaveSwitchTurnsBothBridgesTogether) {
  // At start E1 is unchecked, the main window's bridge already shows in the spreadsheet and the
  // export form's bridge does not. A single click therefore cannot simply flip each flag; it must
  // set both to the check mark's state.
  EXPECT_FALSE(Zorvan->E1->Checked());
  EXPECT_TRUE(Zorvan->RivGridExcelIO1->Options()->ExportShowInExcel);
  EXPECT_FALSE(ExportExcel->RivGridExcelIO1->Options()->ExportShowInExcel);
  EXPECT_EQ(Zorvan->RivGridExcelIO1->RivErodovOzar(), Zorvan->MainGrid);
  EXPECT_EQ(Zorvan->RivGridExcelIO1->Options()->ExportOverwrite, omWarn);
  EXPECT_FALSE(Zorvan->RivGridExcelIO1->UseUnicode);
  // Three clicks in a row check that every click sets the mark and both bridges to the same value,
  // alternating on, off, on.
  for (bool expected : {true, false, true}) {
    Zorvan->E1->Click();
    EXPECT_EQ(Zorvan->E1->Checked(), expected);
    EXPECT_EQ(Zorvan->RivGridExcelIO1->Options()->ExportShowInExcel, expected);
    EXPECT_EQ(ExportExcel->RivGridExcelIO1->Options()->ExportShowInExcel, expected);
  }
}

// A failed open, whether the file is missing or is no workbook, leaves the matrix, its file name
// and the caption as they were; the status window shows only while a file is read.
TEST_F(ExcelExport, AFailedWorkbookOpenChangesNothing) {
  namespace fs = std::filesystem;
  // notAWorkbook is plain text under an .xls name, so the file exists but cannot be read as a
  // workbook; missing.xls is never created.
  const fs::path dir = fs::temp_directory_path() / "zorvan-excel-open";
  fs::create_directories(dir);
  const String notAWorkbook = (dir / "matrix.xls").string();
  std::ofstream(dir / "matrix.xls", std::ios::binary) << "0 1\n1 0\n";
  const String missing = (dir / "missing.xls").string();

  TRivErodovOzar* g = Zorvan->MainGrid;
  // A marked cell, the counts, the file name and the caption are kept so that any partial load
  // before the failure would show.
  g->SetCells(1, 1, "kept");
  const int rows = g->RowCount(), cols = g->ColCount();
  const String name = Zorvan->FileName, caption = Zorvan->Caption();

  struct Case { String file; bool statusShown; };
  // The missing file is expected to fail before the status window appears, while the text file
  // fails during reading with the window up.
  for (const Case& c : {Case{missing, false}, Case{notAWorkbook, true}}) {
    TOpenDialog* seen = nullptr;
    Application->Hooks.FileDialog = [&](TCommonDialog* d) {
      seen = dynamic_cast<TOpenDialog*>(d);
      // The open dialog starts with an empty name on every pass, even after a name was chosen in
      // the previous one.
      EXPECT_EQ(seen->FileName, "");
      seen->FileName = c.file;
      return true;
    };
    String status;
    Application->Hooks.MessageBox = [&](const String&, const String&, UINT) {
      status = Excelstatus->Visible() ? Excelstatus->Caption() : "";
      return IDOK;
    };
    // Messages are cleared each pass so that every case sees only its own error.
    Application->Hooks.Messages.clear();
    Zorvan->Excelxls1->Click();

    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->Title, "Select an Excel file to open.");
    EXPECT_EQ(seen->Filter, "Excel files(*.xls)|*.xls|All files(*.*)|*.*");
    EXPECT_EQ(Application->Hooks.Messages, (std::vector<String>{"Error opening file."}));
    // A file that is there is reported while its status window is still up.
    EXPECT_EQ(status, c.statusShown ? "Importing Excel file: matrix.xls" : "");
    EXPECT_FALSE(Excelstatus->Visible());
    EXPECT_EQ(g->Cells(1, 1), "kept");
    EXPECT_EQ(g->RowCount(), rows);
    EXPECT_EQ(g->ColCount(), cols);
    EXPECT_EQ(Zorvan->FileName, name);
    EXPECT_EQ(Zorvan->Caption(), caption);
  }
  fs::remove_all(dir);
}

// The main window's workbook save is pointed at a folder that does not exist. It must offer
// "data", report the error while the status window is up, write nothing and keep the name and
// caption.
TEST_F(ExcelExport, AFailedWorkbookSaveIsReportedUnderTheStatusWindow) {
  const String caption = Zorvan->Caption(), name = Zorvan->FileName;
  const String path =
      (std::filesystem::temp_directory_path() / "zorvan-excel-save" / "matrix.xls").string();
  TSaveDialog* seen = nullptr;
  Application->Hooks.FileDialog = [&](TCommonDialog* d) {
    seen = dynamic_cast<TSaveDialog*>(d);
    EXPECT_EQ(seen->FileName, "data");
    seen->FileName = path;
    return true;
  };
  String status;
  Application->Hooks.MessageBox = [&](const String&, const String&, UINT) {
    status = Excelstatus->Visible() ? Excelstatus->Caption() : "";
    return IDOK;
  };
  Zorvan->Excelxls2->Click();

  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(seen->Title, "Specify a file name.");
  EXPECT_EQ(seen->Filter, "Excel files(*.xls)|*.xls");
  EXPECT_EQ(Application->Hooks.Messages, (std::vector<String>{"Error saving file."}));
  EXPECT_EQ(status, "Exporting to Excel file: matrix.xls");
  EXPECT_FALSE(Excelstatus->Visible());
  EXPECT_FALSE(FileExists(path));
  // The matrix keeps the file it has; the caption names no file that was not written.
  EXPECT_EQ(Zorvan->FileName, name);
  EXPECT_EQ(Zorvan->Caption(), caption);

  // Cancelling the name ends quietly.
  Application->Hooks.Messages.clear();
  // A hook that returns false stands for Cancel on the second attempt.
  Application->Hooks.FileDialog = [](TCommonDialog*) { return false; };
  Zorvan->Excelxls2->Click();
  EXPECT_TRUE(Application->Hooks.Messages.empty());
  EXPECT_FALSE(Excelstatus->Visible());
  EXPECT_EQ(Zorvan->Caption(), caption);
}

}  // namespace
