// The XLS file object's sheets, sizes, outline, merged cells, page setup and options, and the
// operations that answer as for a sheet without pictures, comments or hyperlinks.
#include <gtest/gtest.h>

#include <cstring>

#include "WorkbookTestHelpers.h"
#include "XlsTestHelpers.h"
#include "support/HostileTexts.h"
#include "classlib/Clipbrd.h"
#include "classlib/SysUtils.h"
#include "xls/resources/XlsTemplate.h"
#include "xls/vavBiffAdapter.h"

using namespace xlstest;

namespace {

std::unique_ptr<TXLSFile> NewSheetsBook(Integer Sheets) {
  auto file = std::make_unique<TXLSFile>(nullptr);
  file->Connect();
  file->NewFile(Sheets);
  return file;
}

// Marks each sheet's A1 with its number, so sheets can be told apart after deletions.
void MarkSheets(TXLSFile& book) {
  for (Integer i = 1; i <= book.SheetCount(); ++i) {
    book.SetActiveSheet(i);
    book.SetCellValue(1, 1, Variant(static_cast<double>(i)));
  }
}

double Mark(TXLSFile& book) { return book.GetCellValue(1, 1).AsDouble(); }

// The bytes a save writes now.
std::string SavedBytes(TXLSFile& book) {
  TMemoryStream out;
  book.Save(false, "", nullptr, nullptr, &out);
  return std::string(out.Bytes().begin(), out.Bytes().end());
}

std::string HexOf(const std::string& text) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : text) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

TEST(XlsFileSheets, DeletingSheetsKeepsAnActiveSheetInRange) {
  auto two = NewSheetsBook(2);
  MarkSheets(*two);
  two->SetActiveSheet(1);
  two->DeleteSheet(1);
  EXPECT_EQ(two->SheetCount(), 1);
  EXPECT_EQ(two->GetActiveSheet(), 1);
  EXPECT_EQ(Mark(*two), 2);  // the former second sheet
  EXPECT_EQ(MessageOf([&] { two->DeleteSheet(1); }), "There are not visible sheets on the file");
  EXPECT_EQ(two->SheetCount(), 1);

  auto three = NewSheetsBook(3);
  MarkSheets(*three);
  three->SetActiveSheet(3);
  three->DeleteSheet(1);
  EXPECT_EQ(three->SheetCount(), 2);
  EXPECT_EQ(three->GetActiveSheet(), 2);
  EXPECT_EQ(Mark(*three), 2);
}

// An active sheet number outside the sheet list fails with the engine's index message in the
// operations that reach the sheet's name, visibility or place, and changes nothing.
TEST(XlsFileSheets, AnActiveSheetOutsideTheListIsRefusedByName) {
  const std::vector<std::pair<const char*, std::function<void(TXLSFile&)>>> operations = {
      {"name get", [](TXLSFile& b) { b.GetActiveSheetName(); }},
      {"name set", [](TXLSFile& b) { b.SetActiveSheetName(u"renamed"); }},
      {"visible get", [](TXLSFile& b) { b.GetActiveSheetVisible(); }},
      {"visible set", [](TXLSFile& b) { b.SetActiveSheetVisible(TXlsSheetVisible::sv_Hidden); }},
      {"delete", [](TXLSFile& b) { b.DeleteSheet(1); }},
  };
  for (Integer active : {0, 4}) {
    for (const auto& [what, operation] : operations) {
      SCOPED_TRACE(std::string(what) + " with active sheet " + std::to_string(active));
      auto book = NewSheetsBook(3);
      book->SetActiveSheet(3);
      const WideString name = book->GetActiveSheetName();
      book->SetActiveSheet(active);
      std::string message;
      try {
        operation(*book);
      } catch (const Exception& e) {
        message = e.Message;
      }
      EXPECT_EQ(message, "The index \"" + std::to_string(active - 1) + "\" of the property \"Sheets\" is not in the range 0-2");
      EXPECT_EQ(book->SheetCount(), 3);
      book->SetActiveSheet(3);
      EXPECT_EQ(book->GetActiveSheetName(), name);
      EXPECT_EQ(book->GetActiveSheetVisible(), TXlsSheetVisible::sv_Visible);
    }
  }
}

TEST(XlsFileSheets, InsertedSheetsAreCopiesOrEmpty) {
  auto book = NewSheetsBook(1);
  book->SetCellValue(1, 1, Variant(u"original"));
  book->InsertAndCopySheets(1, 2, 1);  // a copy after the first
  book->InsertAndCopySheets(0, 1, 1);  // an empty sheet before everything
  ASSERT_EQ(book->SheetCount(), 3);
  book->SetActiveSheet(1);
  EXPECT_TRUE(book->GetCellValue(1, 1).IsEmpty());
  book->SetActiveSheet(3);
  EXPECT_EQ(book->GetCellValue(1, 1).AsString(), "original");
}

TEST(XlsFileSheets, NamesCodeNamesVisibilityAndSelection) {
  auto book = NewSheetsBook(2);
  book->SetActiveSheet(2);
  book->SetActiveSheetName(u"Sites");
  EXPECT_EQ(book->GetActiveSheetName(), u"Sites");
  book->SetActiveSheetCodeName(u"SitesCode");
  EXPECT_EQ(book->GetActiveSheetCodeName(), u"SitesCode");
  book->SetActiveSheet(1);
  EXPECT_EQ(MessageOf([&] { book->SetActiveSheetCodeName(u"SitesCode"); }), "Sheet name already exists: SitesCode");
  EXPECT_EQ(MessageOf([&] { book->SetActiveSheetName(u""); }), "Invalid sheet name: \"\"");
  EXPECT_EQ(book->GetActiveSheetName(), u"Sheet1");
  book->SetActiveSheetVisible(TXlsSheetVisible::sv_Hidden);
  EXPECT_EQ(book->GetActiveSheetVisible(), TXlsSheetVisible::sv_Hidden);
  book->SelectSheet(2);
  EXPECT_EQ(book->GetActiveSheet(), 1);  // selecting the shown tab leaves the active sheet

  TMemoryStream saved;
  book->Save(false, "", nullptr, nullptr, &saved);
  saved.SetPosition(0);
  TXLSFile back(nullptr);
  back.Connect();
  back.LoadFromStream(&saved);
  EXPECT_EQ(back.GetActiveSheet(), 2);
  EXPECT_EQ(back.GetActiveSheetName(), u"Sites");
}

// Sheet names in any script are cut to whole characters and kept apart regardless of letter
// case; what is saved reads back the same in xlrd.
TEST(XlsFileSheets, SheetNamesInAnyScriptReadBackInXlrd) {
  const auto& texts = HostileTexts();
  auto book = NewSheetsBook(static_cast<Integer>(texts.size()));
  std::string expected;
  for (size_t i = 0; i < texts.size(); ++i) {
    book->SetActiveSheet(static_cast<Integer>(i + 1));
    const WideString before = book->GetActiveSheetName();
    const std::string outcome = MessageOf([&] { book->SetActiveSheetName(Utf8ToWide(texts[i].Text)); });
    const WideString name = book->GetActiveSheetName();
    // The long ASCII runs cut to the same 31 characters: only the first of them gets that name.
    if (outcome != "(no error)") {
      EXPECT_EQ(name, before) << texts[i].Name;
    }
    expected += HexOf(WideToUtf8(name)) + "\n";
  }
  TempDir dir;
  book->Save(false, dir.File("names.xls"), nullptr, nullptr, nullptr);
  const std::string python = PythonWithXlrd();
  if (python.empty()) GTEST_SKIP() << "python3 with xlrd is not installed";
  EXPECT_EQ(RunXlrd(python,
                    "import sys,xlrd\n"
                    "for s in xlrd.open_workbook(sys.argv[1]).sheets(): print(s.name.encode('utf-8').hex())\n",
                    dir.File("names.xls")),
            expected);
}

