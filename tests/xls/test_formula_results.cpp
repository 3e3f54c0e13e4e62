// Cached formula results as other writers store them: an empty result is an empty text, even on
// a formula that is always calculated (a volatile one), while a formula this engine saved
// without a result still reads as not calculated.
#include <gtest/gtest.h>

#include "OtherReaders.h"
#include "xls/vavBiffAdapter.h"

using namespace xlstest;

namespace {

// A FORMULA record of =1 at A2 with an empty cached result (kind 3) and the given options.
std::vector<Byte> EmptyResultFormula(Word Options) {
  return Rec(0x0006, Join({Bytes16(1), Bytes16(0), Bytes16(15), {3, 0, 0, 0, 0, 0, 0xFF, 0xFF}, Bytes16(Options),
                           Bytes32(0), Bytes16(3), {0x1E, 1, 0}}));
}

std::unique_ptr<TXLSFile> Open(const std::string& Path) {
  auto book = std::make_unique<TXLSFile>(nullptr);
  book->Connect();
  book->OpenFile(Path);
  return book;
}

TEST(FormulaResults, AnEmptyResultIsAnEmptyTextWhateverTheOptions) {
  TempDir dir;
  for (Word options : {Word{0}, Word{1}, Word{3}}) {
    SCOPED_TRACE(options);
    WriteFileBytes(dir.File("empty.xls"),
                   CompoundWithStream(OneSheetWorkbook(MinimalFormats(), EmptyResultFormula(options))));
    auto book = Open(dir.File("empty.xls"));
    const Variant value = book->GetCellValue(2, 1);
    EXPECT_TRUE(value.IsString());
    EXPECT_EQ(value.AsString(), "");
    EXPECT_EQ(book->GetCellFormula(2, 1), u"=1");
  }
}

TEST(FormulaResults, OurOwnUncalculatedFormulasStayUncalculated) {
  auto book = std::make_unique<TXLSFile>(nullptr);
  book->Connect();
  book->NewFile(1);
  book->SetCellValue(1, 1, Variant(2.0));
  book->SetCellFormula(2, 1, u"=A1*3");
  TempDir dir;
  book->Save(false, dir.File("ours.xls"), nullptr, nullptr, nullptr);
  auto back = Open(dir.File("ours.xls"));
  EXPECT_TRUE(back->GetCellValue(2, 1).IsEmpty());
  EXPECT_EQ(back->GetCellFormula(2, 1), u"=A1*3");
  // Others read no result in it (xlrd) or calculate it (LibreOffice).
  const TOtherReaders read = ReadByOthers(dir, "ours.xls",
                                          "import sys,xlrd\n"
                                          "s=xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                                          "print(repr(s.cell_value(1,0)))\n");
  EXPECT_EQ(read.Xlrd, "''\n");
  if (!read.LibreOffice.empty()) {
    EXPECT_EQ(read.LibreOffice, "6.0\n");
  }
}

}  // namespace
