// The grid's spreadsheet and document routines: sheets saved and loaded through the workbook
// engine (read back by xlrd), the used range placed at the grid's start cell, the errors of a
// missing sheet, of a failed save and of a build without the engine, and the grid as a table
// of a document that LibreOffice opens.
#include <gtest/gtest.h>

#include "XlsTestHelpers.h"
#include "classlib/Forms.h"
#include "classlib/StringList.h"
#include "grid/model/RivErodovOzar.h"
#include "xls/GridSpreadsheetServer.h"

namespace {

using namespace xlstest;

// Builds a 3x3 grid, addressed column first and row second: row 0 holds headers, row 1 a non-ASCII
// text and two numeric strings, and row 2 a two-line text, an empty middle cell and a number.
std::unique_ptr<TRivErodovOzar> TableGrid() {
  std::unique_ptr<TRivErodovOzar> grid(New<TRivErodovOzar>(nullptr));
  grid->SetColCount(3);
  grid->SetRowCount(3);
  grid->SetCells(0, 0, "species");
  grid->SetCells(1, 0, "site1");
  grid->SetCells(2, 0, "site2");
  grid->SetCells(0, 1, "Ωmega");
  grid->SetCells(1, 1, "1");
  grid->SetCells(2, 1, "0.5");
  // The CRLF text is expected back from xlrd as a single "\n", and from LoadFromXLS as CRLF again.
  grid->SetCells(0, 2, "two\r\nlines");
  // Cell (1,2) is left empty so the round trip can check that it reads as '' and that loading
  // clears old text there.
  grid->SetCells(2, 2, "7");
  return grid;
}

class GridAutomation : public ::testing::Test {
 protected:
  // Each test installs the spreadsheet server afresh, since one test clears it with
  // SetSpreadsheetServer({}).
  void SetUp() override { InstallGridSpreadsheetServer(); }
  // Each test gets its own temporary directory, and File joins a name onto it, so a path through
  // "no/such/folder" stays unwritable.
  TempDir dir;
  std::string File(const std::string& name) { return (dir.Path / name).string(); }
};

TEST_F(GridAutomation, SheetRoundTripReadByXlrd) {
  auto grid = TableGrid();
  const std::string file = File("table.xls");
  grid->SaveToXLS(file, true);

  // The xlrd check runs only when a Python with xlrd is found; the load-back part below runs in
  // every case.
  if (const std::string python = PythonWithXlrd(); !python.empty()) {
    const std::string out = RunXlrd(python,
                                    "import sys,xlrd\n"
                                    "s=xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                                    "for r in range(s.nrows):\n"
                                    "  print('|'.join(repr(v) for v in s.row_values(r)))\n",
                                    file);
    // xlrd reports numeric cells as floats, so "1" becomes 1.0 and "7" becomes 7.0, while the
    // empty cell comes back as ''.
    EXPECT_EQ(out,
              "'species'|'site1'|'site2'\n"
              "'Ωmega'|1.0|0.5\n"
              "'two\\nlines'|''|7.0\n");
  }

  // The target starts at 5x6 with stale text both outside and inside the sheet's range, so the
  // load must shrink the grid to the sheet's 3x3 and clear cells the sheet leaves empty.
  auto back = TableGrid();
  back->SetColCount(5);
  back->SetRowCount(6);
  back->SetCells(4, 5, "old");
  back->SetCells(1, 2, "old");
  back->LoadFromXLS(file);
  EXPECT_EQ(back->ColCount(), 3);
  EXPECT_EQ(back->RowCount(), 3);
  EXPECT_EQ(back->Cells(0, 1), "Ωmega");
  EXPECT_EQ(back->Cells(2, 1), "0.5");
  EXPECT_EQ(back->Cells(0, 2), "two\r\nlines");
  EXPECT_EQ(back->Cells(1, 2), "") << "a cell the sheet leaves empty keeps no old text";

  std::unique_ptr<TStringList> sheets(back->GetXLSSheets(file));
  ASSERT_EQ(sheets->Count(), 1);
}

// Values sit at column 2, row 4 and column 4, row 6, so the used range is 3x3. Loading should
// place it at the grid's start cell, not at the range's position in the sheet.
TEST_F(GridAutomation, UsedRangeLandsAtTheStartCell) {
  // A sheet whose values start at C5.
  std::unique_ptr<TRivErodovOzar> grid(New<TRivErodovOzar>(nullptr));
  grid->SetColCount(5);
  grid->SetRowCount(7);
  grid->SetCells(2, 4, "top-left");
  grid->SetCells(4, 6, "9");
  const std::string file = File("offset.xls");
  grid->SaveToXLS(file, true);

  for (const bool saveFixed : {true, false}) {
    std::unique_ptr<TRivErodovOzar> back(New<TRivErodovOzar>(nullptr));
    back->SetColCount(4);
    back->SetRowCount(4);
    back->SetFixedCols(1);
    back->SetFixedRows(1);
    back->SaveFixedCells = saveFixed;
    back->LoadFromXLS(file);
    SCOPED_TRACE(saveFixed);
    // With saveFixed false, c0 is 1, so the 3x3 range lands after the one fixed column and row,
    // giving a ColCount of 4. With true, it starts at 0 over the fixed cells, giving 3.
    const int c0 = saveFixed ? 0 : 1;
    EXPECT_EQ(back->ColCount(), 3 + c0);
    EXPECT_EQ(back->RowCount(), 3 + c0);
    EXPECT_EQ(back->Cells(c0, c0), "top-left");
    EXPECT_EQ(back->Cells(c0 + 2, c0 + 2), "9");
    EXPECT_EQ(back->FixedCols(), 1);
  }
}

TEST_F(GridAutomation, NamedSheetsAndWhatFailsIsReported) {
  auto grid = TableGrid();
  const std::string file = File("book.xls");
  // Saving twice to the same file under different sheet names adds a second sheet rather than
  // replacing the file, as the listing of both names checks.
  grid->SaveToXLSSheet(file, "Data");
  grid->SetCells(0, 0, "second");
  grid->SaveToXLSSheet(file, "More");
  std::unique_ptr<TStringList> sheets(grid->GetXLSSheets(file));
  ASSERT_EQ(sheets->Count(), 2);
  EXPECT_EQ(sheets->Strings(0), "Data");
  EXPECT_EQ(sheets->Strings(1), "More");

  auto back = TableGrid();
  back->LoadFromXLSSheet(file, "More");
  EXPECT_EQ(back->Cells(0, 0), "second");
  try {
    back->LoadFromXLSSheet(file, "Nowhere");
    FAIL() << "a missing sheet loads";
  } catch (const ERivGridError& e) {
    EXPECT_STREQ(e.what(), "Excel worksheet Nowhere not found");
  }
  // A save that cannot be written is reported.
  EXPECT_ANY_THROW(grid->SaveToXLS(File("no/such/folder/out.xls"), true));
  EXPECT_ANY_THROW(grid->SaveToDOC(File("no/such/folder/out.rtf"), true));

  // Clearing the server models a build without the workbook engine. Loading must then throw
  // ERivGridError and still restore the crDefault cursor.
  TRivErodovOzar::SetSpreadsheetServer({});
  EXPECT_THROW(back->LoadFromXLS(file), ERivGridError);
  EXPECT_EQ(Screen->Cursor(), crDefault) << "the hourglass goes also after an error";
}

TEST_F(GridAutomation, AnXlsFileDroppedOnTheGridLoads) {
  auto grid = TableGrid();
  const std::string file = File("dropped.xls");
  grid->SaveToXLS(file, true);
  std::unique_ptr<TRivErodovOzar> target(New<TRivErodovOzar>(nullptr));
  // The bounds put the drop point (30,30) inside the client area, and ClientToScreen turns it into
  // the screen coordinates DropFiles expects.
  target->SetBounds(0, 0, 400, 300);
  target->SetColCount(6);
  target->SetRowCount(6);
  target->SetCells(5, 5, "stale");
  target->DragDropSettings()->SetOleDropTarget(true);
  TStringList files;
  files.Add(file);
  target->OleDropTargetObject()->DropFiles(target->ClientToScreen(TPoint{30, 30}), &files);
  EXPECT_EQ(target->Cells(0, 0), "species");
  EXPECT_EQ(target->Cells(2, 2), "7");
  // Growing the grid back to 6x6 after the drop shows that the stale (5,5) text was cleared rather
  // than only hidden by the smaller size.
  target->SetColCount(6);
  target->SetRowCount(6);
  EXPECT_EQ(target->Cells(5, 5), "");
}

TEST_F(GridAutomation, DocumentTablesOpenInLibreOffice) {
  auto grid = TableGrid();
  const std::string rtf = File("table.rtf");
  grid->SaveToDOC(rtf, true);
  // rfind with a start position of 0 acts as a starts-with test for the RTF header.
  EXPECT_EQ(xlstest::ReadFileBytes(rtf).rfind("{\\rtf1", 0), 0u);
  // Appending with a bookmark the document lacks puts the table at the end.
  grid->SetCells(0, 0, "appended");
  // The document has no "NoSuchMark" bookmark, so the table goes at the end; the text conversion
  // later checks that "species" comes before "appended".
  grid->AppendToDoc(rtf, "NoSuchMark");
  const std::string doc = File("word.doc");
  grid->SaveToDOC(doc, true);
  // Everything below needs LibreOffice; the RTF and .doc files are already written before the
  // skip.
  if (!testsupport::HaveLibreOffice()) GTEST_SKIP() << "LibreOffice is not installed";
  EXPECT_NE(xlstest::ReadFileBytes(doc).rfind("{\\rtf", 0), 0u) << "a .doc name gets the binary format";
  // Both files are converted to plain text in a txt subfolder, each named after its source's stem.
  ASSERT_TRUE(testsupport::LibreOfficeConvert(dir.Path, {"table.rtf", "word.doc"}, "txt:Text", dir.Path / "txt"));
  const std::string appended = xlstest::ReadFileBytes((dir.Path / "txt" / "table.txt").string());
  const size_t first = appended.find("species");
  const size_t second = appended.find("appended");
  ASSERT_NE(first, std::string::npos) << appended;
  ASSERT_NE(second, std::string::npos) << appended;
  EXPECT_LT(first, second);
  EXPECT_NE(appended.find("Ωmega"), std::string::npos) << appended;
  const std::string word = xlstest::ReadFileBytes((dir.Path / "txt" / "word.txt").string());
  EXPECT_NE(word.find("appended"), std::string::npos) << word;
  EXPECT_NE(word.find("0.5"), std::string::npos) << word;
}

}  // namespace