TEST(XlsFileSheets, ClearSheetEmptiesTheActiveSheet) {
  auto book = NewSheetsBook(1);
  book->SetCellValue(3, 3, Variant(1.0));
  book->SetColumnWidth(2, 5000);
  // The code name ties a sheet to its module in a macro project: emptying keeps it.
  book->SetActiveSheetCodeName(u"Matrix");
  book->ClearSheet();
  EXPECT_EQ(book->MaxRow(), 0);
  EXPECT_EQ(book->GetColumnWidth(2), book->GetDefaultColWidth());
  EXPECT_EQ(book->GetActiveSheetCodeName(), u"Matrix");
}

// Sheets added by NewFile and InsertAndCopySheets and sheets emptied by ClearSheet are the
// template's empty sheet, print records included: their page setup is kept like the first's.
TEST(XlsFileSheets, NewAndClearedSheetsKeepTheirPageSetup) {
  auto book = NewSheetsBook(2);
  book->InsertAndCopySheets(0, 3, 1);  // an empty third sheet
  book->SetActiveSheet(1);
  book->SetCellValue(1, 1, Variant(1.0));
  book->ClearSheet();
  ASSERT_EQ(book->SheetCount(), 3);
  for (Integer s = 1; s <= 3; ++s) {
    book->SetActiveSheet(s);
    book->SetPrintOptions(static_cast<Byte>(book->GetPrintOptions() & ~(4 | 2)));  // printer settings, landscape
    book->SetPrintScale(40 + 10 * s);
    book->SetPageHeader(u"head" + Utf8ToWide(std::to_string(s)));
    book->SetPageFooter(u"foot");
    book->SetPrintHCentered(true);
    book->SetPrintVCentered(true);
  }
  TempDir dir;
  const std::string path = dir.File("setup.xls");
  book->Save(false, path, nullptr, nullptr, nullptr);
  TXLSFile back(nullptr);
  back.Connect();
  back.OpenFile(path);
  for (Integer s = 1; s <= 3; ++s) {
    SCOPED_TRACE(s);
    back.SetActiveSheet(s);
    EXPECT_EQ(back.GetPrintScale(), 40 + 10 * s);
    EXPECT_EQ(back.GetPrintOptions() & (4 | 2), 0);
    EXPECT_EQ(back.GetPageHeader(), u"head" + Utf8ToWide(std::to_string(s)));
    EXPECT_EQ(back.GetPageFooter(), u"foot");
    EXPECT_TRUE(back.GetPrintHCentered());
    EXPECT_TRUE(back.GetPrintVCentered());
  }

  const std::string python = PythonWithXlrd();
  if (!python.empty()) {
    // Only the shown tab is selected: new sheets do not join it as a group.
    EXPECT_EQ(RunXlrd(python,
                      "import sys,xlrd\n"
                      "b=xlrd.open_workbook(sys.argv[1],formatting_info=True)\n"
                      "print([(s.name, s.sheet_selected) for s in b.sheets()])\n",
                      path),
              "[('Sheet1', 1), ('Sheet', 0), ('Sheet2', 0)]\n");
  }
  // LibreOffice reads every sheet's scale and header.
  if (!testsupport::LibreOfficeConvert(dir.Path, {"setup.xls"}, "fods")) GTEST_SKIP() << "soffice is not installed";
  const std::string fods = xlstest::ReadFileBytes(dir.File("setup.fods"));
  for (Integer s = 1; s <= 3; ++s) {
    EXPECT_NE(fods.find("style:scale-to=\"" + std::to_string(40 + 10 * s) + "%\""), std::string::npos) << s;
    EXPECT_NE(fods.find(">head" + std::to_string(s) + "<"), std::string::npos) << s;
  }
}

TEST(XlsFileSheets, SizesHiddenRowsAndColumnsAndOutline) {
  auto book = NewSheetsBook(1);
  EXPECT_EQ(book->GetDefaultRowHeight(), 255);
  EXPECT_EQ(book->GetColumnWidth(1), book->GetDefaultColWidth());
  book->SetColumnWidth(2, 4000);
  book->SetRowHeight(3, 600);
  EXPECT_EQ(book->GetColumnWidth(2), 4000);
  EXPECT_EQ(book->GetRowHeight(3), 600);
  EXPECT_FALSE(book->GetAutoRowHeight(3));

  book->SetRowHidden(3, true);
  book->SetColumnHidden(2, true);
  EXPECT_TRUE(book->GetRowHidden(3));
  EXPECT_TRUE(book->GetColumnHidden(2));
  EXPECT_EQ(book->GetRowHeightHiddenIsZero(3), 0);
  EXPECT_EQ(book->GetColumnWidthHiddenIsZero(2), 0);
  EXPECT_EQ(book->GetRowHeight(3), 600);

  book->SetColumnHidden(257, true);
  EXPECT_FALSE(book->GetColumnHidden(257));
  EXPECT_FALSE(book->GetColumnHidden(0));

  book->SetRowOutlineLevel(2, 4, 1);
  book->SetColOutlineLevel(5, 4, 2);  // last before first: nothing
  EXPECT_EQ(book->GetRowOutlineLevel(2), 1);
  EXPECT_EQ(book->GetRowOutlineLevel(4), 1);
  EXPECT_EQ(book->GetRowOutlineLevel(5), 0);
  EXPECT_EQ(book->GetColOutlineLevel(5), 0);
}

TEST(XlsFileSheets, AutofitGivesRowsWithRecordsTheEstimatedHeight) {
  auto book = NewSheetsBook(2);
  book->SetCellValue(1, 1, Variant(u"automatic"));  // a row record with an automatic height
  book->SetCellValue(2, 1, Variant(45000.5));
  book->SetRowHeight(2, 600);                       // manual
  book->SetRowHeight(3, 900);                       // manual, no cells
  book->SetCellValue(9, 1, Variant(u"outside"));
  struct Case {
    bool Forced, KeepAutomatic;
    double Adjustment;
    Integer Row1, Row2, Row3;
    bool Row1Automatic;
  };
  const Case cases[] = {
      {false, true, 1, 255, 600, 900, true},
      {false, true, 2, 510, 600, 900, true},
      {true, true, 0.5, 128, 128, 128, true},  // 127.5 rounds to even
      {false, false, 1.5, 382, 128, 128, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Adjustment);
    book->AutofitRow(1, 3, c.Forced, c.KeepAutomatic, c.Adjustment);
    EXPECT_EQ(book->GetRowHeight(1), c.Row1);
    EXPECT_EQ(book->GetRowHeight(2), c.Row2);
    EXPECT_EQ(book->GetRowHeight(3), c.Row3);
    EXPECT_EQ(book->GetAutoRowHeight(1), c.Row1Automatic);
  }
  EXPECT_EQ(book->GetRowHeight(4), 255);  // no row record: untouched
  book->SetRowHeight(9, 700);
  book->SetActiveSheet(2);
  book->SetCellValue(1, 1, Variant(u"other"));
  book->AutofitRowsOnWorkbook(true, false, 3);
  EXPECT_EQ(book->GetRowHeight(1), 765);
  book->SetActiveSheet(1);
  EXPECT_EQ(book->GetRowHeight(9), 765);

  TempDir dir;
  book->Save(false, dir.File("autofit.xls"), nullptr, nullptr, nullptr);
  const std::string python = PythonWithXlrd();
  ASSERT_FALSE(python.empty());
  EXPECT_EQ(RunXlrd(python,
                    "import sys,xlrd\n"
                    "b=xlrd.open_workbook(sys.argv[1],formatting_info=True)\n"
                    "s=b.sheet_by_index(0)\n"
                    "print([s.rowinfo_map[r].height for r in (0,1,2,8)], s.cell_value(8,0),"
                    " b.sheet_by_index(1).rowinfo_map[0].height)\n",
                    dir.File("autofit.xls")),
            "[765, 765, 765, 765] outside 765\n");
}

