// Column widths and hidden flags follow their columns through inserts, copies and deletes
// made through the workbook file, in the file written as well as in memory.
#include <gtest/gtest.h>

#include "OtherReaders.h"
#include "xls/vavBiffAdapter.h"

using namespace xlstest;

namespace {

// Sheet 1 gets "D" in column 4 with width 5000 and column 5 hidden (1-based); sheet 2 is there for
// formulas that refer to sheet 1.
std::unique_ptr<TXLSFile> BookWithWideD() {
  auto book = std::make_unique<TXLSFile>(nullptr);
  book->Connect();
  book->NewFile(2);
  book->SetActiveSheet(1);
  book->SetCellValue(1, 4, Variant(u"D"));
  book->SetColumnWidth(4, 5000);
  book->SetColumnHidden(5, true);
  return book;
}

// xlrd's view of sheet 1 (0-based columns): where the value is, which columns are wide (5000;
// LibreOffice rounds widths), which are hidden.
const char* kColumns =
    "import sys,xlrd\n"
    "b=xlrd.open_workbook(sys.argv[1],formatting_info=True)\n"
    "s=b.sheet_by_index(0)\n"
    "m=s.colinfo_map\n"
    "print([c for c in range(s.ncols) if s.cell_value(0,c)=='D'],\n"
    "      [c for c in sorted(m) if m[c].width>4000], [c for c in sorted(m) if m[c].hidden])\n";

TEST(ColumnSettingsMoves, WithInsertedCopiedAndDeletedColumns) {
  // Columns 1-based as the workbook file takes them.
  struct Case {
    const char* What;
    std::function<void(TXLSFile&)> Change;
    std::vector<Integer> Values, Wide;
    Integer Hidden;
  };
  // Each case gives the 1-based columns expected to hold "D" and width 5000, and the one column
  // expected hidden.
  const std::vector<Case> cases = {
      {"two empty columns before B", [](TXLSFile& b) { b.InsertAndCopyCols(256, 256, 2, 2, true); }, {6}, {6}, 7},
      {"D copied before B", [](TXLSFile& b) { b.InsertAndCopyCols(4, 4, 2, 1, false); }, {2, 5}, {2, 5}, 6},
      {"D copied after itself", [](TXLSFile& b) { b.InsertAndCopyCols(4, 4, 5, 1, false); }, {4, 5}, {4, 5}, 6},
      {"B and C deleted", [](TXLSFile& b) { b.DeleteCols(2, 2); }, {2}, {2}, 3},
      {"D deleted", [](TXLSFile& b) { b.DeleteCols(4, 1); }, {}, {}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    auto book = BookWithWideD();
    c.Change(*book);
    std::vector<Integer> values, wide, hidden;
    // In memory the first ten columns are scanned for the value, the width and the hidden flag.
    for (Integer col = 1; col <= 10; ++col) {
      if (book->GetCellValue(1, col).AsString() == "D") values.push_back(col);
      if (book->GetColumnWidth(col) == 5000) wide.push_back(col);
      if (book->GetColumnHidden(col)) hidden.push_back(col);
    }
    EXPECT_EQ(values, c.Values);
    EXPECT_EQ(wide, c.Wide);
    // Exactly one hidden column must remain after each change.
    EXPECT_EQ(hidden, std::vector<Integer>{c.Hidden});

    TempDir dir;
    book->Save(false, dir.File("moved.xls"), nullptr, nullptr, nullptr);
    // Turns 1-based columns into the list text Python prints, 0-based: {2, 5} becomes "[1, 4]".
    const auto zeroBased = [](const std::vector<Integer>& cols) {
      std::string out = "[";
      for (size_t i = 0; i < cols.size(); ++i) out += (i ? ", " : "") + std::to_string(cols[i] - 1);
      return out + "]";
    };
    const std::string expected = zeroBased(c.Values) + " " + zeroBased(c.Wide) + " " + zeroBased({c.Hidden}) + "\n";
    // The saved file is read with kColumns, whose output must match the in-memory result.
    const TOtherReaders read = ReadByOthers(dir, "moved.xls", kColumns);
    EXPECT_EQ(read.Xlrd, expected);
    // LibreOffice output is checked only when it gave any.
    if (!read.LibreOffice.empty()) {
      EXPECT_EQ(read.LibreOffice, expected);
    }
  }
}

TEST(ColumnSettingsMoves, AnInsertPushingCellsOffTheSheetChangesNothing) {
  // Columns and rows 1-based as the workbook file takes them.
  struct Case {
    const char* What;
    Integer EdgeRow, EdgeCol;
    std::function<void(TXLSFile&)> Insert;
    std::string Message;
  };
  // The edge cell, 0-based, would move past the last index: column 254 + 3 = 257 over 255, row
  // 65534 + 2 = 65536 over 65535.
  const std::vector<Case> cases = {
      {"three columns before A, a cell in column IU", 6, 255,
       [](TXLSFile& b) { b.InsertAndCopyCols(256, 256, 1, 3, true); },
       "Too many entries for this kind of record (257 out of a maximum of 255)"},
      {"two rows before row 1, a cell in row 65535", 65535, 3,
       [](TXLSFile& b) { b.InsertAndCopyRows(65536, 65536, 1, 2, true); },
       "Too many entries for this kind of record (65536 out of a maximum of 65535)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    auto book = BookWithWideD();
    book->SetCellValue(c.EdgeRow, c.EdgeCol, Variant(u"edge"));
    book->SetActiveSheet(2);
    // A formula on sheet 2 shows whether references to sheet 1 were moved before the refusal.
    book->SetCellFormula(1, 1, u"=Sheet1!D1");
    book->SetActiveSheet(1);
    // The insert throws, and each check below requires the sheet and the formula as they were.
    EXPECT_EQ(MessageOf([&] { c.Insert(*book); }), c.Message);
    EXPECT_EQ(book->GetCellValue(1, 4).AsString(), "D");
    EXPECT_EQ(book->GetCellValue(c.EdgeRow, c.EdgeCol).AsString(), "edge");
    EXPECT_EQ(book->GetColumnWidth(4), 5000);
    EXPECT_TRUE(book->GetColumnHidden(5));
    book->SetActiveSheet(2);
    EXPECT_EQ(Text(book->GetCellFormula(1, 1)), "='Sheet1'!D1");
  }
}

TEST(ColumnSettingsMoves, SettingsPushedOffTheSheetDoNotComeBack) {
  auto book = BookWithWideD();
  // Column 256 wide and 255 hidden: two inserted columns push both past the last column.
  book->SetColumnWidth(256, 6000);
  book->SetColumnHidden(255, true);
  book->InsertAndCopyCols(256, 256, 1, 2, true);
  // Deleting the two inserted columns brings back D's settings but not those pushed off.
  book->DeleteCols(1, 2);
  EXPECT_NE(book->GetColumnWidth(256), 6000);
  EXPECT_FALSE(book->GetColumnHidden(255));
  EXPECT_EQ(book->GetColumnWidth(4), 5000);
  EXPECT_TRUE(book->GetColumnHidden(5));
}

// A sheet's default width of many characters passes what a column's 16-bit width holds: the
// columns hidden and shown again, formatted or outlined keep the width the default gives, in
// memory and in the file written, instead of wrapping to a narrow one.
TEST(ColumnSettingsMoves, ColumnsMadeWithAWideDefaultWidthKeepIt) {
  TempDir dir;
  for (const Word characters : {Word{223}, Word{224}, Word{240}, Word{255}}) {
    SCOPED_TRACE(characters);
    // The default-width record with the character count, and one NUMBER cell in row 0, column 0.
    const std::vector<Byte> sheet = Join({Rec(0x0055, Bytes16(characters)),
                                          Rec(0x0203, Join({Bytes16(0), Bytes16(0), Bytes16(15), Bytes32(0), Bytes32(0x3FF00000)}))});
    WriteFileBytes(dir.File("wide_in.xls"), CompoundWithStream(OneSheetWorkbook(MinimalFormats(), sheet)));
    auto book = std::make_unique<TXLSFile>(nullptr);
    book->Connect();
    book->OpenFile(dir.File("wide_in.xls"));
    // 293 units per character, capped at 0xFFFF: 223 × 293 = 65339 stays, 224 × 293 = 65632
    // becomes 65535.
    const Integer wide = std::min(293 * Integer{characters}, 0xFFFF);
    EXPECT_EQ(book->GetColumnWidth(2), wide);
    // Hiding and showing, formatting and outlining each give the column an entry of its own, whose
    // width must still be the default's.
    book->SetColumnHidden(2, true);
    book->SetColumnHidden(2, false);
    book->SetColumnFormat(3, 15);
    book->SetColOutlineLevel(4, 4, 1);
    for (Integer col = 1; col <= 4; ++col) EXPECT_EQ(book->GetColumnWidth(col), wide) << col;
    const std::string saved = dir.File("wide" + std::to_string(characters) + ".xls");
    book->Save(false, saved, nullptr, nullptr, nullptr);
    const std::string python = PythonWithXlrd();
    // Without Python and xlrd only the in-memory checks run.
    if (python.empty()) continue;
    // xlrd's columns 1, 2, 3 are columns 2, 3 and 4 here.
    EXPECT_EQ(RunXlrd(python,
                      "import sys,xlrd\n"
                      "m=xlrd.open_workbook(sys.argv[1],formatting_info=True).sheet_by_index(0).colinfo_map\n"
                      "print([m[c].width for c in (1,2,3)])\n",
                      saved),
              "[" + std::to_string(wide) + ", " + std::to_string(wide) + ", " + std::to_string(wide) + "]\n");
  }
}

}  // namespace
