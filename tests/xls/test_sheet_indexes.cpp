// Sheet numbers outside the workbook and sheet counts below one are refused with the engine's
// message (or do nothing), never a raw library error, and leave every sheet and reference as
// it was; page breaks reach a sheet through the workbook.
#include <gtest/gtest.h>

#include "OtherReaders.h"
#include "xls/vavBiffAdapter.h"
#include "xls/vavUExcelRecords.h"

using namespace xlstest;

namespace {

// Builds sheets Sheet1 to Sheet3 whose cell (1,1) holds 1, 2 and 3, and gives the first sheet a
// formula that refers to the other two. Later checks can then see whether any sheet or reference
// was disturbed.
std::unique_ptr<TXLSFile> ThreeSheets() {
  auto book = std::make_unique<TXLSFile>(nullptr);
  book->Connect();
  book->NewFile(3);
  for (Integer i = 1; i <= 3; ++i) {
    book->SetActiveSheet(i);
    // u'0' + i yields a single digit only for i up to 9, which is enough for three sheets.
    book->SetActiveSheetName(u"Sheet" + WideString(1, static_cast<char16_t>(u'0' + i)));
    book->SetCellValue(1, 1, Variant(static_cast<double>(i)));
  }
  // Returning to sheet 1 puts the formula on the first sheet and leaves it active for the tests.
  book->SetActiveSheet(1);
  book->SetCellFormula(2, 1, u"=Sheet2!A1+Sheet3!A1");
  return book;
}

// The engine's own error, whatever the text: not a raw library one, not none.
std::string EngineError(const std::function<void()>& Action) {
  // Exception is caught before std::exception, so an engine error yields its message as it stands.
  // The "raw: " prefix means any other error can never equal an expected engine message.
  try {
    Action();
  } catch (const Exception& e) {
    return e.Message;
  } catch (const std::exception& e) {
    return std::string("raw: ") + e.what();
  }
  return "(no error)";
}

TEST(SheetIndexes, DeletingNoSheetsOrAMissingOneChangesNothing) {
  // The formula reads back with quoted sheet names, unlike the unquoted text it was written with.
  const WideString kFormula = u"='Sheet2'!A1+'Sheet3'!A1";
  auto book = ThreeSheets();
  // Both counts are below one, so DeleteSheet on the active sheet must do nothing.
  for (Integer count : {-1, 0}) {
    SCOPED_TRACE(count);
    book->SetActiveSheet(1);
    book->DeleteSheet(count);
    EXPECT_EQ(book->SheetCount(), 3);
    EXPECT_EQ(book->GetCellFormula(2, 1), kFormula);
  }
  TWorkbook& workbook = *book->GetTWorkbook();
  for (Integer pos : {-1, 7}) {
    SCOPED_TRACE(pos);
    // rfind with start 0 is a starts-with test: the message must open with the engine's wording,
    // whatever number and range follow.
    EXPECT_EQ(EngineError([&] { workbook.DeleteSheets(pos, 1); }).rfind("Sheet number \"", 0), 0u);
    EXPECT_EQ(book->SheetCount(), 3);
  }
  workbook.DeleteSheets(3, 1);  // just past the last: nothing to delete
  EXPECT_EQ(book->SheetCount(), 3);
  EXPECT_EQ(book->GetCellFormula(2, 1), kFormula);

  TempDir dir;
  book->Save(false, dir.File("sheets.xls"), nullptr, nullptr, nullptr);
  // xlrd prints A1 of every sheet in order, so the list shows on disk that all three sheets
  // survived with their values.
  const TOtherReaders read = ReadByOthers(dir, "sheets.xls",
                                          "import sys,xlrd\n"
                                          "b=xlrd.open_workbook(sys.argv[1])\n"
                                          "print([s.cell_value(0,0) for s in b.sheets()])\n");
  EXPECT_EQ(read.Xlrd, "[1.0, 2.0, 3.0]\n");
  // An empty LibreOffice result means it did not run, so its output is checked only when present.
  if (!read.LibreOffice.empty()) {
    EXPECT_EQ(read.LibreOffice, "[1.0, 2.0, 3.0]\n");
  }
}

TEST(SheetIndexes, IndexesOutsideTheListAreTheEnginesErrors) {
  auto book = ThreeSheets();
  // IsWorksheet takes 1-based numbers (1 valid, 0 and 4 not), while the workbook's own indexes are
  // 0-based.
  EXPECT_TRUE(book->IsWorksheet(1));
  EXPECT_FALSE(book->IsWorksheet(0));
  EXPECT_FALSE(book->IsWorksheet(4));
  TWorkbook& workbook = *book->GetTWorkbook();
  // With three sheets the workbook accepts 0 to 2, so 5 is out of range by three.
  const std::string expected = "Sheet number \"5\" invalid. Must be between 0 and 2";
  EXPECT_EQ(EngineError([&] { workbook.Sheets()[5]; }), expected);
  EXPECT_EQ(EngineError([&] { workbook.InsertHPageBreak(5, 3); }), expected);
  EXPECT_EQ(EngineError([&] { workbook.RestoreObjectCoords(5); }), expected);
}

TEST(SheetIndexes, PageBreaksGoThroughTheWorkbook) {
  auto book = ThreeSheets();
  // Index 1 here is the workbook's 0-based second sheet, which the interface calls sheet 2.
  book->GetTWorkbook()->InsertHPageBreak(1, 10);
  book->GetTWorkbook()->InsertVPageBreak(1, 3);
  book->SetActiveSheet(2);
  EXPECT_TRUE(book->HasHPageBreak(10));
  EXPECT_TRUE(book->HasVPageBreak(3));
  book->SetActiveSheet(1);
  // Only the second sheet received the breaks, so the first must not report them.
  EXPECT_FALSE(book->HasHPageBreak(10));
}

TEST(SheetIndexes, AWorkbookWithoutFontsAnswersTheDefaultFont) {
  // A file of another writer without FONT records.
  const std::vector<Byte> sheet = Rec(0x0203, Join({Bytes16(0), Bytes16(0), Bytes16(0), {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}}));
  TempDir dir;
  WriteFileBytes(dir.File("nofonts.xls"), CompoundWithStream(OneSheetWorkbook({}, sheet)));
  auto book = std::make_unique<TXLSFile>(nullptr);
  book->Connect();
  book->OpenFile(dir.File("nofonts.xls"));
  // Asserting the list is empty makes sure the next checks take the no-fonts path.
  ASSERT_EQ(book->GetTWorkbook()->Globals().Fonts().Count(), 0);
  // Asking for font 0 with no fonts must give a default TWbkFont, not an error.
  EXPECT_EQ(book->GetFontList(0), TWbkFont{});
  TWbkFont big;
  big.Size20 = 400;
  // Setting font 0 in the empty list must make it readable afterwards.
  book->SetFontList(0, big);
  EXPECT_EQ(book->GetFontList(0).Size20, 400);
}

}  // namespace