TEST(XlsFileSheets, RowsAndColumnsMoveTheirCells) {
  auto book = NewSheetsBook(1);
  for (Integer r = 1; r <= 3; ++r) book->SetCellValue(r, 1, Variant(static_cast<double>(r)));
  book->InsertAndCopyRows(1, 1, 3, 2, false);  // two copies of row 1 before row 3
  EXPECT_EQ(book->GetCellValue(3, 1).AsDouble(), 1);
  EXPECT_EQ(book->GetCellValue(4, 1).AsDouble(), 1);
  EXPECT_EQ(book->GetCellValue(5, 1).AsDouble(), 3);
  book->DeleteRows(3, 2);
  EXPECT_EQ(book->GetCellValue(3, 1).AsDouble(), 3);
  book->InsertAndCopyCols(1, 1, 1, 1, false);
  EXPECT_EQ(book->GetCellValue(2, 2).AsDouble(), 2);
  book->DeleteCols(1, 1);
  EXPECT_EQ(book->GetCellValue(2, 1).AsDouble(), 2);
}

TEST(XlsFileSheets, MarkedRowsAreDeletedFromTheBottomUp) {
  auto book = NewSheetsBook(1);
  const char16_t* firsts[] = {u"keep", u"#DEL", u"keep", u"#DEL", u"#DEL", u"last"};
  Integer r = 0;
  for (const char16_t* t : firsts) {
    book->SetCellValue(++r, 1, Variant(t));
    book->SetCellValue(r, 2, Variant(static_cast<double>(r)));
  }
  book->DeleteMarkedRows(u"#DEL");
  EXPECT_EQ(book->GetCellValue(1, 2).AsDouble(), 1);
  EXPECT_EQ(book->GetCellValue(2, 2).AsDouble(), 3);
  EXPECT_EQ(book->GetCellValue(3, 2).AsDouble(), 6);
  EXPECT_EQ(book->GetCellValue(3, 1).AsString(), "last");
}

TEST(XlsFileSheets, PageBreaksFromCallsAndFromMarks) {
  auto book = NewSheetsBook(1);
  book->InsertHPageBreak(5);
  book->InsertHPageBreak(3);
  book->InsertHPageBreak(5);
  book->InsertVPageBreak(2);
  EXPECT_TRUE(book->HasHPageBreak(3));
  EXPECT_TRUE(book->HasHPageBreak(5));
  EXPECT_FALSE(book->HasHPageBreak(4));
  EXPECT_TRUE(book->HasVPageBreak(2));
  book->DeleteHPageBreak(3);
  book->DeleteVPageBreak(2);
  EXPECT_FALSE(book->HasHPageBreak(3));
  EXPECT_FALSE(book->HasVPageBreak(2));

  book->SetCellValue(2, 1, Variant(u"--"));
  book->SetCellValue(2, 2, Variant(u"kept"));
  book->SetCellValue(8, 1, Variant(u"--"));
  book->MakePageBreaks(u"--");
  EXPECT_TRUE(book->GetCellValue(2, 1).IsEmpty());
  EXPECT_EQ(book->GetCellValue(2, 2).AsString(), "kept");
  EXPECT_TRUE(book->HasHPageBreak(1));  // above model row 1: between rows 1 and 2
  EXPECT_TRUE(book->HasHPageBreak(7));

  TempDir dir;
  const std::string path = dir.File("breaks.xls");
  book->Save(false, path, nullptr, nullptr, nullptr);
  const std::string python = PythonWithXlrd();
  if (python.empty()) GTEST_SKIP() << "python3 with xlrd is not installed";
  EXPECT_EQ(RunXlrd(python,
                    "import sys,xlrd\n"
                    "s=xlrd.open_workbook(sys.argv[1],formatting_info=True).sheet_by_index(0)\n"
                    "print(s.horizontal_page_breaks, s.vertical_page_breaks)\n",
                    path),
            "[(1, 0, 255), (5, 0, 255), (7, 0, 255)] []\n");
}

TEST(XlsFileSheets, MergedCellsCountFromOne) {
  auto book = NewSheetsBook(1);
  book->MergeCells(2, 2, 3, 4);
  EXPECT_EQ(book->CellMergedListCount(), 1);
  EXPECT_EQ(book->GetCellMergedBounds(3, 3), (TXlsCellRange{2, 2, 4, 3}));
  EXPECT_EQ(book->GetCellMergedBounds(7, 7), (TXlsCellRange{7, 7, 7, 7}));
  EXPECT_EQ(book->GetCellMergedList(0), (TXlsCellRange{2, 2, 4, 3}));
  book->UnMergeCells(2, 2, 3, 4);
  EXPECT_EQ(book->CellMergedListCount(), 0);
}

TEST(XlsFileSheets, PageSetupViewAndOptions) {
  auto book = NewSheetsBook(1);
  EXPECT_EQ(book->GetPrintOptions() & 4, 4);  // the template has no printer settings
  EXPECT_EQ(book->GetPrintScale(), 100);      // so its printer fields read as defaults
  book->SetPrintOptions(static_cast<Byte>(book->GetPrintOptions() & ~4));
  EXPECT_EQ(book->GetPrintOptions() & 4, 0);
  EXPECT_EQ(book->GetPrintScale(), 255);
  book->SetPrintScale(100);
  EXPECT_EQ(book->GetPrintScale(), 100);
  EXPECT_TRUE(book->GetShowGridLines());
  book->SetShowGridLines(false);
  EXPECT_FALSE(book->GetShowGridLines());
  EXPECT_TRUE(book->GetOutlineSummaryRowsBelowDetail());
  EXPECT_TRUE(book->GetOutlineSummaryColsRightOfDetail());
  EXPECT_FALSE(book->GetOutlineAutomaticStyles());
  book->SetOutlineSummaryRowsBelowDetail(false);
  book->SetOutlineAutomaticStyles(true);
  book->SetPageHeader(u"&CSpecies");
  EXPECT_EQ(book->GetPageHeader(), u"&CSpecies");

  book->FreezePanes(2, 1);
  Integer row = 0, col = 0;
  book->GetFrozenPanes(row, col);
  EXPECT_EQ(row, 2);
  EXPECT_EQ(col, 1);

  EXPECT_FALSE(book->GetOptions1904Dates());
  EXPECT_FALSE(book->GetOptionsR1C1());
  book->SetOptionsR1C1(true);
  EXPECT_TRUE(book->GetOptionsR1C1());
  EXPECT_EQ(book->GetAutoFilterRange(), (TXlsCellRange{0, 0, 0, 0}));

  // What was set survives a save.
  TMemoryStream saved;
  book->Save(false, "", nullptr, nullptr, &saved);
  saved.SetPosition(0);
  TXLSFile back(nullptr);
  back.Connect();
  back.LoadFromStream(&saved);
  EXPECT_EQ(back.GetPrintScale(), 100);
  EXPECT_FALSE(back.GetShowGridLines());
  EXPECT_EQ(back.GetPageHeader(), u"&CSpecies");
  EXPECT_FALSE(back.GetOutlineSummaryRowsBelowDetail());
  EXPECT_TRUE(back.GetOutlineSummaryColsRightOfDetail());
  EXPECT_TRUE(back.GetOutlineAutomaticStyles());
  back.GetFrozenPanes(row, col);
  EXPECT_EQ(row, 2);
}

// Writing one printer field of a page setup without printer data leaves the others as they
// read, in the engine and in the saved file, whichever field is written.
TEST(XlsFileSheets, OnePrinterFieldWrittenKeepsTheOthersAsTheyRead) {
  const std::vector<std::pair<const char*, std::function<void(TXLSFile&)>>> writes = {
      {"scale", [](TXLSFile& b) { b.SetPrintScale(80); }},
      {"paper", [](TXLSFile& b) { b.SetPrintPaperSize(9); }},
      {"copies", [](TXLSFile& b) { b.SetPrintCopies(2); }},
      {"x resolution", [](TXLSFile& b) { b.SetPrintXResolution(300); }},
      {"y resolution", [](TXLSFile& b) { b.SetPrintYResolution(300); }},
  };
  const auto fields = [](TXLSFile& b) {
    return std::vector<Integer>{b.GetPrintScale(), b.GetPrintPaperSize(), b.GetPrintCopies(), b.GetPrintXResolution(),
                                b.GetPrintYResolution()};
  };
  for (size_t k = 0; k < writes.size(); ++k) {
    SCOPED_TRACE(writes[k].first);
    auto book = NewSheetsBook(1);
    std::vector<Integer> expected = fields(*book);
    ASSERT_EQ(expected, (std::vector<Integer>{100, 0, 1, 100, 100}));
    writes[k].second(*book);
    expected[k] = std::vector<Integer>{80, 9, 2, 300, 300}[k];
    EXPECT_EQ(fields(*book), expected);
    TMemoryStream saved;
    book->Save(false, "", nullptr, nullptr, &saved);
    saved.SetPosition(0);
    TXLSFile back(nullptr);
    back.Connect();
    back.LoadFromStream(&saved);
    EXPECT_EQ(back.GetPrintOptions() & 4, 0);
    EXPECT_EQ(fields(back), expected);
  }
}

TEST(XlsFileSheets, NamesOfCellAreasAreAddedReplacedAndRead) {
  auto book = NewSheetsBook(2);
  EXPECT_EQ(book->GetRangeCount(), 0);
  EXPECT_EQ(MessageOf([&] { book->GetRangeName(1); }), "The index \"1\" of the property \"Index\" is not in the range 1-0");
  book->SetActiveSheet(2);
  // The print titles as the grid export makes them: rows, then rows and columns.
  TXlsNamedRange titles{WideString(1, u'\x07'), u"=$A$1:$IV$1", 0, 0, 2};
  book->AddRange(titles);
  titles.RangeFormula = u"=$A$1:$IV$2, $A$1:$B$65536";
  book->AddRange(titles);
  TXlsNamedRange sites{u"Sites", u"=$B$3:$D$9", 0, 0, 0};
  book->AddRange(sites);
  ASSERT_EQ(book->GetRangeCount(), 2);
  EXPECT_EQ(book->GetRangeName(2), u"Sites");
  EXPECT_EQ(book->GetRangeR1(2), 3);
  EXPECT_EQ(book->GetRangeR2(2), 9);
  EXPECT_EQ(book->GetRangeC1(2), 2);
  EXPECT_EQ(book->GetRangeC2(2), 4);
  EXPECT_EQ(book->GetRangeR1(1), 0);  // two areas: no single reference
  book->SetRangeC2(2, 6);
  EXPECT_EQ(book->GetRangeC2(2), 6);
  book->SetBounds(2);
  EXPECT_EQ(book->GetFirstColumn(), 2);
  book->SetCellValue(4, 3, Variant(5.0));
  EXPECT_EQ(book->CellCount(4), 5);
  EXPECT_EQ(book->GetCellData(4, 1).AsDouble(), 5.0);  // relative to column B

  // A name that reads as a cell is refused; so are formulas that do not parse.
  const std::pair<TXlsNamedRange, const char*> wrong[] = {
      {{u"A1", u"=$A$1", 0, 0, 0}, "Invalid named range: \"A1\""},
      {{u"Bad", u"=SUM(A1:A2", 0, 0, 0}, "Unexpected end of formula: \"=SUM(A1:A2\""},
      {{u"X", u"A1", 0, 0, 0}, "Formula must start with \"=\": \"A1\""}};
  for (auto [w, message] : wrong) {
    EXPECT_EQ(MessageOf([&] { book->AddRange(w); }), message);
    EXPECT_EQ(w.NameSheetIndex, 0);
  }
  EXPECT_EQ(book->GetRangeCount(), 2);

  TempDir dir;
  const std::string path = dir.File("names.xls");
  book->Save(false, path, nullptr, nullptr, nullptr);
  const std::string python = PythonWithXlrd();
  if (python.empty()) GTEST_SKIP() << "python3 with xlrd is not installed";
  EXPECT_EQ(RunXlrd(python,
                    "import sys,xlrd\n"
                    "b=xlrd.open_workbook(sys.argv[1])\n"
                    "for n in b.name_obj_list:\n"
                    "  print(n.name, n.scope, [tuple(r.coords) for r in n.result.value])\n",
                    path),
            "Print_Titles 1 [(1, 2, 0, 2, 0, 256), (1, 2, 0, 65536, 0, 2)]\n"
            "Sites -1 [(1, 2, 2, 9, 1, 6)]\n");

  // LibreOffice opens it too (it converts the first sheet).
  book->SetActiveSheet(1);
  book->SetCellValue(1, 1, Variant(5.0));
  book->Save(false, dir.File("names2.xls"), nullptr, nullptr, nullptr);
  if (!testsupport::LibreOfficeConvert(dir.Path, {"names2.xls"}, "csv")) GTEST_SKIP() << "soffice is not installed";
  EXPECT_EQ(xlstest::ReadFileBytes(dir.File("names2.csv")), "5\n");
}

// A block copied in another workbook lands with its top-left cell at the given cell, with
// formats made equal in this workbook.
TEST(XlsFileSheets, PastedWorkbookDataLandsAtTheGivenCell) {
  auto source = NewSheetsBook(1);
  TWbkFormat bold = source->GetFormatList(15);
  bold.Font.Style = {flsBold};
  source->SetCellValueX(2, 2, TXlsCellValue{Variant(u"b2"), source->AddFormat(bold), false});
  source->SetCellValue(2, 3, Variant(23.0));
  source->SetCellValue(3, 2, Variant(true));
  source->SetCellValue(3, 3, Variant(u"c3"));
  // What a copy of B2:C3 puts on the clipboard: a workbook of that range only.
  std::istringstream container(XlsEmptyWorkbookTemplate());
  std::stringstream copied;
  {
    TOle2File file(container);
    file.PrepareForWrite(copied, u"Workbook");
    source->GetTWorkbook()->SaveRangeToStream(file, 0, TXlsCellRange{1, 1, 2, 2});
    file.Close();
  }

  auto target = NewSheetsBook(1);
  Clipboard()->SetAsFormat("Biff8", copied.str());
  target->PasteFromClipboard(10, 5);
  EXPECT_EQ(target->GetCellValue(10, 5).AsString(), "b2");
  EXPECT_EQ(target->GetFormatList(target->GetCellFormat(10, 5)).Font.Style, Set<TWbkFontStyle>{flsBold});
  EXPECT_EQ(target->GetCellValue(10, 6).AsDouble(), 23.0);
  EXPECT_TRUE(target->GetCellValue(11, 5).AsBoolean());
  EXPECT_EQ(target->GetCellValue(11, 6).AsString(), "c3");
  EXPECT_TRUE(target->GetCellValue(9, 5).IsEmpty());
  EXPECT_TRUE(target->GetCellValue(12, 7).IsEmpty());
  EXPECT_TRUE(target->GetInvalidateFormulas());

  Clipboard()->SetAsFormat("Biff8", "not a workbook");
  EXPECT_EQ(MessageOf([&] { target->PasteFromClipboard(1, 1); }), "Error reading Excel records. File invalid");
  Clipboard()->Clear();
}

// Clipboard data comes from other programs: a block whose DIMENSIONS record claims far more
// than the source holds is pasted whole (the cells of this sheet inside it that the source does
// not hold are emptied), at the cost of the cells the two sheets hold.
TEST(XlsFileSheets, PastedWorkbookDataIsBoundedByTheCellsItHolds) {
  const auto dimensions = [](uint32_t firstRow, uint32_t lastRow, unsigned firstCol, unsigned lastCol) {
    return Rec(0x0200, Join({Bytes32(firstRow), Bytes32(lastRow), Bytes16(firstCol), Bytes16(lastCol), Bytes16(0)}));
  };
  const auto number = [](unsigned row, unsigned col, double v) {
    std::vector<Byte> bits(8);
    std::memcpy(bits.data(), &v, 8);
    return Rec(0x0203, Join({Bytes16(row), Bytes16(col), Bytes16(15), bits}));
  };
  const struct {
    const char* What;
    std::vector<Byte> Dimensions;
    Integer Row, Col, Top, Left;  // paste at Row, Col; the cell B2 lands at Top, Left
    std::vector<std::pair<Integer, Integer>> Outside;  // cells of this sheet the block misses
  } cases[] = {
      {"20,000 rows by 256 columns", dimensions(1, 20001, 1, 257), 10, 5, 10, 5, {{9, 5}, {10, 4}}},
      {"the whole sheet, running off its edges", dimensions(0, 65536, 0, 256), 2, 2, 3, 3, {{1, 1}, {40, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const std::vector<Byte> sheet = Join({c.Dimensions, number(1, 1, 1.5), number(3, 2, 2.5)});
    auto target = NewSheetsBook(1);
    for (const auto& [r, col] : c.Outside) target->SetCellValue(r, col, Variant(u"kept"));
    target->SetCellValue(40, 40, Variant(u"inside"));
    TWbkFormat bold = target->GetFormatList(15);
    bold.Font.Style = {flsBold};
    target->SetCellFormat(41, 41, target->AddFormat(bold));
    target->SetCellValue(c.Top, c.Left, Variant(u"under B2"));
    Clipboard()->SetAsFormat("Biff8", CompoundWithStream(OneSheetWorkbook(Join({Filler(), MinimalFormats()}), sheet)));
    target->PasteFromClipboard(c.Row, c.Col);
    Clipboard()->Clear();
    // The block's first row and column land at the given cell.
    EXPECT_EQ(target->GetCellValue(c.Top, c.Left).AsDouble(), 1.5);
    EXPECT_EQ(target->GetCellValue(c.Top + 2, c.Left + 1).AsDouble(), 2.5);
    for (const auto& [r, col] : c.Outside) EXPECT_EQ(target->GetCellValue(r, col).AsString(), "kept");
    // A cell inside the block where the source holds nothing is emptied, as the block says.
    EXPECT_TRUE(target->GetCellValue(40, 40).IsEmpty());
    EXPECT_EQ(target->GetCellFormat(41, 41), -1);
    Integer cells = 0;
    for (Integer r = 1; r <= target->MaxRow(); ++r) cells += target->ColIndexCount(r);
    EXPECT_EQ(cells, 2 + static_cast<Integer>(c.Outside.size()));
    EXPECT_TRUE(target->GetInvalidateFormulas());
  }
}

// A workbook with a worksheet, a chart sheet and a macro sheet, built record by record: the
// chart keeps its BEGIN/END tree and the macro sheet its records (but DIMENSIONS) through a
// load, a copy and a save, and only the worksheet answers cell calls.
TEST(XlsFileSheets, ChartAndMacroSheetsLoadCopyAndSave) {
  const auto boundSheet = [](uint32_t offset, Byte type, const std::string& name) {
    std::vector<Byte> body = Join({Bytes32(offset), {0, type}, {static_cast<Byte>(name.size()), 0}});
    body.insert(body.end(), name.begin(), name.end());
    return Rec(0x0085, body);
  };
  std::vector<Byte> sevenAndAHalf(8);
  const double v = 7.5;
  std::memcpy(sevenAndAHalf.data(), &v, 8);
  const std::vector<Byte> eof = Rec(0x000A, {});
  const std::vector<Byte> window2 = Rec(0x023E, Join({Bytes16(0x06B6), Bytes16(0), Bytes16(0), Bytes32(64), Bytes32(0), Bytes16(0)}));
  const std::vector<Byte> work = Join({BofRecord(0x10), Rec(0x0203, Join({Bytes16(0), Bytes16(0), Bytes16(15), sevenAndAHalf})),
                                       window2, eof});
  const std::vector<Byte> chartBody =
      Join({Rec(0x1002, std::vector<Byte>(16, 0)), Rec(0x1033, {}), Rec(0x1003, std::vector<Byte>(12, 1)), Rec(0x1033, {}),
            Rec(0x1051, Join({{1, 1}, Bytes16(0), Bytes16(0), Bytes16(0)})), Rec(0x1034, {}), Rec(0x1034, {})});
  const std::vector<Byte> chart = Join({BofRecord(0x20), chartBody, eof});
  const std::vector<Byte> macroBody = Join({Rec(0x0200, std::vector<Byte>(14, 0)), window2});
  const std::vector<Byte> macro = Join({BofRecord(0x40), macroBody, eof});
  const std::vector<Byte> head = Join({BofRecord(5), Filler(), MinimalFormats()});
  const size_t sheetsAt = head.size() + boundSheet(0, 0, "Data").size() + boundSheet(0, 2, "Chart1").size() +
                          boundSheet(0, 1, "Macro1").size() + eof.size();
  const std::vector<Byte> stream = Join({head, boundSheet(static_cast<uint32_t>(sheetsAt), 0, "Data"),
                                         boundSheet(static_cast<uint32_t>(sheetsAt + work.size()), 2, "Chart1"),
                                         boundSheet(static_cast<uint32_t>(sheetsAt + work.size() + chart.size()), 1, "Macro1"),
                                         eof, work, chart, macro});
  TempDir dir;
  WriteFileBytes(dir.File("kinds.xls"), CompoundWithStream(stream));
  auto book = NewSheetsBook(1);
  book->OpenFile(dir.File("kinds.xls"));
  ASSERT_EQ(book->SheetCount(), 3);
  const bool worksheets[] = {true, false, false};
  const char* names[] = {"Data", "Chart1", "Macro1"};
  for (Integer i = 1; i <= 3; ++i) {
    EXPECT_EQ(book->IsWorksheet(i), worksheets[i - 1]) << i;
    book->SetActiveSheet(i);
    EXPECT_EQ(Text(book->GetActiveSheetName()), names[i - 1]);
  }
  book->SetActiveSheet(2);
  EXPECT_TRUE(book->GetCellValue(1, 1).IsEmpty());
  book->SetCellValue(1, 1, Variant(1.0));  // not a worksheet: nothing happens
  EXPECT_EQ(book->GetAutoFilterRange().Left, -1);
  book->InsertAndCopySheets(2, 4, 1);  // a copy of the chart at the end
  ASSERT_EQ(book->SheetCount(), 4);
  book->Save(false, dir.File("kinds_saved.xls"), nullptr, nullptr, nullptr);

  // Each chart section, and the macro section, holds what the file gave it.
  std::vector<std::vector<Byte>> sections;
  Integer depth = 0;
  for (const TPlainRecord& r : PlainRecords(StreamOf(xlstest::ReadFileBytes(dir.File("kinds_saved.xls")), u"Workbook"))) {
    if (r.Id == 0x0809) {
      sections.emplace_back();
      ++depth;
      continue;
    }
    if (r.Id == 0x000A && --depth == 0) continue;
    if (!sections.empty()) sections.back() = Join({sections.back(), Rec(r.Id, r.Data)});
  }
  ASSERT_EQ(sections.size(), 5u);  // the globals and four sheets
  EXPECT_EQ(sections[2], chartBody);
  EXPECT_EQ(sections[3], window2);  // a sheet of another kind writes no DIMENSIONS
  EXPECT_EQ(sections[4], chartBody);

  auto back = NewSheetsBook(1);
  back->OpenFile(dir.File("kinds_saved.xls"));
  ASSERT_EQ(back->SheetCount(), 4);
  EXPECT_FALSE(back->IsWorksheet(4));
  back->SetActiveSheet(1);
  EXPECT_EQ(back->GetCellValue(1, 1).AsDouble(), 7.5);
  const std::string python = PythonWithXlrd();
  if (python.empty()) GTEST_SKIP() << "python3 with xlrd is not installed";
  EXPECT_EQ(RunXlrd(python,
                    "import sys,xlrd\n"
                    "b=xlrd.open_workbook(sys.argv[1],on_demand=False)\n"
                    "print(b.nsheets, [b.sheet_by_index(i).name for i in range(b.nsheets)], b.sheet_by_index(0).cell_value(0,0))\n",
                    dir.File("kinds_saved.xls")),
            "1 ['Data'] 7.5\n");  // xlrd skips sheets that are not worksheets
}

TEST(XlsFileSheets, SheetsWithoutPicturesCommentsOrLinks) {
  auto book = NewSheetsBook(1);
  book->BeginSheet();
  EXPECT_EQ(book->GetPicturesCount(0), 0);
  EXPECT_EQ(book->GetPicturesCount(3), 0);
  EXPECT_EQ(book->GetCommentsCount(1), 0);
  EXPECT_EQ(book->GetCommentColumn(1, 0), 1);
  EXPECT_EQ(book->GetCellComment(1, 1), u"");
  EXPECT_EQ(book->HyperLinkCount(), 0);
  EXPECT_EQ(MessageOf([&] { book->DeleteImage(0); }),
            "The index \"0\" of the property \"ImageIndex\" is not in the range 0--1");
  EXPECT_EQ(MessageOf([&] { book->GetHyperLink(1); }),
            "The index \"1\" of the property \"HyperLinkIndex\" is not in the range 1-0");
  // There is no picture 0 to read.
  TXlsImgTypes type = TXlsImgTypes::xli_Png;
  TClientAnchor anchor;
  anchor.Col1 = 9;
  EXPECT_EQ(MessageOf([&] { book->GetPicture(0, 0, nullptr, type, anchor); }), XlsMsg::AssertIndex);
  EXPECT_EQ(anchor.Col1, 0);
}

}  // namespace

namespace {

TEST(XlsFileComments, MadeCommentsAreReadBackByTheEngineXlrdAndLibreOffice) {
  auto book = NewSheetsBook(2);
  book->SetActiveSheet(2);
  book->SetCellValue(1, 1, Variant(u"x"));
  TImageProperties box;
  box.Col1 = 3, box.Row1 = 1, box.Col2 = 5, box.Row2 = 4;
  book->SetCellComment(2, 2, u"A note on beta", box);
  book->SetCellComment(5, 1, u"First line\nΩmega", TImageProperties{});
  book->SetCellComment(7, 3, u"to be removed", TImageProperties{});
  book->SetCellComment(7, 3, u"", TImageProperties{});
  book->SetCellComment(8, 8, u"", TImageProperties{});  // nothing there: nothing happens
  book->SetCellComment(5, 1, u"Ωmega only", TImageProperties{});
  EXPECT_EQ(book->GetCommentsCount(2), 1);
  EXPECT_EQ(book->GetCommentsCount(7), 0);
  EXPECT_EQ(book->GetCellComment(2, 2), u"A note on beta");
  EXPECT_EQ(book->GetCommentText(5, 0), u"Ωmega only");
  EXPECT_EQ(book->GetCommentColumn(5, 0), 1);
  const std::string second = WideToUtf8(book->GetActiveSheetName());
  book->SetActiveSheet(1);
  book->SetCellComment(1, 1, u"on the first sheet", TImageProperties{});

  TempDir dir;
  const std::string path = dir.File("comments.xls");
  book->Save(false, path, nullptr, nullptr, nullptr);
  auto back = std::make_unique<TXLSFile>(nullptr);
  back->Connect();
  back->OpenFile(path);
  EXPECT_EQ(back->GetCellComment(1, 1), u"on the first sheet");
  back->SetActiveSheet(2);
  EXPECT_EQ(back->GetCellComment(2, 2), u"A note on beta");
  EXPECT_EQ(back->GetCellComment(5, 1), u"Ωmega only");
  ExpectOlefileAgrees(xlstest::ReadFileBytes(path), dir, "copy.xls");

  const std::string python = PythonWithXlrd();
  if (!python.empty()) {
    EXPECT_EQ(RunXlrd(python,
                      "import sys,xlrd\n"
                      "b=xlrd.open_workbook(sys.argv[1],formatting_info=True)\n"
                      "for s in b.sheets():\n"
                      "  for k in sorted(s.cell_note_map): print(s.name, k, s.cell_note_map[k].text.encode('utf-8').hex())\n",
                      path),
              "Sheet1 (0, 0) " + HexOf("on the first sheet") + "\n" + second + " (1, 1) " + HexOf("A note on beta") +
                  "\n" + second + " (4, 0) " + HexOf("Ωmega only") + "\n");
  }
  // LibreOffice reads the comments: converted back to a workbook of its own, they are there.
  if (!testsupport::LibreOfficeConvert(dir.Path, {"comments.xls"}, "xls:MS Excel 97", dir.Path / "lo"))
    GTEST_SKIP() << "soffice is not installed";
  auto viaLibreOffice = std::make_unique<TXLSFile>(nullptr);
  viaLibreOffice->Connect();
  viaLibreOffice->OpenFile((dir.Path / "lo" / "comments.xls").string());
  EXPECT_EQ(viaLibreOffice->GetCellComment(1, 1), u"on the first sheet");
  viaLibreOffice->SetActiveSheet(2);
  EXPECT_EQ(viaLibreOffice->GetCellComment(2, 2), u"A note on beta");
  EXPECT_EQ(viaLibreOffice->GetCellComment(5, 1), u"Ωmega only");
}

// Texts up to 32,767 characters, as much as spreadsheets read of a comment, are spread over as
// many CONTINUE records as they need and read back whole; a longer one is refused, never cut.
TEST(XlsFileComments, LongCommentsReadBackWholeAndTooLongOnesAreRefused) {
  const WideString longest = WideString(32766, u'c') + u"\u03A9";
  const WideString narrow(20000, u'n');
  const WideString tooLong(70000, u't');
  auto book = NewSheetsBook(1);
  book->SetCellComment(1, 1, longest, TImageProperties{});
  book->SetCellComment(2, 1, narrow, TImageProperties{});
  const std::string refused = "Too many entries for this kind of record (70000 out of a maximum of 32767)";
  EXPECT_EQ(MessageOf([&] { book->SetCellComment(3, 1, tooLong, TImageProperties{}); }), refused);
  EXPECT_EQ(MessageOf([&] { book->SetCellComment(3, 1, longest + u"c", TImageProperties{}); }),
            "Too many entries for this kind of record (32768 out of a maximum of 32767)");
  EXPECT_EQ(MessageOf([&] { book->SetCellComment(2, 1, tooLong, TImageProperties{}); }), refused);
  EXPECT_EQ(MessageOf([&] { book->AssignComment(2, 0, tooLong); }), refused);
  EXPECT_EQ(book->GetCellComment(3, 1), u"");
  EXPECT_TRUE(book->GetCellComment(2, 1) == narrow);

  TempDir dir;
  const std::string path = dir.File("long.xls");
  book->Save(false, path, nullptr, nullptr, nullptr);
  TXLSFile back(nullptr);
  back.Connect();
  back.OpenFile(path);
  EXPECT_TRUE(back.GetCellComment(1, 1) == longest);
  EXPECT_TRUE(back.GetCellComment(2, 1) == narrow);
  EXPECT_EQ(back.GetCommentsCount(3), 0);
  const std::string python = PythonWithXlrd();
  if (!python.empty()) {
    EXPECT_EQ(RunXlrd(python,
                      "import sys,xlrd\n"
                      "s=xlrd.open_workbook(sys.argv[1],formatting_info=True).sheet_by_index(0)\n"
                      "for k in sorted(s.cell_note_map): t=s.cell_note_map[k].text; print(k, len(t), t[-1] == chr(937))\n",
                      path),
              "(0, 0) 32767 True\n(1, 0) 20000 False\n");
  }
  // LibreOffice reads a text spread over several CONTINUE records: written back as a workbook
  // of its own, the comment is there (LibreOffice breaks a paragraph every 16,367 characters).
  if (!testsupport::LibreOfficeConvert(dir.Path, {"long.xls"}, "xls:MS Excel 97", dir.Path / "lo"))
    GTEST_SKIP() << "soffice is not installed";
  TXLSFile viaLibreOffice(nullptr);
  viaLibreOffice.Connect();
  viaLibreOffice.OpenFile((dir.Path / "lo" / "long.xls").string());
  WideString read = viaLibreOffice.GetCellComment(2, 1);
  std::erase(read, u'\n');
  EXPECT_TRUE(read == narrow);
}

TEST(XlsFileComments, MadeCommentsFollowTheirRowsAndLeaveWithTheirSheets) {
  auto book = NewSheetsBook(2);
  book->SetCellComment(2, 1, u"two", TImageProperties{});
  book->SetCellComment(4, 1, u"four", TImageProperties{});
  book->InsertAndCopyRows(1, 1, 1, 2, false);  // two rows above
  book->DeleteRows(6, 1);                      // the row of "four", now row 6
  book->SetCellComment(9, 2, u"nine", TImageProperties{});
  EXPECT_EQ(book->GetCellComment(4, 1), u"two");
  EXPECT_EQ(book->GetCellComment(2, 1), u"");
  EXPECT_EQ(book->GetCellComment(9, 2), u"nine");
  EXPECT_EQ(book->GetCommentsCount(6), 0);

  book->SetActiveSheet(2);
  book->SetCellComment(1, 1, u"on two", TImageProperties{});
  book->SetActiveSheet(1);
  book->DeleteSheet(1);
  EXPECT_EQ(book->GetCellComment(1, 1), u"on two");
  TMemoryStream saved;
  book->Save(false, "", nullptr, nullptr, &saved);
  saved.SetPosition(0);
  TXLSFile back(nullptr);
  back.Connect();
  back.LoadFromStream(&saved);
  EXPECT_EQ(back.GetCellComment(1, 1), u"on two");
  book->ClearSheet();
  EXPECT_EQ(book->GetCellComment(1, 1), u"");
  // No sheet holds a drawing any more: the drawing group counts none.
  TEscherDggRecord* dgg = book->GetTWorkbook()->Globals().DrawingGroup().FRecordCache.Dgg;
  ASSERT_NE(dgg, nullptr);
  EXPECT_TRUE(dgg->IsEmpty());
  EXPECT_EQ(dgg->FDgg().ShapesSaved, 0u);
}

TEST(XlsFileComments, SheetsWithDrawingsOfTheirOwnGetNewComments) {
  auto book = std::make_unique<TXLSFile>(nullptr);
  book->Connect();
  book->OpenFile(FixturePath("workbook_features.xls"));
  book->SetCellComment(9, 9, u"new", TImageProperties{});
  book->SetCellComment(2, 2, u"changed beta", TImageProperties{});
  EXPECT_EQ(book->GetCellComment(9, 9), u"new");
  EXPECT_EQ(book->GetCellComment(2, 2), u"changed beta");
  EXPECT_EQ(book->GetCommentsCount(2), 1);
}

}  // namespace

// What a setter cannot store as given is mended, held to the sheet or refused, never wrapped
// or written so that another reader cannot open the file.
TEST(XlsFileSheets, HeadersLinksNameBoundsAndPictureBoxesStayReadable) {
  auto book = NewSheetsBook(1);
  book->SetPageHeader(u"h\xD800");
  book->SetPageFooter(u"\xDC00" u"f");
  THyperLink link;
  link.Text = u"http://example.org/\xD83D";
  link.Description = u"d\xDC00";
  book->AddHyperLink({1, 1, 1, 1}, link);
  EXPECT_EQ(book->GetPageHeader(), u"h\xFFFD");
  EXPECT_EQ(book->GetPageFooter(), u"\xFFFD" u"f");
  EXPECT_EQ(book->GetHyperLink(1).Description, u"d\xFFFD");

  TXlsNamedRange name;
  name.Name = u"Area";
  name.RangeFormula = u"=Sheet1!$A$1:$B$2";
  book->AddRange(name);
  EXPECT_THROW(book->SetRangeR1(1, 70000), Exception);
  EXPECT_THROW(book->SetRangeR2(1, 0), Exception);
  EXPECT_THROW(book->SetRangeC2(1, 300), Exception);
  EXPECT_EQ(std::vector<Integer>({book->GetRangeR1(1), book->GetRangeR2(1), book->GetRangeC2(1)}),
            std::vector<Integer>({1, 2, 2}));

  TImageProperties box;
  box.Col1 = 0, box.Row1 = 0, box.Col2 = 300, box.Row2 = 70000, box.dx1 = 5000, box.dy2 = 999;
  book->AddImage(ByteArray(), TXlsImgTypes::xli_Bmp, box, TWbkAnchorType::at_MoveAndResize);
  const TClientAnchor a = book->GetTWorkbook()->WorkSheetAt(0).GetAnchor(0);
  EXPECT_EQ(std::vector<Integer>({a.Col1, a.Row1, a.Col2, a.Row2, a.Dx1, a.Dy2}),
            std::vector<Integer>({0, 0, 255, 65535, 1024, 255}));

  TempDir dir;
  const std::string path = dir.File("mended.xls");
  book->Save(false, path, nullptr, nullptr, nullptr);
  const std::string python = PythonWithXlrd();
  if (python.empty()) GTEST_SKIP() << "python3 with xlrd is not installed";
  EXPECT_EQ(RunXlrd(python,
                    "import sys,xlrd\n"
                    "s=xlrd.open_workbook(sys.argv[1],formatting_info=True).sheet_by_index(0)\n"
                    "print(s.hyperlink_list[0].desc)\n",
                    path),
            "d\xEF\xBF\xBD\n");
}

// A refused insert leaves every sheet, the names and what hangs on the rows and columns as they
// were: a negative count must not re-point the other sheets' references the other way, and a
// page break that would be pushed past the sheet's edge refuses the insert before anything moves.
TEST(XlsFileSheets, RefusedInsertsMoveNothing) {
  struct Case {
    const char* what;
    std::function<void(TXLSFile&)> prepare, action;
    const char* message;
  };
  const Case cases[] = {
      {"negative row copies", nullptr, [](TXLSFile& b) { b.InsertAndCopyRows(2, 2, 2, -1, false); },
       "Ivalid arguments to call InsertAndCopyRows"},
      {"negative column copies", nullptr, [](TXLSFile& b) { b.InsertAndCopyCols(2, 2, 2, -1, false); },
       "Ivalid arguments to call InsertAndCopyRows"},
      {"horizontal break pushed past the last row", [](TXLSFile& b) { b.InsertHPageBreak(65535); },
       [](TXLSFile& b) { b.InsertAndCopyRows(2, 2, 2, 1, false); },
       "Too many entries for this kind of record (65536 out of a maximum of 65535)"},
      {"vertical break pushed past the last column", [](TXLSFile& b) { b.InsertVPageBreak(255); },
       [](TXLSFile& b) { b.InsertAndCopyCols(2, 2, 2, 1, false); },
       "Too many entries for this kind of record (256 out of a maximum of 255)"},
      // A comment or a link alone (no cell) near the edge is pushed past it as well.
      {"comment pushed past the last row", [](TXLSFile& b) { b.SetCellComment(65536, 2, u"edge", TImageProperties{}); },
       [](TXLSFile& b) { b.InsertAndCopyRows(2, 2, 2, 1, false); },
       "Too many entries for this kind of record (65536 out of a maximum of 65535)"},
      {"comment pushed past the last column", [](TXLSFile& b) { b.SetCellComment(3, 256, u"edge", TImageProperties{}); },
       [](TXLSFile& b) { b.InsertAndCopyCols(2, 2, 2, 1, false); },
       "Too many entries for this kind of record (256 out of a maximum of 255)"},
      {"link pushed past the last row",
       [](TXLSFile& b) {
         THyperLink l;
         l.LinkType = THyperLinkType::hl_URL;
         l.Text = u"http://example.org/";
         b.AddHyperLink({1, 65535, 1, 65536}, l);
       },
       [](TXLSFile& b) { b.InsertAndCopyRows(2, 2, 2, 1, false); },
       "Too many entries for this kind of record (65536 out of a maximum of 65535)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto book = NewSheetsBook(2);
    book->SetActiveSheet(2);
    book->SetCellFormula(1, 1, u"='Sheet1'!D10+'Sheet1'!$D$10");
    TXlsNamedRange name{u"Block", u"=Sheet1!$D$10:$E$12", 0, 0, 0};
    book->AddRange(name);
    book->SetActiveSheet(1);
    book->SetCellValue(10, 4, Variant(7.0));
    book->SetCellValue(10, 5, Variant(8.0));
    book->MergeCells(10, 4, 11, 5);
    book->SetCellComment(10, 4, u"note", TImageProperties{});
    if (c.prepare) c.prepare(*book);
    const std::string saved = SavedBytes(*book);
    EXPECT_EQ(MessageOf([&] { c.action(*book); }), c.message);
    EXPECT_EQ(book->GetCellValue(10, 4).AsDouble(), 7.0);
    EXPECT_EQ(book->GetCellMergedBounds(10, 5), (TXlsCellRange{4, 10, 5, 11}));
    EXPECT_EQ(book->GetCellComment(10, 4), u"note");
    book->SetActiveSheet(2);
    EXPECT_EQ(book->GetCellFormula(1, 1), u"='Sheet1'!D10+'Sheet1'!$D$10");
    EXPECT_EQ(book->GetRangeR1(1), 10);
    book->SetActiveSheet(1);
    EXPECT_TRUE(SavedBytes(*book) == saved) << "the saved bytes differ";
  }
}

// Setters refused part way leave the sheet as it was: a formula that does not convert adds no
// row record and does not mark the workbook changed, and outline levels of a block that runs off
// the sheet change no row or column and add no outline record.
TEST(XlsFileSheets, RefusedSettersChangeNothing) {
  struct Case {
    const char* what;
    std::function<void(TXLSFile&)> action;
    const char* message;
  };
  const Case cases[] = {
      {"formula naming a missing sheet", [](TXLSFile& b) { b.SetCellFormula(5, 2, u"='No such sheet'!A1"); },
       "Invalid sheet: No such sheet"},
      {"formula kept with its value", [](TXLSFile& b) { b.SetCellFormulaX(6, 3, u"='No such sheet'!A1", Variant(1.0)); },
       "Invalid sheet: No such sheet"},
      // The sheet's reference is taken before the unknown name is met; it must not stay behind.
      {"formula naming a sheet, then a missing name", [](TXLSFile& b) { b.SetCellFormula(5, 2, u"='Sheet1'!A1+NoSuchName"); },
       "Unexpected Identifier: \"NOSUCHNAME\" on formula \"='Sheet1'!A1+NoSuchName\""},
      {"row levels off the sheet", [](TXLSFile& b) { b.SetRowOutlineLevel(65535, 65537, 2); }, "Invalid Row (65536)"},
      {"column levels off the sheet", [](TXLSFile& b) { b.SetColOutlineLevel(255, 257, 2); }, "Invalid Column (256)"},
  };
  TempDir dir;
  const std::string path = dir.File("levels.xls");
  {
    auto book = NewSheetsBook(1);
    book->SetCellFormula(1, 1, u"=1+2");
    book->Save(false, path, nullptr, nullptr, nullptr);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TXLSFile book(nullptr);
    book.Connect();
    book.OpenFile(path);
    book.SetActiveSheet(1);
    const std::string saved = SavedBytes(book);
    EXPECT_EQ(MessageOf([&] { c.action(book); }), c.message);
    EXPECT_FALSE(book.GetInvalidateFormulas());
    EXPECT_EQ(book.GetRowOutlineLevel(65535), 0);
    EXPECT_EQ(book.GetColOutlineLevel(255), 0);
    EXPECT_TRUE(SavedBytes(book) == saved) << "the saved bytes differ";
  }
}
